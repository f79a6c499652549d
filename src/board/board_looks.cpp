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
  for (const Ref<Slot>& slot : board->slots) {
    if (!slot || slot->state != SlotState::Full || !slot->currentItem) continue;
    GameObject* visual = slot->currentItem->visualRenderer.get();
    if (!visual) continue;
    // A visual without a turret (a reward box) keeps its own colours.
    const Player* turret = visual->GetComponent<Player>();
    SpriteRenderer* picture = visual->GetComponent<SpriteRenderer>();
    if (!turret || !picture) continue;
    picture->color = turret->enabled ? Color::white() : waitingTint;
  }
}

bool BoardLooks::BuyAffordable() const {
  const CurrencyManager* coins = CurrencyManager::Instance.get();
  return !coins || !board || coins->currentBalance >= board->currentCost;
}

void BoardLooks::TintBuy() {
  const bool affordable = BuyAffordable();
  if (buyImage) buyImage->color = affordable ? buyColor_ : unaffordableTint;
  if (buyPriceText) buyPriceText->color = affordable ? priceColor_ : unaffordablePriceColor;
}

}  // namespace mf
