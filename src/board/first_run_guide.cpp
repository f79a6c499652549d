#include "board/first_run_guide.hpp"

#include <algorithm>
#include <cmath>

#include "battle/game.hpp"
#include "battle/player.hpp"
#include "board/game_controller.hpp"
#include "board/item.hpp"
#include "board/item_info.hpp"
#include "board/slot.hpp"
#include "board/utils.hpp"
#include "economy/level_manager.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/image.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/text.hpp"

namespace mf {

namespace {

constexpr float kPi = 3.14159265f;
// The hand rests a little below and right of where it points, and presses in to it.
constexpr Vector2 kHandLift{6, 22};
constexpr float kPressedScale = 0.9f;
constexpr float kGhostAlpha = 0.7f;

// What a slot holds, as the player sees it.
const GameObject* VisualOf(const Slot& slot) {
  if (slot.state != SlotState::Full || !slot.currentItem) return nullptr;
  if (slot.currentItem->gameObject().removalPending()) return nullptr;
  return slot.currentItem->visualRenderer.get();
}
bool HoldsTurret(const Slot& slot) {
  const GameObject* visual = VisualOf(slot);
  return visual && visual->GetComponent<Player>();
}
bool HoldsBox(const Slot& slot) {
  const GameObject* visual = VisualOf(slot);
  return visual && slot.currentItem->rewardBox;
}
bool IsUseSlot(const Slot& slot) {
  return slot.gameObject().name == Slot::kUseSlotName;
}

float Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

// --- progress ---

void FirstRunGuide::Start() {
  Prefs& prefs = engine().prefs();
  const int stored = prefs.GetInt(kPrefKey, static_cast<int>(Step::Buy));
  step_ = static_cast<Step>(std::clamp(stored, 0, static_cast<int>(Step::Done)));
  waveCleared_ = prefs.GetInt(Game::kWaveKey, 0) > 0;
  // A store without the key (a first run, or a game saved before the guide) gets it now; a
  // value out of range is put right.
  if (!prefs.HasKey(kPrefKey) || stored != static_cast<int>(step_))
    prefs.SetInt(kPrefKey, static_cast<int>(step_));
  shieldTaught_ = prefs.GetInt(kShieldKey, 0) != 0;
  if (root) root->SetActive(false);
}

void FirstRunGuide::OnBoardEvent(BoardEvent event, Slot& /*slot*/) {
  switch (event) {
    case BoardEvent::Purchased:
      if (step_ == Step::Buy || step_ == Step::BuyAnother)
        MoveOn(static_cast<Step>(static_cast<int>(step_) + 1));
      break;
    case BoardEvent::Merged:
      if (step_ == Step::Merge) MoveOn(Step::OpenBox);
      break;
    case BoardEvent::BoxOpened:
      boxOpened_ = true;
      break;
  }
}

bool FirstRunGuide::Done(Step step) const {
  const bool merged = (board && !board->ItemsUnlocked.empty()) ||
                      (LevelManager::Instance && LevelManager::Instance->CurrentXP > 0);
  switch (step) {
    case Step::Buy:
      return AnyTurret() || waveCleared_ || (board && board->currentCost > board->startingCost);
    case Step::UseSlot:
      return UseSlotFires() || waveCleared_;
    case Step::BuyAnother:
      return merged || [this] {
        Slot *from = nullptr, *to = nullptr;
        return FindPair(from, to);
      }();
    case Step::Merge:
      return merged;
    case Step::OpenBox:
      return boxOpened_;
    case Step::Done:
      return true;
  }
  return true;
}

void FirstRunGuide::MoveOn(Step to) {
  if (to == step_) return;
  step_ = to;
  engine().prefs().SetInt(kPrefKey, static_cast<int>(step_));
}

void FirstRunGuide::Update() {
  Step at = step_;
  while (at != Step::Done && Done(at)) at = static_cast<Step>(static_cast<int>(at) + 1);
  MoveOn(at);
  if (TeachShield()) return;
  if (step_ == Step::Done) {
    if (root && root->activeSelf()) root->SetActive(false);
    // For good once the shield is taught too: a finished guide has nothing more to do.
    if (shieldTaught_) enabled = false;
    return;
  }
  Show(HintFor(step_));
}

// --- hints ---

FirstRunGuide::Hint FirstRunGuide::HintFor(Step step) const {
  switch (step) {
    case Step::Buy:
    case Step::BuyAnother:
      return TapBuy(step);
    case Step::UseSlot: {
      const Slot* use = FindUseSlot();
      // The turret on its way to the use slot is still the player's: the line stays.
      if (use && CarriedTurret()) return CarryHint(*use, step);
      const Slot* from = FindTurretOutsideUse();
      if (!from || !use) return GetATurret(Step::Buy);
      return DragHint(*from, *use, step);
    }
    case Step::Merge: {
      if (const Slot* twin = CarriedTurretsTwin()) return CarryHint(*twin, step);
      Slot *from = nullptr, *to = nullptr;
      if (!FindPair(from, to)) return GetATurret(Step::BuyAnother);
      return DragHint(*from, *to, step);
    }
    case Step::OpenBox: {
      const Slot* box = FindRewardBox();
      if (!box) return {};  // waits for the chest to drop one
      return {true, false, CanvasOf(*box), {}, static_cast<int>(step)};
    }
    case Step::Done:
      break;
  }
  return {};
}

FirstRunGuide::Hint FirstRunGuide::DragHint(const Slot& from, const Slot& to, Step step) const {
  Hint hint{true, true, CanvasOf(from), CanvasOf(to), static_cast<int>(step)};
  if (const GameObject* visual = VisualOf(from)) hint.picture = Utils::PictureOf(*visual);
  return hint;
}

FirstRunGuide::Hint FirstRunGuide::CarryHint(const Slot& to, Step step) const {
  // The hand is hidden while the player carries; the line is what matters.
  return {true, true, CanvasOf(to), CanvasOf(to), static_cast<int>(step)};
}

FirstRunGuide::Hint FirstRunGuide::TapBuy(Step lineOf) const {
  return TapOn(buyButton.get(), static_cast<int>(lineOf));
}

FirstRunGuide::Hint FirstRunGuide::TapOn(const GameObject* control, int lineIndex) const {
  const RectTransform* rect = control ? control->GetComponent<RectTransform>() : nullptr;
  if (!rect) return {};
  return {true, false, rect->center(), {}, lineIndex};
}

bool FirstRunGuide::TeachShield() {
  if (shieldTaught_ || !shieldButton) return false;
  Ref<Game> director = Game::game;
  const Player* keep = director ? director->player.get() : nullptr;
  const bool low = keep && 2LL * keep->curHealth < keep->maxHealth;
  if (!shieldLesson_) {
    if (!low) return false;
    shieldLesson_ = true;
    shieldLessonWave_ = director->waveCount;
  } else if (!low || director->waveCount != shieldLessonWave_) {
    // Followed (an upgrade refilled the keep), or past: either way the lesson has been given.
    shieldLesson_ = false;
    shieldTaught_ = true;
    engine().prefs().SetInt(kShieldKey, 1);
    return false;
  }
  // From above: below the button the hand would cover the coins, which say whether it can pay.
  Hint hint = TapOn(shieldButton.get(), kShieldLine);
  hint.fromAbove = true;
  Show(hint);
  return true;
}

FirstRunGuide::Hint FirstRunGuide::GetATurret(Step lineOf) const {
  if (const Slot* box = FindRewardBox())
    return {true, false, CanvasOf(*box), {}, static_cast<int>(Step::OpenBox)};
  return TapBuy(lineOf);
}

void FirstRunGuide::Show(Hint hint) {
  hint.fromAbove =
      hint.shown && (hint.fromAbove ||
                     std::max(hint.from.y, hint.drag ? hint.to.y : hint.from.y) > pointDownBelowY);
  if (!(hint == shown_)) {
    // A new hint starts its motion from the beginning; the same one moving with the camera
    // (a shake moves the slots on screen) goes on.
    const bool sameKind = hint.shown == shown_.shown && hint.drag == shown_.drag &&
                          hint.lineIndex == shown_.lineIndex && hint.picture == shown_.picture &&
                          Vector2::Distance(hint.from, shown_.from) < 24 &&
                          Vector2::Distance(hint.to, shown_.to) < 24;
    if (!sameKind) clock_ = 0;
    shown_ = hint;
  }
  if (root && root->activeSelf() != hint.shown) root->SetActive(hint.shown);
  if (!hint.shown) return;
  clock_ += engine().time.unscaledDeltaTime;
  if (line) line->text = lines[static_cast<std::size_t>(hint.lineIndex)];
  PlaceHand(hint);
}

void FirstRunGuide::PlaceHand(const Hint& hint) {
  if (!hand) return;
  // The player's own drag needs no hand in the way.
  const bool carrying = board && board->carryingItem.alive();
  hand->enabled = !carrying;
  if (ghost) ghost->enabled = false;
  if (carrying) return;

  // Turned over, the hand hangs above what it points at and presses in from there.
  const float turn = hint.fromAbove ? -1.0f : 1.0f;
  const Vector2 lift = kHandLift * turn;
  Vector2 tip;
  float pressed = 0;  // 0 up, 1 pressed in
  float alpha = 1;
  if (!hint.drag) {
    const float phase = std::fmod(clock_, kTapCycle) / kTapCycle;
    pressed = 0.5f - 0.5f * std::cos(phase * 2 * kPi);
    tip = hint.from + lift * (1 - pressed);
  } else {
    // Come in, press on the turret, carry it across, let go, fade, again.
    const float t = std::fmod(clock_, kDragCycle);
    if (t < 0.25f) {
      alpha = t / 0.25f;
      tip = hint.from + lift * (1 - Ease(t / 0.25f));
    } else if (t < 0.45f) {
      pressed = Ease((t - 0.25f) / 0.2f);
      tip = hint.from;
    } else if (t < 1.45f) {
      pressed = 1;
      tip = hint.from + (hint.to - hint.from) * Ease(t - 0.45f);
    } else if (t < 1.7f) {
      pressed = 1 - Ease((t - 1.45f) / 0.25f);
      tip = hint.to;
    } else {
      alpha = 1 - Ease((t - 1.7f) / 0.5f);
      tip = hint.to;
    }
  }
  const float scale = 1 - (1 - kPressedScale) * pressed;
  const Vector2 centre = tip - handTip * (scale * turn);
  hand->transform().SetPosition(Vector3(centre.x, centre.y, 0));
  hand->transform().localRotation = hint.fromAbove ? 180.0f : 0.0f;
  hand->transform().localScale = Vector3(scale, scale, 1);
  hand->color.a = alpha;

  // While pressed in during a drag, the hand holds a faint copy of the turret it carries.
  if (ghost && hint.drag && hint.picture && pressed > 0) {
    ghost->enabled = true;
    ghost->sprite = hint.picture;
    ghost->transform().SetPosition(Vector3(tip.x, tip.y, 0));
    ghost->color.a = kGhostAlpha * pressed;
  }
}

// --- the board, as the player sees it ---

Vector2 FirstRunGuide::CanvasOf(const Slot& slot) const {
  const Camera* camera = scene().mainCamera();
  const Vector3 world = slot.transform().position();
  return camera ? camera->WorldToScreenPoint(world).xy() : world.xy();
}

Slot* FirstRunGuide::FindTurretOutsideUse() const {
  if (!board) return nullptr;
  for (const Ref<Slot>& s : board->slots) {
    if (s && !IsUseSlot(*s) && HoldsTurret(*s)) return s.get();
  }
  return nullptr;
}

Slot* FirstRunGuide::FindRewardBox() const {
  if (!board) return nullptr;
  for (const Ref<Slot>& s : board->slots) {
    if (s && HoldsBox(*s)) return s.get();
  }
  return nullptr;
}

bool FirstRunGuide::FindPair(Slot*& from, Slot*& to) const {
  if (!board) return false;
  const auto& slots = board->slots;
  // The use slot first, so that a pair with it merges into the turret that fires.
  std::vector<Slot*> order;
  for (const Ref<Slot>& s : slots) {
    if (s && IsUseSlot(*s)) order.push_back(s.get());
  }
  for (const Ref<Slot>& s : slots) {
    if (s && !IsUseSlot(*s)) order.push_back(s.get());
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (!HoldsTurret(*order[i])) continue;
    for (std::size_t j = i + 1; j < order.size(); ++j) {
      if (HoldsTurret(*order[j]) && order[j]->currentItem->id == order[i]->currentItem->id) {
        to = order[i];
        from = order[j];
        return true;
      }
    }
  }
  return false;
}

const ItemInfo* FirstRunGuide::CarriedTurret() const {
  if (!board || !board->carryingItem.alive()) return nullptr;
  const ItemInfo& carried = *board->carryingItem;
  if (carried.gameObject().removalPending()) return nullptr;
  const GameObject* visual = carried.visualRenderer.get();
  return visual && visual->GetComponent<Player>() ? &carried : nullptr;
}

const Slot* FirstRunGuide::CarriedTurretsTwin() const {
  const ItemInfo* carried = CarriedTurret();
  if (!carried) return nullptr;
  for (const Ref<Slot>& s : board->slots) {
    if (s && HoldsTurret(*s) && s->currentItem->id == carried->itemId) return s.get();
  }
  return nullptr;
}

bool FirstRunGuide::AnyTurret() const {
  if (!board) return false;
  if (CarriedTurret()) return true;
  return std::any_of(board->slots.begin(), board->slots.end(),
                     [](const Ref<Slot>& s) { return s && HoldsTurret(*s); });
}

Slot* FirstRunGuide::FindUseSlot() const {
  if (!board) return nullptr;
  for (const Ref<Slot>& s : board->slots) {
    if (s && IsUseSlot(*s)) return s.get();
  }
  return nullptr;
}

bool FirstRunGuide::UseSlotFires() const {
  const Slot* use = FindUseSlot();
  return use && HoldsTurret(*use);
}

}  // namespace mf
