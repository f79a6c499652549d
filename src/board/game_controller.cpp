#include "board/game_controller.hpp"

#include <algorithm>
#include <cmath>

#include "battle/player.hpp"
#include "board/item.hpp"
#include "board/item_info.hpp"
#include "board/slot.hpp"
#include "board/utils.hpp"
#include "economy/currency_formatter.hpp"
#include "economy/currency_manager.hpp"
#include "economy/level_manager.hpp"
#include "platform/camera.hpp"
#include "platform/catalogue.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/image.hpp"
#include "platform/json_list.hpp"
#include "platform/saturating.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/template.hpp"
#include "platform/text.hpp"
#include "platform/toast.hpp"
#include "platform/ui_control.hpp"
#include "shell/comfort.hpp"
#include "shell/sfx_manager.hpp"

namespace mf {

namespace {

constexpr int kBoardSize = 10;  // the slots a purchase and a full-board check look at

bool IsRewardBox(const Slot& slot) {
  return slot.currentItem && slot.currentItem->visualRenderer && slot.currentItem->rewardBox;
}

std::string WithoutClone(std::string name) {
  static const std::string kClone = "(Clone)";
  for (auto at = name.find(kClone); at != std::string::npos; at = name.find(kClone)) {
    name.erase(at, kClone.size());
  }
  return name;
}

}  // namespace

std::string GameController::SlotKey(int index) {
  // Made once: the ten keys are written every frame of a drag.
  static const std::vector<std::string> kKeys = [] {
    std::vector<std::string> keys;
    for (int i = 0; i < kBoardSize; ++i) keys.push_back("Slot_" + std::to_string(i));
    return keys;
  }();
  if (index >= 0 && index < kBoardSize) return kKeys[static_cast<std::size_t>(index)];
  return "Slot_" + std::to_string(index);
}

// --- lifecycle callbacks ---

void GameController::Awake() {
  instance = this;
  Utils::InitResources(engine());
}

void GameController::Start() {
  slotDictionary.clear();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i]) continue;
    slots[i]->id = static_cast<int>(i);
    slotDictionary[static_cast<int>(i)] = slots[i];
  }
  currentCost = engine().prefs().GetInt(kCostKey, startingCost);
  if (currentCost < startingCost) {
    // The price only ever rises from the starting price: a lower one was not the game's.
    engine().log.Error("Cost: the stored price " + std::to_string(currentCost) +
                       " is below the starting price; using " + std::to_string(startingCost));
    currentCost = startingCost;
  }
  ShowCost();
  LoadSlotsItem();
  LoadItemsUnlocked();
}

void GameController::Update() {
  const Input& input = engine().input;
  if (input.GetMouseButtonDown(0)) {
    // A turret lifted by a tap goes where the next press lands, as a drag's release would.
    secondTap_ = tapCarried_ && Carrying();
    tapCarried_ = false;
    SendRayCast();
  }
  if (input.GetMouseButton(0) && Carrying()) OnItemSelected();
  UpdateHighlights();
  if (input.GetMouseButtonUp(0)) {
    if (secondTap_) {
      secondTap_ = false;  // it was put down at the press
    } else if (LiftedByATap()) {
      tapCarried_ = true;
      // It waits over its own slot, not wherever the finger last moved it.
      if (Ref<Slot> home = GetSlotById(carryingItem->slotId))
        carryingItem->transform().SetPosition(home->transform().position());
    } else {
      SendRayCast();
    }
  }
}

bool GameController::LiftedByATap() const {
  // The keys' own pick-up and drop stay as they are: only a person's press taps.
  if (!Carrying() || !Comfort::TapToMove(engine()) ||
      engine().input.gestureSource() != PointerSource::Person)
    return false;
  const Collider2D* hit = scene().physics().OverlapPoint(PointerWorld().xy());
  const Slot* slot = hit ? hit->gameObject().GetComponent<Slot>() : nullptr;
  return slot && slot->id == carryingItem->slotId;
}

void GameController::OnDestroy() {
  // The entries put a carried item back where it goes (see SaveSlots); the scene is going, so
  // there is no use in making its objects.
  SaveSlots();
}

// --- the pointer ---

bool GameController::Carrying() const {
  return carryingItem.alive();
}

