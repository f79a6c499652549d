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
  if (fill) {
    const float share =
        boss->maxHealth > 0 ? static_cast<float>(boss->health) / boss->maxHealth : 0.0f;
    fill->SetValueWithoutNotify(std::clamp(share, 0.0f, 1.0f));
  }
  if (healthNumber) {
    healthNumber->enabled = Comfort::ColourCues(engine());
    const float share =
        boss->maxHealth > 0 ? static_cast<float>(boss->health) / boss->maxHealth : 0.0f;
    const int percent = static_cast<int>(std::lround(std::clamp(share, 0.0f, 1.0f) * 100));
    if (healthNumber->enabled) healthNumber->text = std::to_string(percent) + "%";
  }
}

}  // namespace mf
