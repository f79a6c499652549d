// The battle's part of the "Game" scene: the battlefield, its spawn points, the player unit,
// the wave director, the HUD (a slim band at the top of the canvas with the pause control, the
// boss's bar and the speed-up badge), the shield panel (the battlefield's lower left corner),
// the pause, wave, end and win dialogs (over the battlefield), the coins that fly to the coin
// label and the floating damage numbers.
//
// Objects and controls by name:
//   Battlefield, SpawnPoint0..2, PlayerUnit, WaveDirector, HUD, WaveText, HealthBar (with its
//   "Background"; HealthNumberText over it), BossHealth (BossNameText, BossHealthBar,
//   BossHealthNumberText), SpeedUpBadge (SpeedUpText), StartText, EndGameScreen (RestartButton,
//   QuitButton), WinScreen (WinRestartButton, WinQuitButton), ShieldPanel (ShieldHealthText,
//   ShieldHealthSlider, ShieldCostText, ShieldUpgradeButton), NewWaveManager, NewWaveDialog
//   (EnemiesKilledText, CoinsEarnedText, DoubleRewardButton with DoubleCoinsText,
//   NewWaveCloseButton), PauseManager, PauseButton, PauseDialog (PauseMusicSlider, PauseSFXSlider,
//   ResumeButton, MenuButton), FlyingCoins, FadeMessageManager.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/battle_tags.hpp"
#include "battle/boss_bar.hpp"
#include "battle/enemy.hpp"
#include "battle/flying_coins.hpp"
#include "battle/game.hpp"
#include "battle/pause_manager.hpp"
#include "battle/player.hpp"
#include "battle/shield_upgrade_manager.hpp"
#include "battle/ui.hpp"
#include "board/fall_report.hpp"
#include "board/first_run_guide.hpp"
#include "board/game_controller.hpp"
#include "content/collision_layers.hpp"
#include "content/game_content.hpp"
#include "content/layout.hpp"
#include "content/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "platform/audio.hpp"
#include "platform/catalogue.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "rewards/fade_message_manager.hpp"
#include "rewards/new_wave_manager.hpp"
#include "rewards/speed_up_badge.hpp"