Vector3 GameController::PointerWorld() const {
  const Camera* camera = scene().mainCamera();
  const Vector2 screen = engine().input.mousePosition();
  if (!camera) return Vector3(screen.x, screen.y, 0);
  return camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0));
}

void GameController::SendRayCast() {
  const Vector3 world = PointerWorld();
  Collider2D* hit = scene().physics().OverlapPoint(world.xy());
  const bool carried = Carrying();

  if (!hit) {
    if (carried) OnItemCarryFail();
    return;
  }
  GameObject& object = hit->gameObject();
  Slot* slot = object.GetComponent<Slot>();
  if (!slot) {
    if (!carried) return;
    if (object.name == kBinName) {
      scene().Destroy(carryingItem->gameObject());
      SaveSlots();
    } else {
      OnItemCarryFail();
    }
    return;
  }
  if (IsRewardBox(*slot)) {
    OpenRewardBox(*slot);
    return;
  }
  if (slot->state == SlotState::Full && !carried) {
    PickUp(*slot);
    SaveSlots();
    return;
  }
  if (slot->state == SlotState::Empty) {
    if (carried) Place(*slot);
    SaveSlots();
    return;
  }
  // A full slot and a carried item.
  const int itemId = carryingItem->itemId;
  if (itemId + 1 >= Utils::ItemCount()) {
    OnItemCarryFail();
    Toast::Show(scene(), Tr("You've merged to the maximum upgrade of Turret"));
    return;
  }
  if (slot->currentItem && slot->currentItem->id == itemId) {
    engine().log.Info("merged");
    OnItemMergedWithTarget(slot->id);
    if (LevelManager* levels = LevelManager::Instance.get()) {
      levels->IncreaseXP(10);
    }
    Tell(BoardEvent::Merged, *slot);
    return;
  }
  OnItemCarryFail();
}

void GameController::PickUp(Slot& slot) {
  Template* prefab = engine().resources.Load<Template>("Prefabs/ItemDummy");
  if (!prefab) {
    engine().log.Error("GameController: the template \"Prefabs/ItemDummy\" is not registered");
    return;
  }
  if (!slot.currentItem) return;
  GameObject& copy = scene().Instantiate(*prefab);
  copy.transform().SetPosition(slot.transform().position());
  copy.transform().localScale = Vector3(2, 2, 2);
  ItemInfo* info = copy.GetComponent<ItemInfo>();
  if (!info) {
    engine().log.Error("GameController: \"Prefabs/ItemDummy\" makes no ItemInfo");
    scene().Destroy(copy);
    return;
  }
  carryingItem = info;
  info->InitDummy(slot.id, slot.currentItem->id);
  slot.ItemGrabbed();
}

void GameController::Place(Slot& slot) {
  slot.CreateItem(carryingItem->itemId);
  scene().Destroy(carryingItem->gameObject());
}

void GameController::OpenRewardBox(Slot& slot) {
  scene().Destroy(slot.currentItem->gameObject());
  slot.CreateItem(0);
  if (Carrying()) scene().Destroy(carryingItem->gameObject());
  // Again at the same point: a press now picks up the new turret, and a carried item meets it.
  SendRayCast();
  SaveSlots();
  Tell(BoardEvent::BoxOpened, slot);
}

void GameController::OnItemSelected() {
  if (!Carrying()) return;
  const Vector3 world = PointerWorld();
  _target = Vector3(world.x, world.y, 0);
  // Measured from the controller, not from the copy: the pointer's place sets the pace.
  const float step =
      engine().time.deltaTime * 10.0f * Vector3::Distance(transform().position(), _target);
  Transform& moved = carryingItem->transform();
  const Vector3 at = moved.position();
  const Vector3 toward = _target - at;
  const float distanceSq = toward.sqrMagnitude();
  if (distanceSq == 0 || distanceSq <= step * step) {
    moved.SetPosition(_target);
  } else {
    moved.SetPosition(at + toward / std::sqrt(distanceSq) * step);
  }
  SaveSlots();
}

void GameController::OnItemMergedWithTarget(int targetSlotId) {
  Ref<Slot> target = GetSlotById(targetSlotId);
  if (!target || !Carrying()) return;
  if (target->currentItem) scene().Destroy(target->currentItem->gameObject());
  target->CreateItem(carryingItem->itemId + 1);
  const bool firstOfItsLevel = RecordUnlock(*target);
  scene().Destroy(carryingItem->gameObject());
  SaveSlots();
  // The unlock list flushes the store: after the slots, so that flush carries the merged
  // turret too. Flushed before them, a crash would keep the unlock and lose the turret.
  if (firstOfItsLevel) SaveItemsUnlocked();
}

