#pragma once
// Small helpers for the board, economy and settings tests: saved boards to start from, what a
// slot holds, and reading a store file with the real sqlite3 tool.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "board/game_controller.hpp"
#include "board/item.hpp"
#include "board/item_info.hpp"
#include "board/slot.hpp"
#include "platform/template.hpp"
#include "support/game_fixture.hpp"

namespace mf::test {

/// The index of the use slot in GameController::slots (its store key is "Slot_9").
inline constexpr int kUseSlot = 9;

/// The tap name of the slot at `index`.
inline std::string SlotName(int index) {
  return index == kUseSlot ? "SlotForUse" : "Slot" + std::to_string(index);
}

/// A store preparation that saves `items` (slot index → item id) on the board, and any further
/// integer keys.
inline std::function<void(Prefs&)> SavedGame(std::map<int, int> items,
                                             std::map<std::string, int> ints = {}) {
  return [items, ints](Prefs& p) {
    for (auto [slot, id] : items) p.SetInt("Slot_" + std::to_string(slot), id);
    for (const auto& [key, value] : ints) p.SetInt(key, value);
  };
}

/// Fixture options from a store preparation, a data folder and a seed (spelled out: designated
/// initializers that leave members out trip -Wmissing-field-initializers).
inline GameFixture::Options With(std::function<void(Prefs&)> prepare,
                                 std::filesystem::path dataDir = {}, std::uint32_t seed = 1) {
  GameFixture::Options options;
  options.prepare = std::move(prepare);
  options.dataDir = std::move(dataDir);
  options.seed = seed;
  return options;
}

inline GameController& Board() {
  return *GameController::instance;
}
inline Slot& SlotAt(int index) {
  return *Board().slots[static_cast<std::size_t>(index)];
}

/// The id in the slot at `index`, or −1 when it is empty.
inline int IdIn(int index) {
  Slot& slot = SlotAt(index);
  return slot.state == SlotState::Full && slot.currentItem ? slot.currentItem->id : -1;
}

/// The whole board as slot index → id, empty slots left out.
inline std::map<int, int> BoardContents() {
  std::map<int, int> out;
  for (int i = 0; i < static_cast<int>(Board().slots.size()); ++i) {
    if (IdIn(i) >= 0) out[i] = IdIn(i);
  }
  return out;
}

/// Puts a reward box into the slot at `index`, as the chest does.
inline void PlaceBox(GameFixture& game, int index) {
  Template* box = game.engine.resources.Load<Template>("Prefabs/RewardBox");
  EXPECT_NE(box, nullptr);
  if (box) SlotAt(index).CreateItem(*box);
}

/// The ten slot entries of the store, as slot index → id, −1 entries left out.
inline std::map<int, int> StoredBoard(Prefs& store) {
  std::map<int, int> out;
  for (int i = 0; i < 10; ++i) {
    const int v = store.GetInt("Slot_" + std::to_string(i), -1);
    if (v != -1) out[i] = v;
  }
  return out;
}

/// Every key and value of the store file in `dataDir`, read by the sqlite3 tool.
inline std::map<std::string, std::string> StoreFile(const std::filesystem::path& dataDir) {
  std::map<std::string, std::string> out;
  const std::string command = "sqlite3 -separator '|' '" + (dataDir / "prefs.sqlite3").string() +
                              "' 'select key, value from prefs'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string row(line);
    while (!row.empty() && (row.back() == '\n' || row.back() == '\r')) row.pop_back();
    const auto bar = row.find('|');
    if (bar != std::string::npos) out[row.substr(0, bar)] = row.substr(bar + 1);
  }
  ::pclose(pipe);
  return out;
}

}  // namespace mf::test
