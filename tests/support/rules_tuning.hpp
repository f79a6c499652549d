#pragma once
// RulesTuning: the numbers the rule tests play with. A rule's test (a shield upgrade's 60 %, a
// wave's size, a kill's coins) is written with round numbers that show the rule at work, and
// a retune of the shipped balance must not break it: the fixture plays these, not the shipped
// file. The balance itself is tested as shipped (tests/bot, with `Shipped()`), where a retune
// is meant to show.
#include "content/tuning.hpp"

namespace mf::test {

inline content::Tuning RulesTuning() {
  content::Tuning t;
  t.turrets.levels = 15;
  t.turrets.baseDamage = 200;
  t.turrets.damageGrowth = 1.6f;
  t.turrets.lastAttackRate = 0.1f;
  t.enemies.knight = {60, 6, 0.45f, 1.5f, 0.9f, 0.0f};
  t.enemies.archer = {30, 4, 0.5f, 2.8f, 3.4f, 3.5f};
  t.enemies.mage = {40, 8, 0.45f, 4.0f, 3.8f, 2.2f};
  t.kings.knight = {1400, 30, 8, 0.35f, 1.5f, 2.5f, 1.7f, 3.5f, 2.0f};
  t.kings.archer = {900, 16, 8, 0.3f, 1.6f, 2.5f, 3.6f, 4.0f, 2.0f};
  t.kings.mage = {900, 14, 10, 0.3f, 1.8f, 2.2f, 3.8f, 3.5f, 2.2f};
  t.shield = {1000, 2000, 4};
  t.rewards.killReward = 160;
  t.chest.fillSeconds = 15;
  t.dropPlane.intervalSeconds = 60;
  t.wheel.freeSpinSeconds = 180;
  t.prices.startingBalance = 220;
  t.xp.first = 100;
  t.xp.exponent = 1.5f;
  return t;
}

/// The game as shipped (the defaults in code, which the shipped file repeats).
inline content::Tuning Shipped() {
  return content::Tuning{};
}

}  // namespace mf::test