void GameController::OnItemCarryFail() {
  if (!Carrying()) return;
  Ref<Slot> home = HomeFor(carryingItem->slotId);
  if (home) {
    if (home->state == SlotState::Full && home->currentItem) {
      // The board filled up during the drag (a reward box landed in this slot): the box, worth
      // a level-0 turret, gives way rather than the turret the player holds.
      engine().log.Info(
          "The board is full: the carried turret takes the place of what was put in its slot");
      scene().Destroy(home->currentItem->gameObject());
    }
    home->CreateItem(carryingItem->itemId);
  } else {
    engine().log.Error("The carried turret had no slot to go back to and is lost");
  }
  scene().Destroy(carryingItem->gameObject());
  SaveSlots();
}

Ref<Slot> GameController::HomeFor(int slotId) const {
  Ref<Slot> origin = GetSlotById(slotId);
  if (origin && origin->state == SlotState::Empty) return origin;
  for (const Ref<Slot>& slot : slots) {
    if (slot && slot->state == SlotState::Empty) return slot;
  }
  return origin;
}

int GameController::IndexOf(const Slot& slot) const {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].get() == &slot) return static_cast<int>(i);
  }
  return -1;
}

void GameController::UpdateHighlights() {
  const Sprite* carried = nullptr;
  if (Carrying() && carryingItem->visualRenderer) {
    carried = Utils::PictureOf(*carryingItem->visualRenderer);
  }
  if (!carried && markersHidden_) return;
  markersHidden_ = !carried;
  for (const Ref<Slot>& slot : slots) {
    if (!slot || slot->transform().childCount() == 0) continue;
    GameObject& marker = slot->transform().GetChild(0);
    bool show = false;
    if (carried && slot->state == SlotState::Full && slot->currentItem) {
      const Ref<GameObject>& visual = slot->currentItem->visualRenderer;
      show = visual && Utils::PictureOf(*visual) == carried;
    }
    if (marker.activeSelf() != show) marker.SetActive(show);
  }
}

Ref<Slot> GameController::GetSlotById(int id) const {
  auto it = slotDictionary.find(id);
  return it == slotDictionary.end() ? Ref<Slot>() : it->second;
}

// --- buying ---

void GameController::PlaceRandomItem() {
  CurrencyManager* coins = CurrencyManager::Instance.get();
  if (!coins) {
    engine().log.Error("GameController: no coin manager to pay with");
    return;
  }
  if (coins->currentBalance < currentCost) {
    Toast::Show(scene(), Tr("You don't have enough coins!"));
    return;
  }
  if (AllSlotsOccupied()) {
    engine().log.Info("No empty slot available!");
    return;
  }
  Ref<Slot> slot;
  do {
    slot = GetSlotById(engine().random.Range(kBoardSize));
  } while (!slot || slot->state == SlotState::Full);
  slot->CreateItem(0);

  const int price = currentCost;
  currentCost = NextCost();
  ShowCost();
  engine().prefs().SetInt(kCostKey, currentCost);
  SaveSlots();
  // Last, because it flushes: the new turret's entry, the new price and the balance reach the
  // disk in one save, so a crash can never take the coins and lose the turret.
  coins->SubtractCurrency(price);
  if (SFXManager::Instance) SFXManager::Instance->PlayPurchaseClip();
  Tell(BoardEvent::Purchased, *slot);
}

bool GameController::AllSlotsOccupied() const {
  const std::size_t n = std::min<std::size_t>(slots.size(), kBoardSize);
  for (std::size_t i = 0; i < n; ++i) {
    if (slots[i] && slots[i]->state == SlotState::Empty) return false;
  }
  return true;
}

float GameController::CalculateNextCost() const {
  const float factor = incrementPercentage + 1.0f;
  const float product = factor * static_cast<float>(currentCost);
  return std::ceil(product);
}

int GameController::NextCost() const {
  const float next = CalculateNextCost();
  return ClampFloatToInt32(next);  // a broken (NaN) increment reads as the top price
}

