// The board's costs on the real "Game" scene: a frame while the player drags a turret (the ten
// slot entries are written every frame of a drag), and a purchase with its save to a real
// SQLite store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "board/game_controller.hpp"
#include "board/slot.hpp"
#include "content/game_content.hpp"
#include "economy/currency_manager.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/tap_target.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The game on a store in a fresh temporary folder (removed again at the end).
class BenchGame {
 public:
  explicit BenchGame(const std::string& tag, int turretInSlot0 = -1) {
    dir_ = std::filesystem::temp_directory_path() /
           ("mergefort-bench-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    auto opened = mf::Prefs::Open(dir_);
    if (!opened.prefs) std::abort();
    engine_ = std::make_unique<mf::Engine>(std::move(opened.prefs), 1);
    engine_->log.echo = false;
    if (turretInSlot0 >= 0) engine_->prefs().SetInt("Slot_0", turretInSlot0);
    mf::content::RegisterGame(*engine_);
    if (!engine_->scenes().LoadScene("Game").empty()) std::abort();
    engine_->Tick(kFrame);
  }
  ~BenchGame() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  mf::Engine& engine() { return *engine_; }
  mf::Scene& scene() { return *engine_->activeScene(); }
  mf::Vector2 TapPoint(const std::string& name) {
    return *mf::TapPointOf(scene(), *mf::FindTapTarget(scene(), name));
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<mf::Engine> engine_;
};

// One whole frame of the game while a turret is carried and the pointer moves: follow,
// highlight and the ten slot writes, with everything else the scene runs.
void BM_FrameCarryingATurret(benchmark::State& state) {
  BenchGame game("carry", 3);
  mf::Engine& engine = game.engine();
  const mf::Vector2 from = game.TapPoint("Slot0"), to = game.TapPoint("Slot5");
  engine.input.FeedPointerDown(from);
  engine.Tick(kFrame);
  if (!mf::GameController::instance->carryingItem) state.SkipWithError("nothing carried");
  int i = 0;
  for (auto _ : state) {
    engine.input.FeedPointerMove((i++ & 1) ? from : to);
    engine.Tick(kFrame);
  }
  if (!mf::GameController::instance->carryingItem) state.SkipWithError("the carry ended");
}
BENCHMARK(BM_FrameCarryingATurret)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The same scene with nothing carried, to show what the drag itself adds.
void BM_FrameIdle(benchmark::State& state) {
  BenchGame game("idle", 3);
  for (auto _ : state) game.engine().Tick(kFrame);
}
BENCHMARK(BM_FrameIdle)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// PlaceRandomItem from start to end, its flush to disk included. Between purchases (untimed)
// the board is emptied and the price and coins are put back.
void BM_PurchaseWithSave(benchmark::State& state) {
  BenchGame game("buy");
  mf::Engine& engine = game.engine();
  mf::GameController& board = *mf::GameController::instance;
  mf::CurrencyManager& coins = *mf::CurrencyManager::Instance;
  for (auto _ : state) {
    state.PauseTiming();
    if (board.AllSlotsOccupied()) {
      for (const auto& slot : board.slots) slot->ItemGrabbed();
      engine.Tick(kFrame);
    }
    board.currentCost = 100;
    coins.currentBalance = 1'000'000'000;
    state.ResumeTiming();
    board.PlaceRandomItem();
  }
  if (engine.prefs().pendingCount() != 0) state.SkipWithError("the purchase left writes unsaved");
}
BENCHMARK(BM_PurchaseWithSave)
    ->Iterations(500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
