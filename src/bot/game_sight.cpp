/*
 * Reads the scene in two stages. BoardLayout::Find resolves names to object references and tap
 * points, and GameSight::Look then takes levels, labels and health through that layout without
 * searching by name again. Look therefore needs a layout that Find has filled; slots that have
 * since vanished or been hidden are skipped, and such labels read as empty text. A badge that
 * fails to parse becomes kUnreadable, while an unreadable health label leaves the health fields as
 * they were.
 */
#include "bot/game_sight.hpp"

#include <charconv>

#include "bot/game_names.hpp"
#include "bot/scene_index.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/tap_target.hpp"
#include "platform/text.hpp"

namespace mf::bot {

namespace {

// The whole text must be a number: "12" passes, while "12a", " 12" and "" fail. A minus sign is
// accepted, so ReadItem checks the sign of a level itself.
bool ParseInt(std::string_view s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// The first picture in `object`'s tree that tells what the item is, depth first.
int ReadItem(const GameObject& object) {
  if (!object.activeInHierarchy() || object.removalPending()) return kEmptySlot;
  if (const SpriteRenderer* picture = object.GetComponent<SpriteRenderer>()) {
    if (object.name == names::kRewardBoxPicture) return kRewardBox;
    int level = 0;
    // A badge ends the search here even when it is unreadable; a picture without one falls through
    // to its children.
    if (!picture->badge.empty())
      return ParseInt(picture->badge, level) && level > 0 ? level : kUnreadable;
  }
  for (const GameObject* child : object.transform().children()) {
    if (int found = ReadItem(*child); found != kEmptySlot) return found;
  }
  return kEmptySlot;
}

}  // namespace

// The search starts at the children, so a picture on the slot object itself is never taken for an
// item.
int LevelInSlot(const GameObject& slot) {
  for (const GameObject* child : slot.transform().children()) {
    if (int found = ReadItem(*child); found != kEmptySlot) return found;
  }
  return kEmptySlot;
}

std::string LabelOf(const GameObject* object) {
  if (!object || !object->activeInHierarchy()) return {};
  const Text* text = object->GetComponent<Text>();
  return text && text->enabled ? text->text : std::string();
}

bool BoardLayout::Find(const Scene& scene, const SceneIndex& index) {
  slots.clear();
  for (const char* name : names::kSlots) {
    GameObject* slot = index.Get(name);
    if (!slot) continue;
    std::optional<Vector2> tap = TapPointOf(scene, *slot);
    // A skipped slot leaves no gap, so a position in `slots` need not match the number in the
    // slot's name.
    if (!tap) continue;
    slots.push_back({slot, name, *tap, std::string_view(name) == names::kUseSlot});
  }
  coins = index.Get(names::kCoinText);
  price = index.Get(names::kBuyPriceText);
  shieldCost = index.Get(names::kShieldCostText);
  shieldHealth = index.Get(names::kShieldHealthText);
  return !slots.empty();
}

bool BoardLayout::intact() const {
  for (const SlotPlace& s : slots) {
    if (!s.slot) return false;
  }
  return !slots.empty();
}

GameSight GameSight::Look(const BoardLayout& layout) {
  GameSight sight;
  sight.slots.reserve(layout.slots.size());
  for (const BoardLayout::SlotPlace& place : layout.slots) {
    if (!place.slot || !place.slot->activeInHierarchy()) continue;
    // Taken before the push, the size is the index this slot is about to get; slots skipped above
    // are not counted.
    if (place.use) sight.use = static_cast<int>(sight.slots.size());
    sight.slots.push_back({place.name, place.tap, LevelInSlot(*place.slot), place.use});
  }

  sight.coinText = LabelOf(layout.coins.get());
  sight.priceText = LabelOf(layout.price.get());
  sight.shieldCostText = LabelOf(layout.shieldCost.get());
  sight.coins = ShortNumber::Parse(sight.coinText);
  sight.price = ShortNumber::Parse(sight.priceText);
  sight.shieldCost = ShortNumber::Parse(sight.shieldCostText);
  sight.ReadHealth(layout);
  return sight;
}

void GameSight::ReadHealth(const BoardLayout& layout) {
  const std::string text = LabelOf(layout.shieldHealth.get());
  if (auto slash = text.find('/'); slash != std::string::npos) {
    int cur = 0, max = 0;
    // Both halves are parsed into locals first, so "75/100" sets 75 and 100 together, while "75/0"
    // or "75 / 100" changes neither field.
    if (ParseInt(std::string_view(text).substr(0, slash), cur) &&
        ParseInt(std::string_view(text).substr(slash + 1), max) && max > 0) {
      health = cur;
      maxHealth = max;
    }
  }
}

int GameSight::occupied() const {
  int n = 0;
  for (const SlotSight& s : slots) n += s.level != kEmptySlot ? 1 : 0;
  return n;
}

int GameSight::emptyOutsideUse() const {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i].use && slots[i].level == kEmptySlot) return static_cast<int>(i);
  }
  return -1;
}

bool GameSight::anyEmpty() const {
  for (const SlotSight& s : slots) {
    if (s.level == kEmptySlot) return true;
  }
  return false;
}

float GameSight::healthFraction() const {
  if (health < 0 || maxHealth <= 0) return 1;
  return static_cast<float>(health) / static_cast<float>(maxHealth);
}

}  // namespace mf::bot
