#include "battle/boss_bar.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/game.hpp"
#include "battle/king.hpp"
#include "shell/comfort.hpp"

namespace mf {

King* BossBar::LivingBoss() {
  Ref<Game> director = Game::game;
  // A lost battle leaves the boss standing; a won one may too. Neither is a fight any more.
  if (!director || !director->player || director->gameDone) return nullptr;
  for (const Ref<GameObject>& enemy : director->curEnemies) {
    if (!enemy || !enemy->activeInHierarchy()) continue;
    if (King* king = enemy->GetComponent<King>()) return king;
  }
  return nullptr;
}

void BossBar::Update() {
  const King* boss = LivingBoss();
  if (panel && panel->activeSelf() != (boss != nullptr)) panel->SetActive(boss != nullptr);
  if (!boss) return;
  if (nameText) nameText->text = boss->title;
  const float share = std::clamp(
      boss->maxHealth > 0 ? static_cast<float>(boss->health) / boss->maxHealth : 0.0f, 0.0f, 1.0f);
  if (fill) fill->SetValueWithoutNotify(share);
  if (healthNumber) {
    healthNumber->enabled = Comfort::ColourCues(engine());
    // The text is made again only when the percent it shows changes, not every frame.
    const int percent = static_cast<int>(std::lround(share * 100));
    if (healthNumber->enabled && percent != shownPercent_) {
      shownPercent_ = percent;
      healthNumber->text = std::to_string(percent) + "%";
    }
  }
}

}  // namespace mf
