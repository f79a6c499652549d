#include "bot/run_stats.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

namespace mf::bot {

namespace {
// Whole game seconds per wall second: the figure is a rate, not a measurement to the digit.
long long Rounded(double v) {
  return std::isfinite(v) ? std::llround(v) : 0;
}
}  // namespace

std::string RunStats::SummaryText() const {
  std::ostringstream out;
  out << "Autoplay summary (" << gameMinutes << " game minutes, seed " << seed
      << (interrupted ? ", interrupted" : "") << ")\n";
  if (interrupted) out << "  interrupted:          stopped before the minutes asked were played\n";
  out << "  waves cleared:        " << wavesCleared << " (last cleared wave " << lastClearedWave
      << ")\n"
      << "  boss waves won:       " << bossWavesWon << "\n"
      << "  deaths / restarts:    " << deaths << " / " << restarts << "\n"
      << "  coins earned / spent: " << coinsEarned << " / " << coinsSpent << " (balance " << coins
      << ")\n"
      << "  level:                " << level << "\n"
      << "  highest turret level: " << highestTurretLevel << "\n"
      << "  close calls:          " << closeCalls << " (longest run of falls on one wave "
      << longestDeathRun << ")\n"
      << "  longest frozen board: " << longestFrozenMinutes << " game minutes\n"
      << "  highest coins / price / prize / health: " << highestCoins << " / " << highestPrice
      << " / " << highestPrize << " / " << highestHealth << "\n"
      << "  errors logged:        " << errorsLogged << "\n"
      << "  speed:                " << Rounded(gameSecondsPerWallSecond)
      << " game seconds per wall second\n";
  return out.str();
}

std::string RunStats::SummaryJson() const {
  // Insertion order is the order a reader expects; the speed comes last so that two runs'
  // lines differ only at their ends.
  nlohmann::ordered_json j;
  j["gameMinutes"] = gameMinutes;
  j["seed"] = seed;
  j["wavesCleared"] = wavesCleared;
  j["bossWavesWon"] = bossWavesWon;
  j["lastClearedWave"] = lastClearedWave;
  j["deaths"] = deaths;
  j["restarts"] = restarts;
  j["coinsEarned"] = coinsEarned;
  j["coinsSpent"] = coinsSpent;
  j["coins"] = coins;
  j["level"] = level;
  j["highestTurretLevel"] = highestTurretLevel;
  j["errorsLogged"] = errorsLogged;
  j["closeCalls"] = closeCalls;
  j["longestDeathRun"] = longestDeathRun;
  // To the tenth of a minute: the figure is read against minutes, not frames.
  j["longestFrozenMinutes"] = std::round(longestFrozenMinutes * 10) / 10;
  j["highestCoins"] = highestCoins;
  j["highestPrice"] = highestPrice;
  j["highestPrize"] = highestPrize;
  j["highestHealth"] = highestHealth;
  j["deathWaves"] = deathWaves;
  j["closeCallWaves"] = closeCallWaves;
  nlohmann::json minutes = nlohmann::json::array();
  for (double m : closeCallMinutes) minutes.push_back(std::round(m * 10) / 10);
  j["closeCallMinutes"] = std::move(minutes);
  j["interrupted"] = interrupted;
  j["gameSecondsPerWallSecond"] = Rounded(gameSecondsPerWallSecond);
  return j.dump();
}

}  // namespace mf::bot
