/*
 * Waits for the battle to lose its player, then writes the end screen's texts a single time.
 * Update takes a snapshot through Read, ChooseTip ranks what it found and TipLine words the
 * choice. Read only gathers facts, so the priority of the tips is decided in ChooseTip alone.
 */
#include "board/fall_report.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/game.hpp"
#include "battle/player.hpp"
#include "battle/shield_upgrade_manager.hpp"
#include "board/game_controller.hpp"
#include "board/item.hpp"
#include "board/slot.hpp"
#include "board/utils.hpp"
#include "platform/catalogue.hpp"
#include "platform/game_object.hpp"
#include "platform/text.hpp"

namespace mf {

namespace {
// The level of the turret a slot holds, or −1 (empty, a reward box, or an item on its way out).
int TurretLevel(const Slot& slot) {
  if (slot.state != SlotState::Full || !slot.currentItem) return -1;
  const Item& item = *slot.currentItem;
  if (item.gameObject().removalPending() || !item.visualRenderer) return -1;
  // The item's id serves as its level, and 0 is a real level, hence −1 for none.
  return item.visualRenderer->GetComponent<Player>() ? item.id : -1;
}
}  // namespace

void FallReport::Update() {
  Ref<Game> director = Game::game;
  // Without a director there is no battle to judge, so this keeps waiting.
  if (told_ || !director || director->player) return;
  told_ = true;
  const int wave = director->waveReached() > 0 ? director->waveReached() : director->waveCount;
  if (waveText) waveText->text = Format(Tr("Fell on wave {0}"), wave);
  // The larger of the two, so the best never reads below the wave shown as the fall.
  if (bestText) bestText->text = Format(Tr("Best: wave {0}"), std::max(director->bestWave, wave));
  if (tipText) tipText->text = TipLine(ChooseTip(Read()));
}

FallReport::Situation FallReport::Read() const {
  Situation s;
  s.shieldAffordable = shield && !shield->priceAtBound() && shield->affordable();
  if (!board) return s;
  // With −1 for none, a level-0 turret elsewhere beats an empty use slot (0 > −1), while a board
  // without turrets gives no tip (−1 > −1 is false).
  int firing = -1, bestElsewhere = -1;
  const int top = Utils::ItemCount() - 1;  // the top level merges no further
  std::vector<int> seen;
  for (const Ref<Slot>& slot : board->slots) {
    if (!slot) continue;
    const int level = TurretLevel(*slot);
    if (level < 0) continue;
    if (slot->gameObject().name == Slot::kUseSlotName) {
      firing = level;
    } else {
      bestElsewhere = std::max(bestElsewhere, level);
    }
    if (level < top) {
      // Levels 2, 3, 2 find their pair at the third slot; the firing turret counts as a partner
      // too.
      for (int other : seen) s.pairToMerge = s.pairToMerge || other == level;
      seen.push_back(level);
    }
  }
  s.betterTurretOffUse = bestElsewhere > firing;
  return s;
}

FallReport::Tip FallReport::ChooseTip(const Situation& s) {
  if (s.shieldAffordable) return Tip::Shield;
  if (s.betterTurretOffUse) return Tip::UseBest;
  if (s.pairToMerge) return Tip::Merge;
  return Tip::General;
}

std::string FallReport::TipLine(Tip tip) {
  switch (tip) {
    case Tip::Shield:
      return Tr("A shield upgrade was in reach: tap it when the keep is low");
    case Tip::UseBest:
      return Tr("Your best turret was not firing: drag it onto the FIRES slot");
    case Tip::Merge:
      return Tr("Two equal turrets waited: merge them into a stronger one");
    case Tip::General:
      break;
  }
  return Tr("Merge turrets and upgrade the shield to hold out longer");
}

}  // namespace mf