namespace mf::content {

namespace {

constexpr Vector3 kPlayerUnitPosition{0, 1.0f, 0};
// Low enough that an enemy, placed up to 1 unit above its point, stands wholly below the HUD
// (the wave label, the keep's bar and, on a boss wave, the boss's name and bar) from its first
// frame: nobody walks in hidden under the labels.
constexpr Vector3 kSpawnPoints[] = {{-2.6f, 5.0f, 0}, {0, 5.1f, 0}, {2.6f, 5.0f, 0}};
constexpr Color kGold{1.0f, 0.86f, 0.35f, 1};
constexpr Color kPale{0.92f, 0.94f, 1.0f, 1};
constexpr Color kBossRed{1.0f, 0.36f, 0.3f, 1};

// The type pattern of regular waves: knights lead, archers and mages behind them.
const std::vector<const char*> kWavePattern = {"Prefabs/Knight", "Prefabs/Archer", "Prefabs/Knight",
                                               "Prefabs/Mage"};

// The battle's dialogs stand over the battlefield, not over the board: a tap meant for a slot
// that lands while one opens falls on the dimmed backdrop, never on one of its buttons.
constexpr float kFieldDialogY = 340;  // canvas y of their panels' centre

GameObject& PanelOverTheField(Dialog& dialog) {
  GameObject& panel = PanelOf(dialog);
  panel.transform().localPosition.y = kFieldDialogY - 640;
  return panel;
}

Template* TemplateNamed(Engine& engine, const char* referrer, const char* name) {
  return engine.wiring.Require<Template>(referrer, name);
}

// The king of the next boss wave: the first boss (wave 10, or bossEvery) is the knight king,
// then the archer king, then the mage king, and round again. The director holds one king
// template for the scene's life, so a battle picks it from the wave it starts from.
Template* KingFor(Engine& engine, int storedWave, int bossEvery) {
  static constexpr const char* kKings[] = {"Prefabs/KingKnight", "Prefabs/KingArcher",
                                           "Prefabs/KingMage"};
  const long long first = storedWave < 0 ? 2 : static_cast<long long>(storedWave) + 2;
  const long long every = std::max(1, bossEvery);
  const long long bossWave = (first + every - 1) / every * every;
  // All three, whichever this battle takes: a later battle takes another.
  Template* kings[3];
  for (int k = 0; k < 3; ++k) kings[k] = TemplateNamed(engine, "WaveDirector", kKings[k]);
  return kings[(bossWave / every - 1) % 3];
}

Player& BuildPlayerUnit(Scene& scene) {
  Engine& engine = scene.engine();
  GameObject& unit = scene.CreateObject("PlayerUnit");
  unit.tag = battle_tags::kPlayer;
  unit.layer = "IgnoreRaycast";
  unit.transform().localPosition = kPlayerUnitPosition;
  auto& look = unit.AddComponent<SpriteRenderer>(engine.sprites.Get("player_unit", {1.5f, 1.5f}));
  look.sortingLayerName = "Units";
  // Enemy shots are triggers: this plain shape is what they touch.
  PutOnLayer(unit.AddComponent<Collider2D>(), CollisionLayer::Keep).radius = 0.6f;
  unit.AddComponent<AudioSource>();
  Player& player = unit.AddComponent<Player>();
  // The keep neither aims nor fires: only the turret in the use slot does.
  player.isControllable = false;
  player.sr = &look;
  player.deathEffect = TemplateNamed(engine, "PlayerUnit", "Prefabs/DeathEffect");
  for (const char* clip : {"Sounds/Hit0", "Sounds/Hit1"}) {
    if (auto* c = engine.wiring.Require<AudioClip>(unit.name, clip)) player.GetHitSFX.push_back(c);
  }
  return player;
}

// The boss's name and bar, under the keep's bar; shown only while a boss lives.
void BuildBossBar(Scene& scene, GameObject& hud) {
  GameObject& panel = MakeUiObject(scene, nullptr, "BossHealth", {360, 105}, {320, 38});
  BossBar& bar = hud.AddComponent<BossBar>();
  bar.panel = &panel;
  bar.nameText = &MakeText(scene, &panel, "BossNameText", {0, -7}, {320, 24}, "", 22, kBossRed);
  Slider& fill = MakeSlider(scene, &panel, "BossHealthBar", {0, 13}, {300, 12}, 0, 1, 1, false);
  fill.interactable = false;
  fill.fillImage =
      &MakeImage(scene, &fill.gameObject(), "BossHealthBarFill", {0, 0}, {300, 12}, "", kBossRed);
  fill.fillImage->cornerRadius = 6;
  bar.fill = &fill;
  // Right of the name; the colour-blind cues switch it on.
  bar.healthNumber = &MakeText(scene, &panel, "BossHealthNumberText", {138, -7}, {44, 24}, "", 18);
  bar.healthNumber->enabled = false;
  panel.SetActive(false);
}

// "×2 7s" in the HUD's top right corner while a speed-up runs.
void BuildSpeedUpBadge(Scene& scene, GameObject& hud) {
  Image& back = MakeImage(scene, nullptr, "SpeedUpBadge", {640, 40}, {140, 50}, "",
                          Color{0.08f, 0.1f, 0.16f, 0.78f});
  back.cornerRadius = 25;
  MakeImage(scene, &back.gameObject(), "SpeedUpIcon", {-44, 0}, {40, 40}, "icon_speed");
  SpeedUpBadge& badge = hud.AddComponent<SpeedUpBadge>();
  badge.badge = &back.gameObject();
  badge.label =
      &MakeText(scene, &back.gameObject(), "SpeedUpText", {20, 0}, {90, 40}, "", 26, kGold);
  back.gameObject().SetActive(false);
}

UI& BuildHud(Scene& scene) {
  GameObject& hudObject = scene.CreateObject("HUD");
  UI& hud = hudObject.AddComponent<UI>();
  Ref<UI> hudRef(&hud);

  hud.waveText =
      &MakeText(scene, nullptr, "WaveText", {360, 26}, {320, 44}, Tr("GET READY"), 34, kPale);
  Slider& bar = MakeSlider(scene, nullptr, "HealthBar", {360, 66}, {340, 22}, 0, 1, 1, false);
  // It shows the keep's health; a press must not move it.
  bar.interactable = false;
  MakeImage(scene, &bar.gameObject(), UI::kHealthBarBackName, {0, 0}, {348, 30}, "", Color::white())
      .cornerRadius = 15;
  hud.healthBar = &bar;
  // Over the bar (drawn after it, not inside it: the slider sizes what it holds); the
  // colour-blind cues switch it on.
  Text& number = MakeText(scene, nullptr, "HealthNumberText", {360, 66}, {330, 26}, "", 20);
  number.enabled = false;
  hud.healthNumber = &number;

  BuildBossBar(scene, hudObject);
  BuildSpeedUpBadge(scene, hudObject);

  Text& start =
      MakeText(scene, nullptr, "StartText", {360, 300}, {640, 320}, Tr("GET READY"), 64, kGold);
  start.gameObject().SetActive(false);
  hud.startText = &start;
  // Across the field between the king's gate and the keep, clear of the boss's bars above (a
  // dialog over the clear holds the warning until the king is on the field).
  Text& warning = MakeText(scene, nullptr, "BossWarningText", {360, 400}, {640, 72},
                           Tr("BOSS INCOMING"), 56, kBossRed);
  warning.gameObject().SetActive(false);
  hud.bossWarning = &warning;

  // Titles keep clear of the panels' 48-pixel frames: a one-line label shrinks to its rect.
  // The screens that end a game show at once, over any dialog: a level-up or a wave's result
  // left open must not hold the end back (the battle is over, and restart reloads the scene).
  // What the fall teaches (FallReport fills them): the wave, the best wave and a tip.
  Dialog& end = MakeDialog(scene, "EndGameScreen", {600, 590});
  end.urgent = true;
  GameObject* endPanel = &PanelOverTheField(end);
  MakeText(scene, endPanel, "EndGameTitle", {0, -195}, {420, 80}, Tr("GAME OVER"), 60, kGold);
  MakeText(scene, endPanel, "EndGameHint", {0, -138}, {500, 40}, Tr("The keep has fallen"), 28,
           kPale);
  FallReport& report = hudObject.AddComponent<FallReport>();
  report.waveText = &MakeText(scene, endPanel, "EndGameWave", {0, -98}, {500, 40}, "", 32);
  report.bestText = &MakeText(scene, endPanel, "EndGameBest", {0, -62}, {500, 32}, "", 26, kGold);
  report.tipText = &MakeText(scene, endPanel, "EndGameTip", {0, 0}, {500, 84}, "", 23, kPale);
  MakeButton(scene, endPanel, "RestartButton", {0, 92}, {300, 86}, Tr("RESTART"), "button_green",
             38)
      .AddListener([hudRef] {
        if (hudRef) hudRef->RestartButton();
      });
  MakeButton(scene, endPanel, "QuitButton", {0, 192}, {300, 86}, Tr("QUIT"), "button_red", 38)
      .AddListener([hudRef] {
        if (hudRef) hudRef->QuitButton();
      });
  hud.endGameScreen = &end.gameObject();
  // Escape quits here, as it does in the battle; the keys start on the restart.
  end.cancelControl = ControlIn(scene, *endPanel, "EndGameScreen", "QuitButton");
  end.defaultControl = ControlIn(scene, *endPanel, "EndGameScreen", "RestartButton");

  Dialog& win = MakeDialog(scene, "WinScreen", {560, 480});
  win.urgent = true;
  GameObject* winPanel = &PanelOverTheField(win);
  MakeText(scene, winPanel, "WinTitle", {0, -140}, {420, 100}, Tr("VICTORY!"), 68, kGold);
  MakeButton(scene, winPanel, "WinRestartButton", {0, 40}, {300, 90}, Tr("PLAY AGAIN"),
             "button_green", 36)
      .AddListener([hudRef] {
        if (hudRef) hudRef->RestartButton();
      });
  MakeButton(scene, winPanel, "WinQuitButton", {0, 145}, {300, 90}, Tr("QUIT"), "button_red", 38)
      .AddListener([hudRef] {
        if (hudRef) hudRef->QuitButton();
      });
  hud.winScreen = &win.gameObject();
  win.cancelControl = ControlIn(scene, *winPanel, "WinScreen", "WinQuitButton");
  win.defaultControl = ControlIn(scene, *winPanel, "WinScreen", "WinRestartButton");
  return hud;
}

// The pause control in the HUD's top left corner and its dialog: resume, the two sound
// switches, the way to the menu.
void BuildPause(Scene& scene, Game& game) {
  GameObject& managerObject = scene.CreateObject("PauseManager");
  PauseManager& pause = managerObject.AddComponent<PauseManager>();
  Ref<PauseManager> ref(&pause);
  game.pause = &pause;

  MakeButton(scene, nullptr, "PauseButton", {46, 40}, {60, 60}, "II", "button_blue", 30)
      .AddListener([ref] {
        if (ref) ref->Pause();
      });

  Dialog& dialog = MakeDialog(scene, "PauseDialog", {460, 500});
  GameObject* panel = &PanelOverTheField(dialog);
  MakeText(scene, panel, "PauseTitle", {0, -180}, {360, 70}, Tr("PAUSED"), 52, kGold);
  // Each switch's row, its label included, answers for it: from the label's left end (-190)
  // to the switch's left end (10).
  constexpr float kPauseRowReach = 200;
  MakeText(scene, panel, "PauseMusicLabel", {-100, -80}, {180, 50}, Tr("Music"), 34);
  pause.musicSwitch =
      &MakeSlider(scene, panel, "PauseMusicSlider", {90, -80}, {160, 44}, 0, 1, 1, true);
  pause.musicSwitch->hitReachLeft = kPauseRowReach;
  pause.musicSwitch->AddListener([ref](float) {
    if (ref) ref->MusicSwitchChanged();
  });
  MakeText(scene, panel, "PauseSFXLabel", {-100, 0}, {180, 50}, Tr("Effects"), 34);
  pause.sfxSwitch = &MakeSlider(scene, panel, "PauseSFXSlider", {90, 0}, {160, 44}, 0, 1, 1, true);
  pause.sfxSwitch->hitReachLeft = kPauseRowReach;
  pause.sfxSwitch->AddListener([ref](float) {
    if (ref) ref->SFXSwitchChanged();
  });
  MakeButton(scene, panel, "ResumeButton", {0, 95}, {300, 86}, Tr("RESUME"), "button_green", 38)
      .AddListener([ref] {
        if (ref) ref->Resume();
      });
  MakeButton(scene, panel, "MenuButton", {0, 190}, {300, 80}, Tr("MENU"), "button_blue", 34)
      .AddListener([ref] {
        if (ref) ref->GoToMenu();
      });
  pause.pauseDialog = &dialog;
  dialog.cancelControl = ControlIn(scene, *panel, "PauseDialog", "ResumeButton");
}

ShieldUpgradeManager& BuildShieldPanel(Scene& scene, Player& unit) {
  Image& panel = MakeImage(scene, nullptr, "ShieldPanel", {112, 574}, {208, 116}, "",
                           Color{0.08f, 0.1f, 0.16f, 0.78f});
  panel.cornerRadius = 14;
  GameObject* p = &panel.gameObject();
  MakeImage(scene, p, "ShieldIcon", {-78, -30}, {40, 40}, "shield");
  Text& health = MakeText(scene, p, "ShieldHealthText", {18, -38}, {150, 26}, "", 22, kPale);
  Slider& slider = MakeSlider(scene, p, "ShieldHealthSlider", {18, -14}, {150, 12}, 0, 1, 1, false);
  slider.interactable = false;
  Button& buy = MakeButton(scene, p, "ShieldUpgradeButton", {0, 28}, {188, 50}, "", "button_gold");
  MakeImage(scene, &buy.gameObject(), "ShieldCostCoin", {-58, -3}, {30, 30}, "coin");
  Text& cost = MakeText(scene, &buy.gameObject(), "ShieldCostText", {14, -3}, {120, 40}, "", 28);

  ShieldUpgradeManager& shield = p->AddComponent<ShieldUpgradeManager>();
  const Tuning::Shield& numbers = TuningOf(scene.engine()).shield;
  shield.currentHealth = numbers.startHealth;
  shield.cost = numbers.cost;
  shield.costMultiplier = numbers.costMultiplier;
  shield.healthText = &health;
  shield.healthSlider = &slider;
  shield.costText = &cost;
  shield.shieldPlayer = &unit;
  shield.upgradeButton = &buy;
  shield.upgradeBurstPrefab =
      TemplateNamed(scene.engine(), "ShieldUpgradeManager", "Prefabs/ShieldBurst");
  Ref<ShieldUpgradeManager> ref(&shield);
  buy.AddListener([ref] {
    if (ref) ref->UpgradeButtonClick();
  });
  return shield;
}

// The board's parts that look at the shield, built before the battle: the end screen's report
// of the fall and the guide's shield lesson.
void JoinTheBoardToTheShield(Scene& scene, UI& hud, ShieldUpgradeManager& shield) {
  if (FallReport* report = hud.gameObject().GetComponent<FallReport>()) {
    report->board = scene.FindObjectOfType<GameController>();
    report->shield = &shield;
  }
  FirstRunGuide* guide = scene.FindObjectOfType<FirstRunGuide>();
  if (!guide || !shield.upgradeButton) return;
  guide->shieldButton = &shield.upgradeButton->gameObject();
  // Canvas roots draw in the order they were made: the guide's pictures go under a root made
  // after the shield panel, so that the hand taps on the panel rather than behind it.
  if (guide->root) {
    GameObject& layer = MakeUiObject(scene, nullptr, "GuideLayer", {0, 0}, {0, 0});
    guide->root->transform().SetParent(&layer);
  }
}

void BuildWaveDialog(Scene& scene) {
  GameObject& managerObject = scene.CreateObject("NewWaveManager");
  NewWaveManager& manager = managerObject.AddComponent<NewWaveManager>();
  manager.killReward = TuningOf(scene.engine()).rewards.killReward;
  Ref<NewWaveManager> ref(&manager);

  Dialog& dialog = MakeDialog(scene, "NewWaveDialog", {540, 560});
  GameObject& root = dialog.gameObject();
  GameObject* panel = &PanelOverTheField(dialog);
  MakeText(scene, panel, "NewWaveTitle", {0, -205}, {400, 70}, Tr("WAVE CLEARED!"), 48, kGold);
  MakeText(scene, panel, "EnemiesKilledLabel", {0, -148}, {420, 40}, Tr("ENEMIES KILLED"), 28,
           kPale);
  manager.EnemiesKilledText =
      &MakeText(scene, panel, "EnemiesKilledText", {0, -106}, {420, 54}, "0", 48);
  MakeText(scene, panel, "CoinsEarnedLabel", {0, -55}, {420, 40}, Tr("COINS EARNED"), 28, kPale);
  MakeImage(scene, panel, "CoinsEarnedCoin", {-90, -8}, {48, 48}, "coin");
  manager.CoinsEarnedText =
      &MakeText(scene, panel, "CoinsEarnedText", {20, -8}, {220, 56}, "0", 48, kGold);

  Button& twice =
      MakeButton(scene, panel, "DoubleRewardButton", {0, 88}, {340, 92}, "", "button_gold");
  MakeText(scene, &twice.gameObject(), "DoubleRewardLabel", {0, -22}, {320, 34}, Tr("DOUBLE IT"),
           26);
  manager.DoubleCoinsText = &MakeText(scene, &twice.gameObject(), "DoubleCoinsText", {0, 14},
                                      {320, 42}, Format(Tr("+ {0}"), 0), 36);
  Ref<Button> twiceRef(&twice);
  // One doubling per dialog: the button greys out once used and the dialog re-arms it.
  twice.AddListener([ref, twiceRef] {
    if (ref) ref->DoubleWaveReward();
    if (twiceRef) twiceRef->interactable = false;
  });
  manager.DoubleRewardButton = &twice;

  Ref<GameObject> rootRef(&root);
  MakeButton(scene, panel, "NewWaveCloseButton", {0, 190}, {280, 76}, Tr("CONTINUE"),
             "button_green", 34)
      .AddListener([rootRef] {
        if (rootRef) rootRef->SetActive(false);
      });
  manager.NewWaveDialog = &root;
  dialog.cancelControl = ControlIn(scene, *panel, "NewWaveDialog", "NewWaveCloseButton");
}

}  // namespace

void BuildBattle(Scene& scene) {
  Engine& engine = scene.engine();

  GameObject& field = scene.CreateObject("Battlefield");
  // A little larger than the view at its sides and top, so a camera shake never shows the
  // edge of the picture; its bottom edge stays on the board's top.
  constexpr float kOverdrawX = 1.07f, kOverdrawY = 1.04f;
  const float fieldHeight = kBattlefieldTop - kBattlefieldBottom;
  field.transform().localScale = {kOverdrawX, kOverdrawY, 1};
  field.transform().localPosition = {0, kBattlefieldBottom + fieldHeight * kOverdrawY / 2, 0};
  auto& ground = field.AddComponent<SpriteRenderer>(engine.sprites.Get("battlefield", {9, 8}));
  ground.sortingLayerName = "Background";

  Game& game = scene.CreateObject("WaveDirector").AddComponent<Game>();
  for (std::size_t k = 0; k < std::size(kSpawnPoints); ++k) {
    GameObject& point = scene.CreateObject("SpawnPoint" + std::to_string(k));
    point.transform().localPosition = kSpawnPoints[k];
    game.spawnPoints.push_back(&point);
  }
  const char* director = "WaveDirector";
  game.cam = engine.wiring.Find(scene, director, "Main Camera");
  game.audioSource = &game.gameObject().AddComponent<AudioSource>();
  game.waveClearedClip = engine.wiring.Require<AudioClip>(director, "Sounds/WaveCleared");
  game.defeatClip = engine.wiring.Require<AudioClip>(director, "Sounds/Defeat");
  game.bossWarningClip = engine.wiring.Require<AudioClip>(director, "Sounds/BossWarning");
  game.knightPrefab = TemplateNamed(engine, director, "Prefabs/Knight");
  game.archerPrefab = TemplateNamed(engine, director, "Prefabs/Archer");
  game.magePrefab = TemplateNamed(engine, director, "Prefabs/Mage");
  const Tuning& tuning = TuningOf(engine);
  const Tuning::Waves& waves = tuning.waves;
  game.kingPrefab = KingFor(engine, engine.prefs().GetInt(Game::kWaveKey, 0), waves.bossEvery);
  game.waves = waves;
  game.bossWarningSeconds = tuning.timers.bossWarningSeconds;
  for (const char* name : kWavePattern) {
    if (Template* t = TemplateNamed(engine, director, name))
      game.enemies.push_back(t->prototype().GetComponent<Enemy>());
  }

  Player& unit = BuildPlayerUnit(scene);
  game.player = &unit;
  game.ui = &BuildHud(scene);
  JoinTheBoardToTheShield(scene, *game.ui, BuildShieldPanel(scene, unit));
  BuildPause(scene, game);
  BuildWaveDialog(scene);
  // The battle's news reaches the rewards' dialog and damage numbers through their instances.
  game.news.foeHit = [](int damage, Vector3 at) {
    if (FadeMessageManager::Instance)
      FadeMessageManager::Instance->ShowMessage(std::to_string(damage), at);
  };
  game.news.waveCleared = [](int kills) {
    if (NewWaveManager::Instance) NewWaveManager::Instance->ShowNewWaveDialog(kills);
  };
  game.news.resultShowing = [] {
    return NewWaveManager::Instance && NewWaveManager::Instance->dialogShown();
  };

  FlyingCoins& coins = scene.CreateObject("FlyingCoins").AddComponent<FlyingCoins>();
  coins.coinPrefab = TemplateNamed(engine, "FlyingCoins", "Prefabs/FlyingCoin");
  coins.canvas = &Canvas(scene);
  // Into the coin picture at the left end of the coin label (the board's, built before the
  // battle), as into a purse.
  coins.target = engine.wiring.Find(scene, "FlyingCoins", "CoinIcon");
  game.flyingCoins = &coins;

  FadeMessageManager& messages =
      scene.CreateObject("FadeMessageManager").AddComponent<FadeMessageManager>();
  messages.UICanvas = &Canvas(scene);
  messages.MessagePrefab = TemplateNamed(engine, "FadeMessageManager", "Prefabs/FadeMessage");
}

}  // namespace mf::content
