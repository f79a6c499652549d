// How long Save() holds up the game thread. The game saves a handful of keys after each round,
// so the case measured is ten pending keys, half ints and half strings, over a store that
// already holds them (the usual update). Budget: 0.5 ms median.
//
// The store lives in a fresh folder under the system temp folder, which must be on a real disk
// for the figure to mean anything (a tmpfs hides the cost of the write).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "platform/prefs.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 10;

void BM_PrefsSaveTenKeys(benchmark::State& state) {
  const fs::path dir =
      fs::temp_directory_path() / ("mergefort-prefs-bench-" + std::to_string(::getpid()) + "-" +
                                   std::to_string(std::random_device{}()));
  {
    mf::Prefs::OpenResult opened = mf::Prefs::Open(dir);
    if (!opened.prefs) {
      state.SkipWithError(opened.error.c_str());
      return;
    }
    mf::Prefs& prefs = *opened.prefs;
    int round = 0;
    const auto writeAll = [&] {
      ++round;
      for (int i = 0; i < kKeys; ++i) {
        const std::string key = "bench.key" + std::to_string(i);
        if (i % 2 == 0) {
          prefs.SetInt(key, round * 31 + i);
        } else {
          prefs.SetString(key, "value " + std::to_string(round) + " of key " + std::to_string(i));
        }
      }
    };
    writeAll();
    prefs.Save();  // the keys exist from here on, so each timed Save is ten updates

    for (auto _ : state) {
      state.PauseTiming();
      writeAll();
      state.ResumeTiming();
      if (!prefs.Save()) {
        state.SkipWithError(prefs.lastError().c_str());
        break;
      }
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_PrefsSaveTenKeys)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
