// XPTable lookups.
#include <gtest/gtest.h>

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/xp_table.hpp"

namespace {

// Checks lookups by name and level in an XPTable built by a scene, where two of its three tables
// share the name "player". SetUp registers the builder and loads the scene, which sets the pointer
// the test reads through. Errors counts logged errors, so a lookup can be judged by its return
// value and by what it adds to the log.
class XPTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log.echo = false;
    engine.scenes().Register("Assets/Scenes/T.scene", [this](mf::Scene& s) {
      table = &s.CreateObject("XP").AddComponent<mf::XPTable>();
      table->tables = {{"player", {0, 100, 250}}, {"turret", {10, 20}}, {"player", {7, 7, 7, 7}}};
    });
    engine.scenes().LoadScene("T");
  }
  std::size_t Errors() const {
    std::size_t n = 0;
    for (const auto& line : engine.log.lines()) n += line.level == mf::Log::Level::Error;
    return n;
  }
  mf::Engine engine;
  mf::XPTable* table = nullptr;
};

TEST_F(XPTableTest, LooksUpTheFirstTableOfTheName) {
  struct Case {
    const char* table;
    int level;
    float value;
    bool error;
  };
  // Levels count from 1: level 3 of {0, 100, 250} reads 250, and level 0 is already out of range.
  const Case cases[] = {
      {"player", 1, 0, false}, {"player", 3, 250, false}, {"turret", 2, 20, false},
      {"player", 4, -1, true},  // past the end of the first "player", though the second is longer
      {"player", 0, -1, true}, {"turret", -2, -1, true},  {"Player", 1, -1, true},
      {"", 1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.level));
    // The log keeps the errors of earlier cases, so only the difference belongs to this lookup.
    const std::size_t before = Errors();
    EXPECT_EQ(table->GetValue(c.table, c.level), c.value);
    EXPECT_EQ(Errors() - before, c.error ? 1u : 0u);
  }
  EXPECT_TRUE(engine.log.Contains(mf::Log::Level::Error, "XPTable: no table named 'Player'"));
  EXPECT_EQ(table->LevelCount("player"), 3);
  EXPECT_EQ(table->LevelCount("turret"), 2);
  EXPECT_EQ(table->LevelCount("none"), 0);
}

}  // namespace
