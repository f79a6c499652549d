/*
 * Keeps the turrets' and the buy control's colours in step with the game by polling every frame.
 * Two revision checks, one for all slots and one per slot, let a frame in which nothing changed
 * end before any turret is touched. The buy control has no such check: its colours are set anew
 * each frame, from those captured in Start or the out-of-reach ones.
 */
#include "board/board_looks.hpp"

#include "battle/player.hpp"
#include "board/game_controller.hpp"
#include "board/item.hpp"
#include "board/slot.hpp"
#include "economy/currency_manager.hpp"
#include "platform/game_object.hpp"
#include "platform/image.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text.hpp"

namespace mf {

// Must run before the first TintBuy, which overwrites the very colours read here.
void BoardLooks::Start() {
  if (buyImage) buyColor_ = buyImage->color;
  if (buyPriceText) priceColor_ = buyPriceText->color;
}

void BoardLooks::Update() {
  TintTurrets();
  TintBuy();
}

void BoardLooks::TintTurrets() {
  if (!board) return;
  // Read through the Ref once: each `board->` checks the board is still there.
  const std::vector<Ref<Slot>>& slots = board->slots;
  if (tinted_.size() != slots.size()) {
    // Entries match slots by index, so a new slot count drops them all and forces a full pass.
    tinted_.assign(slots.size(), {});
    slotChanges_.reset();
  }
  if (slotChanges_ == Slot::changesAnywhere()) return;  // no slot has changed since
  slotChanges_ = Slot::changesAnywhere();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const Slot* slot = slots[i].get();
    if (!slot) continue;
    Tinted& seen = tinted_[i];
    if (seen.revision == slot->contentsRevision()) continue;  // tinted as it stands
    // Noted before the skips below, so an empty slot or a box is not examined again until its
    // revision changes.
    seen.revision = slot->contentsRevision();
    if (slot->state != SlotState::Full || !slot->currentItem) continue;
    GameObject* visual = slot->currentItem->visualRenderer.get();
    if (!visual) continue;
    if (seen.visual.get() != visual) {
      seen.visual = visual;
      seen.turret = visual->GetComponent<Player>();
      seen.picture = visual->GetComponent<SpriteRenderer>();
    }
    // A visual without a turret (a reward box) keeps its own colours.
    if (!seen.turret || !seen.picture) continue;
    seen.picture->color = seen.turret->enabled ? Color::white() : waitingTint;
  }
}

bool BoardLooks::BuyAffordable() const {
  const CurrencyManager* coins = CurrencyManager::Instance.get();
  // A balance equal to the price is enough: 100 coins for a price of 100.
  return !coins || !board || coins->currentBalance >= board->currentCost;
}

void BoardLooks::TintBuy() {
  const bool affordable = BuyAffordable();
  if (buyImage) buyImage->color = affordable ? buyColor_ : unaffordableTint;
  if (buyPriceText) buyPriceText->color = affordable ? priceColor_ : unaffordablePriceColor;
}

}  // namespace mf