void GameController::Tell(BoardEvent event, Slot& slot) {
  for (const Listener& listener : listeners) listener(event, slot);
}

void GameController::ShowCost() {
  if (currentCostText) {
    currentCostText->text = CurrencyFormatter::FormatCurrency(static_cast<float>(currentCost));
  }
}

// --- the unlock record ---

bool GameController::RecordUnlock(Slot& target) {
  if (!target.currentItem || !target.currentItem->visualRenderer) return false;
  Item& item = *target.currentItem;
  GameObject& visual = *item.visualRenderer;
  const std::string name = WithoutClone(visual.name);
  if (std::find(ItemsUnlocked.begin(), ItemsUnlocked.end(), name) != ItemsUnlocked.end())
    return false;
  ItemsUnlocked.push_back(name);

  if (NewUnlockedDialog) NewUnlockedDialog->Show();
  if (NewUnlockedItemImage) NewUnlockedItemImage->sprite = Utils::PictureOf(visual);
  if (NewUnlockedItemDamage) {
    const Player* turret = visual.GetComponent<Player>();
    NewUnlockedItemDamage->text = Format(Tr("DAMAGE: {0}"), turret ? turret->damage : 0);
  }
  if (NextItemImage) {
    const int next = item.id + 1;
    // The last level has nothing after it: the "next" picture is hidden rather than wrong.
    const bool hasNext = Utils::IsItemId(next);
    NextItemImage->gameObject().SetActive(hasNext);
    if (hasNext) {
      const GameObject& prototype = Utils::GetItemVisualById(next).prototype();
      const SpriteRenderer* renderer = prototype.GetComponentInChildren<SpriteRenderer>(true);
      NextItemImage->sprite = renderer ? renderer->sprite : nullptr;
    }
  }
  return true;
}

void GameController::SaveItemsUnlocked() {
  Prefs& prefs = engine().prefs();
  prefs.SetString(kUnlockedKey, WriteStringList(ItemsUnlocked));
  if (!prefs.Save())
    engine().log.Error("The unlocked turrets could not be saved: " + prefs.lastError());
}

void GameController::LoadItemsUnlocked() {
  Prefs& prefs = engine().prefs();
  if (!prefs.HasKey(kUnlockedKey)) return;
  const std::string stored = prefs.GetString(kUnlockedKey);
  std::optional<std::vector<std::string>> names = ReadStringList(stored);
  if (!names) {
    engine().log.Error("itemsUnlocked is not a JSON list of names (" + stored +
                       "); no turrets count as unlocked");
    ItemsUnlocked.clear();
    return;
  }
  ItemsUnlocked = std::move(*names);
}

// --- saved slots ---

void GameController::SaveSlots() {
  Prefs& prefs = engine().prefs();
  // A copy dropped this frame is no longer carried: its item already has its place.
  int carriedIndex = -1;
  if (Carrying() && !carryingItem->gameObject().removalPending()) {
    Ref<Slot> home = HomeFor(carryingItem->slotId);
    carriedIndex = home ? IndexOf(*home) : -1;
    if (carriedIndex < 0) engine().log.Error("The carried turret has no slot to be saved in");
  }
  std::vector<int> values(slots.size(), -1);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const Slot* slot = slots[i].get();
    if (static_cast<int>(i) == carriedIndex) {
      // Where a carry fail would put it back: whatever flush comes, the turret is on disk.
      values[i] = carryingItem->itemId;
    } else if (slot && slot->state != SlotState::Empty && slot->currentItem) {
      values[i] = slot->currentItem->id;
    }
  }
  if (values == savedSlots_) return;  // the store holds these (pending or on disk)
  for (std::size_t i = 0; i < values.size(); ++i) {
    prefs.SetInt(SlotKey(static_cast<int>(i)), values[i]);
  }
  savedSlots_ = std::move(values);
}

void GameController::LoadSlotsItem() {
  Prefs& prefs = engine().prefs();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::string key = SlotKey(static_cast<int>(i));
    const int value = prefs.GetInt(key, -1);
    if (value == -1 || !slots[i]) continue;
    if (!Utils::IsItemId(value)) {
      engine().log.Error(key + " holds " + std::to_string(value) +
                         ", which is no turret of the catalogue; the slot starts empty");
      continue;
    }
    slots[i]->CreateItem(value);
  }
}

}  // namespace mf
