#include "bot/keep_watch.hpp"

#include <algorithm>

namespace mf::bot {

void KeepWatch::Health(float fraction, int wave, double minute) {
  if (fraction < kCloseCall) {
    if (!low_ && fraction > 0) {
      low_ = true;
      lowWave_ = wave;
      lowMinute_ = minute;
    }
    return;
  }
  // Climbing back from a dip takes a shield upgrade (or a new battle, which only a fall
  // begins, and a fall has ended the dip already).
  if (low_) CloseCall();
}

void KeepWatch::Cleared() {
  if (low_) CloseCall();
  // A cleared wave ends a run of falls: the next fall is on a new wave.
  runWave_ = -1;
  run_ = 0;
}

void KeepWatch::Fell(int wave) {
  low_ = false;
  deathWaves_.push_back(wave);
  run_ = wave == runWave_ ? run_ + 1 : 1;
  runWave_ = wave;
  longestRun_ = std::max(longestRun_, run_);
}

void KeepWatch::Board(bool moveOffered, double minute) {
  if (moveOffered) {
    frozen_ = false;
    return;
  }
  if (!frozen_) {
    frozen_ = true;
    frozenSince_ = minute;
  }
  longestFrozen_ = std::max(longestFrozen_, minute - frozenSince_);
}

void KeepWatch::CloseCall() {
  low_ = false;
  closeCallWaves_.push_back(lowWave_);
  closeCallMinutes_.push_back(lowMinute_);
}

}  // namespace mf::bot
