// The board's scene data: the turret catalogue and its numbers, the item templates, the XP
// table, the board's sounds and music, and the board half of the "Game" scene with its labels
// and dialogs. Its numbers (turrets, XP, prices) come from the Tuning in force.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/player.hpp"
#include "board/board_effects.hpp"
#include "board/board_looks.hpp"
#include "board/first_run_guide.hpp"
#include "board/game_controller.hpp"
#include "board/game_resources.hpp"
#include "board/item.hpp"
#include "board/item_info.hpp"
#include "board/keyboard_board_cursor.hpp"
#include "board/slot.hpp"
#include "content/collision_layers.hpp"
#include "content/game_content.hpp"
#include "content/layout.hpp"
#include "content/scene_parts.hpp"
#include "content/synth.hpp"
#include "content/ui_kit.hpp"
#include "economy/currency_manager.hpp"
#include "economy/level_manager.hpp"
#include "platform/audio.hpp"
#include "platform/catalogue.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/template.hpp"
#include "platform/xp_table.hpp"
#include "rewards/free_reward_manager.hpp"

namespace mf::content {

namespace {

// ---------------------------------------------------------------------------------------------
// Where things stand. World units on the board half (y −8 … 0); canvas pixels for the UI.

constexpr int kUseSlotIndex = 9;  // its store key is "Slot_9"
constexpr Vector2 kUseSlotAt{0, -1.55f};
constexpr float kCellSize = 1.5f;
constexpr float kCellSpacing = 1.6f;
constexpr float kGridTopRow = -3.15f;  // centre of the first of the three grid rows
constexpr Vector2 kDestroyAt{-3.3f, -6.35f};
constexpr Vector2 kControllerAt{0, 2};  // the carried copy's pace is measured from here
constexpr Vector2 kTurretSize{1.45f, 1.45f};

constexpr float kStripY = 668;              // the coin / level strip at the top of the board half
constexpr Vector2 kBuyButtonAt{636, 1148};  // right of the grid (its edge is canvas x 548)

// The use slot's tag, left of it in the slot's own units (the cell is 1.5 wide).
constexpr Vector2 kUseTagAt{-1.3f, 0};
constexpr Vector2 kUseTagSize{0.98f, 0.42f};

// The first-run guide: its line sits in the free band under the grid, clear of the buy
// control, so the hand pointing at it never covers the words.
constexpr Vector2 kGuideLineAt{292, 1244};
constexpr Vector2 kGuidePlateSize{560, 52};
constexpr Vector2 kGuideHandSize{110, 110};
constexpr Vector2 kGuideTurretSize{104, 104};  // the turret the hand shows dragging
constexpr Vector2 kGuideHandTipInArt{44, 6};   // the fingertip in guide_hand.svg (128 × 128)
// Below this (the grid's last row and the buy control) the hand points down from above.
constexpr float kGuidePointDownBelow = 1080;

// ---------------------------------------------------------------------------------------------
// The feel: sparks in world units (the level-up's in canvas pixels, y down).

BoardEffects::BurstLook MergeBurst() {
  BoardEffects::BurstLook b;
  b.count = 18;
  b.speedMin = 4;
  b.speedMax = 7.5f;
  b.seconds = 0.6f;
  b.size = 0.4f;
  b.gravity = -6;
  b.drag = 3;
  b.colors = {{1, 0.9f, 0.35f, 1}, {1, 1, 1, 1}, {1, 0.6f, 0.2f, 1}};
  return b;
}

BoardEffects::BurstLook BoxBurst() {
  BoardEffects::BurstLook b;
  b.count = 22;
  b.speedMin = 3.5f;
  b.speedMax = 7;
  b.seconds = 0.75f;
  b.size = 0.38f;
  b.gravity = -7;
  b.drag = 3;
  b.colors = {{0.75f, 0.4f, 1, 1}, {1, 0.85f, 0.3f, 1}, {1, 0.45f, 0.7f, 1}, {0.4f, 0.9f, 1, 1}};
  return b;
}

// Dust where the bought turret lands, when its drop reaches the board.
BoardEffects::BurstLook LandingPuff() {
  BoardEffects::BurstLook b;
  b.count = 8;
  b.speedMin = 1.2f;
  b.speedMax = 2.2f;
  b.seconds = 0.35f;
  b.size = 0.26f;
  b.gravity = 0.5f;
  b.drag = 4;
  b.delay = BoardEffects::kDrop[1].seconds;
  b.colors = {{0.9f, 0.88f, 0.82f, 0.85f}, {1, 1, 1, 0.75f}};
  return b;
}

// Out of a dialog's picture: the level-up star, a new turret.
BoardEffects::BurstLook DialogBurst() {
  BoardEffects::BurstLook b;
  b.count = 22;
  b.speedMin = 260;
  b.speedMax = 440;
  b.seconds = 0.85f;
  b.size = 34;
  b.gravity = 480;
  b.drag = 1.5f;
  b.colors = {{1, 0.85f, 0.3f, 1}, {0.55f, 0.85f, 1, 1}, {1, 1, 1, 1}};
  return b;
}

// ---------------------------------------------------------------------------------------------

std::string TurretName(int level) {
  const int shown = level + 1;
  return std::string("Turret") + (shown < 10 ? "0" : "") + std::to_string(shown);
}

std::string TurretSprite(int level) {
  return std::string("turret_") + (level < 10 ? "0" : "") + std::to_string(level);
}

// Damage grows by damageGrowth a level; the shot interval falls evenly from the first level's
// to the last level's.
int TurretDamage(const Tuning::Turrets& t, int level) {
  return static_cast<int>(
      std::lround(t.baseDamage * std::pow(t.damageGrowth, static_cast<float>(level))));
}

float TurretAttackRate(const Tuning::Turrets& t, int level) {
  const float at = static_cast<float>(level) / static_cast<float>(t.levels - 1);
  return t.firstAttackRate + (t.lastAttackRate - t.firstAttackRate) * at;
}

// XP totals per level: round(first × n^exponent) to tens, for levels 1 … levels.
std::vector<float> XpTotals(const Tuning::Xp& xp) {
  std::vector<float> totals;
  for (int n = 1; n <= xp.levels; ++n) {
    const float raw = xp.first * std::pow(static_cast<float>(n), xp.exponent);
    totals.push_back(std::round(raw / 10.0f) * 10.0f);
  }
  return totals;
}

void TurretRecipe(GameObject& root, const Tuning::Turrets& tuning, int level) {
  Engine& engine = root.scene().engine();
  SpriteRenderer& picture =
      root.AddComponent<SpriteRenderer>(engine.sprites.Get(TurretSprite(level), kTurretSize));
  picture.sortingLayerName = "Board";
  picture.sortingOrder = 2;
  picture.badge = std::to_string(level + 1);  // players count levels from 1
  root.AddComponent<AudioSource>();
  Player& turret = root.AddComponent<Player>();
  turret.enabled = false;  // only the use slot switches it on
  turret.damage = TurretDamage(tuning, level);
  turret.attackRate = TurretAttackRate(tuning, level);
  turret.bulletSpeed = tuning.bulletSpeed;
  // The battle registers these after the board, so they are looked up when a copy is made
  // (the wiring check makes one of each template before the game starts).
  const std::string self = TurretName(level);
  turret.bulletPrefab = engine.wiring.Require<Template>(self, "Prefabs/Bullet");
  for (const char* name : {"Sounds/Shot0", "Sounds/Shot1", "Sounds/Shot2"}) {
    if (const AudioClip* clip = engine.wiring.Require<AudioClip>(self, name))
      turret.ShootSFX.push_back(clip);
  }
  turret.sr = picture;
}

// --- sounds ---

using synth::Wave;

std::vector<float> PurchaseSound() {
  using namespace synth;
  std::vector<float> s = Then(Note(Wave::Square, 988, 988, 0.07f, 0.35f, 2),
                              Note(Wave::Square, 1319, 1319, 0.22f, 0.35f, 4));
  s = Mix(std::move(s), Note(Wave::Sine, 1976, 2637, 0.25f, 0.25f, 5), 0.07f);
  return Soften(std::move(s));
}

std::vector<float> MonsterVoice(int which) {
  using namespace synth;
  switch (which) {
    case 0:  // a low growl
      return Soften(
          Mix(Note(Wave::Saw, 190, 80, 0.45f, 0.6f, 3), Note(Wave::Noise, 0, 0, 0.3f, 0.2f, 4, 7)));
    case 1:  // a short yelp
      return Soften(Then(Note(Wave::Square, 420, 620, 0.08f, 0.4f, 1),
                         Note(Wave::Square, 600, 140, 0.3f, 0.4f, 3)));
    default:  // a hiss that falls away
      return Soften(Mix(Note(Wave::Triangle, 520, 160, 0.4f, 0.55f, 3),
                        Note(Wave::Noise, 0, 0, 0.4f, 0.25f, 5, 11)));
  }
}

// Eight seconds at 120 beats a minute, made to loop: a plucked tune over a walking bass.
std::vector<float> MusicLoop() {
  using namespace synth;
  constexpr float kBeat = 0.5f;
  // Semitones above A3 (220 Hz) per half beat; −1 is a rest.
  static constexpr int kTune[] = {12, -1, 15, 17, 19, -1, 17, 15, 12, -1, 10, 12, 15, -1, -1, -1,
                                  12, -1, 15, 17, 19, -1, 22, 19, 17, -1, 15, 17, 12, -1, -1, -1};
  static constexpr int kBass[] = {0, 0, 3, 3, 5, 5, -2, -2, 0, 0, 3, 3, 5, 5, 7, 7};
  auto hz = [](int semitones) { return 220.0f * std::pow(2.0f, semitones / 12.0f); };
  std::vector<float> music = Rest(16 * kBeat);
  for (int i = 0; i < 32; ++i) {
    if (kTune[i] < 0) continue;
    const float f = hz(kTune[i]);
    music =
        Mix(std::move(music), Note(Wave::Triangle, f, f, kBeat * 0.9f, 0.28f, 4), i * kBeat * 0.5f);
  }
  for (int i = 0; i < 16; ++i) {
    const float f = hz(kBass[i] - 12);
    music = Mix(std::move(music), Note(Wave::Sine, f, f, kBeat * 0.95f, 0.3f, 2), i * kBeat);
  }
  music.resize(static_cast<std::size_t>(16 * kBeat * synth::kSampleRate));  // an exact loop
  return Soften(std::move(music));
}

// Two turrets became one better one: a quick rising arpeggio with a shimmer on top.
std::vector<float> MergeSound() {
  using namespace synth;
  constexpr float kC5 = 523.25f;
  std::vector<float> s = Arpeggio(Wave::Triangle, kC5, {0, 4, 7, 12}, 0.055f, 0.14f, 0.4f, 3);
  s = Mix(std::move(s), Note(Wave::Sine, 880, 2093, 0.22f, 0.2f, 3), 0.1f);
  s = Mix(std::move(s), Note(Wave::Sine, 2093, 2093, 0.25f, 0.14f, 5), 0.22f);
  return Soften(std::move(s));
}

// The box bursts open: a rustle and a pop, then a bright chime.
std::vector<float> BoxOpenSound() {
  using namespace synth;
  std::vector<float> s =
      Mix(Note(Wave::Noise, 0, 0, 0.12f, 0.3f, 6, 5), Note(Wave::Square, 300, 900, 0.1f, 0.25f, 3));
  s = Mix(std::move(s), Arpeggio(Wave::Sine, 1046.5f, {0, 7, 12}, 0.05f, 0.2f, 0.25f, 4), 0.06f);
  return Soften(std::move(s));
}

// A level-up: three rising notes, then the chord held over a low root.
std::vector<float> LevelUpFanfare() {
  using namespace synth;
  constexpr float kC5 = 523.25f;
  std::vector<float> s = Arpeggio(Wave::Square, kC5, {-5, 0, 4}, 0.12f, 0.16f, 0.22f, 2);
  for (float n : {0.0f, 4.0f, 7.0f, 12.0f}) {
    const float hz = Pitch(kC5, n);
    s = Mix(std::move(s), Note(Wave::Saw, hz, hz, 0.75f, 0.12f, 2.5f), 0.36f);
  }
  const float root = Pitch(kC5, -12);
  s = Mix(std::move(s), Note(Wave::Triangle, root, root, 0.8f, 0.3f, 2), 0.36f);
  return Soften(std::move(s));
}

// A button press: a short, dry tick.
std::vector<float> ClickSound() {
  using namespace synth;
  return Soften(Mix(Note(Wave::Square, 2200, 1400, 0.03f, 0.22f, 6),
                    Note(Wave::Noise, 0, 0, 0.012f, 0.12f, 8, 3)));
}

// Synthesised when first played, once per process.
void AddClip(Engine& engine, const std::string& name, synth::Recipe recipe) {
  engine.resources.Add(std::make_unique<AudioClip>(name, synth::kSampleRate,
                                                   synth::Cached(name, std::move(recipe))));
}

// --- scene pieces ---

SpriteRenderer& AddSprite(GameObject& o, const std::string& sprite, Vector2 size, int order) {
  SpriteRenderer& r = o.AddComponent<SpriteRenderer>(o.scene().engine().sprites.Get(sprite, size));
  r.sortingLayerName = "Board";
  r.sortingOrder = order;
  return r;
}

// "FIRES" beside the use slot: the turret there is the one that shoots.
void TagUseSlot(Scene& scene, GameObject& cell) {
  Image& tag = MakeImage(scene, &cell, "SlotForUseTag", kUseTagAt, kUseTagSize, "",
                         Color{0.6f, 0.1f, 0.12f, 0.92f});
  tag.cornerRadius = 14;
  tag.gameObject().GetComponent<RectTransform>()->worldSpace = true;
  Text& text = MakeText(scene, &tag.gameObject(), "SlotForUseTagText", {0, 0}, kUseTagSize,
                        Tr("FIRES \u25B6"), 22, {1, 0.9f, 0.45f, 1});
  text.gameObject().GetComponent<RectTransform>()->worldSpace = true;
}

Slot& MakeSlot(Scene& scene, const std::string& name, Vector2 at, bool useSlot) {
  GameObject& cell = scene.CreateObject(name);
  cell.transform().localPosition = Vector3(at.x, at.y, 0);
  AddSprite(cell, useSlot ? "slot_use" : "slot", {kCellSize, kCellSize}, 0);
  Collider2D& shape = PutOnLayer(cell.AddComponent<Collider2D>(), CollisionLayer::Board);
  shape.shape = Collider2D::Shape::Box;
  shape.size = {kCellSize, kCellSize};
  // The marker must stay the first child: the items come after it.
  GameObject& marker = scene.CreateObject(name + "Highlight", &cell);
  AddSprite(marker, "slot_highlight", {kCellSize, kCellSize}, 1);
  marker.SetActive(false);
  if (useSlot) TagUseSlot(scene, cell);
  return cell.AddComponent<Slot>();
}

Vector2 GridCell(int index) {
  const int row = index / 3, column = index % 3;
  return {(column - 1) * kCellSpacing, kGridTopRow - row * kCellSpacing};
}

Button& CloseButton(Scene& scene, Dialog& dialog, const std::string& name, Vector2 at,
                    const std::string& label) {
  Button& button =
      MakeButton(scene, &dialog.gameObject(), name, at, {240, 90}, label, "button_green", 40);
  Ref<Dialog> target(dialog);
  button.AddListener([target] {
    if (target) target->Hide();
  });
  return button;
}

void BuildUnlockDialog(Scene& scene, GameController& board) {
  Dialog& dialog = MakeDialog(scene, "NewUnlockedDialog", {560, 720});
  GameObject* d = &dialog.gameObject();
  MakeText(scene, d, "NewUnlockedTitle", {0, -280}, {500, 70}, Tr("NEW TURRET!"), 50,
           {1, 0.85f, 0.3f, 1});
  Image& picture = MakeImage(scene, d, "NewUnlockedItemImage", {0, -100}, {240, 240}, "");
  Text& damage = MakeText(scene, d, "NewUnlockedItemDamage", {0, 60}, {500, 56},
                          Format(Tr("DAMAGE: {0}"), 0), 38);
  MakeText(scene, d, "NextItemLabel", {-80, 170}, {160, 50}, Tr("NEXT"), 32,
           {0.8f, 0.8f, 0.85f, 1});
  Image& next = MakeImage(scene, d, "NextItemImage", {60, 170}, {110, 110}, "");
  CloseButton(scene, dialog, "NewUnlockedCloseButton", {0, 295}, Tr("OK"));
  dialog.cancelControl = ControlIn(scene, *d, "NewUnlockedDialog", "NewUnlockedCloseButton");
  board.NewUnlockedDialog = dialog;
  board.NewUnlockedItemImage = picture;
  board.NewUnlockedItemDamage = damage;
  board.NextItemImage = next;
}

// Returns the star the level-up burst comes out of.
Image& BuildLevelDialog(Scene& scene, LevelManager& levels) {
  Dialog& dialog = MakeDialog(scene, "NewLevelDialog", {520, 580});
  GameObject* d = &dialog.gameObject();
  MakeText(scene, d, "NewLevelTitle", {0, -210}, {460, 70}, Tr("LEVEL UP!"), 50,
           {1, 0.85f, 0.3f, 1});
  Image& star = MakeImage(scene, d, "NewLevelStar", {0, -80}, {170, 170}, "xp");
  Text& level = MakeText(scene, d, "NewLevelDialogText", {0, -80}, {170, 110}, "2", 72);
  MakeImage(scene, d, "NewLevelPrizeIcon", {-90, 70}, {70, 70}, "coin");
  Text& prize = MakeText(scene, d, "NewLevelPrizeText", {40, 70}, {220, 70}, "0", 50);
  CloseButton(scene, dialog, "LevelUpCloseButton", {0, 200}, Tr("OK"));
  dialog.cancelControl = ControlIn(scene, *d, "NewLevelDialog", "LevelUpCloseButton");
  levels.NewLevelDialog = dialog;
  levels.NewLevelDialogText = level;
  levels.NewLevelPrizeText = prize;
  return star;
}

BoardEffects& BuildEffects(Scene& scene, Image& levelStar, GameController& board) {
  Engine& engine = scene.engine();
  GameObject& o = scene.CreateObject("BoardEffects");
  BoardEffects& effects = o.AddComponent<BoardEffects>();
  effects.audioSource = o.AddComponent<AudioSource>();
  effects.MergeClip = engine.wiring.Require<AudioClip>(o.name, "Sounds/Merge");
  effects.BoxOpenClip = engine.wiring.Require<AudioClip>(o.name, "Sounds/BoxOpen");
  effects.LevelUpClip = engine.wiring.Require<AudioClip>(o.name, "Sounds/LevelUp");
  effects.ClickClip = engine.wiring.Require<AudioClip>(o.name, "Sounds/Click");
  effects.sparkSprite = engine.sprites.Get("sparkle", {0.3f, 0.3f});
  effects.flashSprite = engine.sprites.Get("merge_flash", {1, 1});
  effects.levelUpBurstFrom = &levelStar.gameObject();
  if (board.NewUnlockedItemImage)
    effects.unlockBurstFrom = &board.NewUnlockedItemImage->gameObject();
  effects.mergeBurst = MergeBurst();
  effects.boxBurst = BoxBurst();
  effects.landingPuff = LandingPuff();
  effects.levelUpBurst = DialogBurst();
  effects.unlockBurst = DialogBurst();
  return effects;
}

FirstRunGuide& BuildGuide(Scene& scene, GameController& board, Button& buy) {
  GameObject& root = MakeUiObject(scene, nullptr, "GuideCanvas", {0, 0}, {0, 0});
  Image& plate = MakeImage(scene, &root, "GuidePlate", kGuideLineAt, kGuidePlateSize, "",
                           Color{0.07f, 0.06f, 0.11f, 0.82f});
  plate.cornerRadius = kGuidePlateSize.y / 2;
  Text& line =
      MakeText(scene, &root, "GuideText", kGuideLineAt,
               {kGuidePlateSize.x - 36, kGuidePlateSize.y - 8}, "", 30, {1, 0.93f, 0.6f, 1});
  Image& ghost = MakeImage(scene, &root, "GuideTurret", {0, 0}, kGuideTurretSize, "");
  ghost.enabled = false;
  Image& hand = MakeImage(scene, &root, "GuideHand", {0, 0}, kGuideHandSize, "guide_hand");

  // On an object of its own: the guide hides its pictures, not itself.
  FirstRunGuide& guide = scene.CreateObject("FirstRunGuide").AddComponent<FirstRunGuide>();
  guide.board = board;
  guide.root = root;
  guide.hand = hand;
  guide.ghost = ghost;
  guide.line = line;
  guide.buyButton = &buy.gameObject();
  guide.handTip = Vector2{(kGuideHandTipInArt.x - 64) / 128 * kGuideHandSize.x,
                          (kGuideHandTipInArt.y - 64) / 128 * kGuideHandSize.y};
  guide.pointDownBelowY = kGuidePointDownBelow;
  guide.lines = {Tr("Tap BUY to get a turret"),     Tr("Drag it onto the FIRES slot"),
                 Tr("Buy another turret"),          Tr("Drop a turret on its twin to merge"),
                 Tr("Tap the gift box to open it"), Tr("Tap the shield to refill the keep")};
  return guide;
}

}  // namespace

void RegisterBoardAssets(Engine& engine) {
  auto catalogue = std::make_unique<GameResources>("GameResources");
  const Tuning::Turrets turrets = TuningOf(engine).turrets;
  for (int level = 0; level < turrets.levels; ++level) {
    Template& t = engine.resources.Add(std::make_unique<Template>(
        engine, TurretName(level),
        [turrets, level](GameObject& root) { TurretRecipe(root, turrets, level); }));
    catalogue->items.push_back(&t);
  }
  engine.resources.Add(std::move(catalogue));

  // No shapes on items or the carried copy: a press must find the slot, not what stands on it.
  engine.resources.Add(std::make_unique<Template>(
      engine, "Prefabs/Item", [](GameObject& root) { root.AddComponent<Item>(); }));
  engine.resources.Add(std::make_unique<Template>(
      engine, "Prefabs/ItemDummy", [](GameObject& root) { root.AddComponent<ItemInfo>(); }));
  engine.resources.Add(std::make_unique<Template>(
      engine, FreeRewardManager::kBoxTemplate,
      [](GameObject& root) { AddSprite(root, "reward_box", kTurretSize, 2); }));

  AddClip(engine, "Sounds/Purchase", PurchaseSound);
  for (int i = 0; i < 3; ++i)
    AddClip(engine, "Sounds/Monster" + std::to_string(i), [i] { return MonsterVoice(i); });
  AddClip(engine, "Music/Loop", MusicLoop);
  AddClip(engine, "Sounds/Merge", MergeSound);
  AddClip(engine, "Sounds/BoxOpen", BoxOpenSound);
  AddClip(engine, "Sounds/LevelUp", LevelUpFanfare);
  AddClip(engine, "Sounds/Click", ClickSound);
}

void BuildBoard(Scene& scene) {
  Engine& engine = scene.engine();
  // The board's own code loads these by name when it starts (Slot, GameController, Utils).
  engine.wiring.Require<Template>("Slot", "Prefabs/Item");
  engine.wiring.Require<Template>("GameController", "Prefabs/ItemDummy");
  engine.wiring.Require<GameResources>("GameController", "GameResources");

  GameObject& backdrop = scene.CreateObject("BoardBackground");
  backdrop.transform().localPosition = Vector3(0, (kBoardTop + kBoardBottom) / 2, 0);
  SpriteRenderer& floor = backdrop.AddComponent<SpriteRenderer>(
      engine.sprites.Get("board_bg", {kBoardTop - kBoardBottom + 1, kBoardTop - kBoardBottom}));
  floor.sortingLayerName = "Background";

  // Built first among the board's components: its start step restores the board before the
  // coins and levels start.
  GameObject& controllerObject = scene.CreateObject("GameController");
  controllerObject.transform().localPosition = Vector3(kControllerAt.x, kControllerAt.y, 0);
  GameController& board = controllerObject.AddComponent<GameController>();
  const Tuning& tuning = TuningOf(engine);
  board.startingCost = tuning.prices.startingCost;
  board.incrementPercentage = tuning.prices.incrementPercentage;

  int gridCell = 0;
  for (int i = 0; i < 10; ++i) {
    const bool use = i == kUseSlotIndex;
    const Vector2 at = use ? kUseSlotAt : GridCell(gridCell++);
    board.slots.push_back(
        MakeSlot(scene, use ? Slot::kUseSlotName : "Slot" + std::to_string(i), at, use));
  }

  GameObject& bin = scene.CreateObject(GameController::kBinName);
  bin.transform().localPosition = Vector3(kDestroyAt.x, kDestroyAt.y, 0);
  AddSprite(bin, "trash", {kCellSize * 0.85f, kCellSize * 0.85f}, 0);
  Collider2D& binShape = PutOnLayer(bin.AddComponent<Collider2D>(), CollisionLayer::Board);
  binShape.shape = Collider2D::Shape::Box;
  binShape.size = {kCellSize * 0.85f, kCellSize * 0.85f};

  // Coins (the coin manager must start before the level manager: a level check can pay).
  CurrencyManager& coins = scene.CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
  coins.startingBalance = tuning.prices.startingBalance;
  GameObject& xpObject = scene.CreateObject("XPTable");
  XPTable& table = xpObject.AddComponent<XPTable>();
  table.tables.push_back({LevelManager::kTableName, XpTotals(tuning.xp)});
  LevelManager& levels = scene.CreateObject("LevelManager").AddComponent<LevelManager>();
  levels.XPComponent = table;

  // The strip at the top of the board half: coins on the left, level and XP on the right.
  MakeImage(scene, nullptr, "CoinIcon", {36, kStripY}, {44, 44}, "coin");
  Text& coinText = MakeText(scene, nullptr, "CoinText", {150, kStripY}, {170, 48}, "0", 34);
  coinText.alignment = TextAlign::Left;
  coins.currentBalanceText = coinText;
  MakeImage(scene, nullptr, "LevelIcon", {440, kStripY}, {56, 56}, "xp");
  Text& levelText = MakeText(scene, nullptr, "LevelText", {440, kStripY + 2}, {80, 40}, "1", 22);
  Slider& xpBar = MakeSlider(scene, nullptr, "XPBar", {565, kStripY}, {170, 20}, 0, 100, 0, false);
  xpBar.interactable = false;  // a bar to look at, not a control
  levels.LevelText = levelText;
  levels.XPSlider = xpBar;

  // The buy control, with its price under the caption.
  Button& buy =
      MakeButton(scene, nullptr, "BuyButton", kBuyButtonAt, {160, 104}, "", "button_gold");
  MakeText(scene, &buy.gameObject(), "BuyButtonLabel", {0, -22}, {160 - 2 * kButtonLabelInset, 40},
           Tr("BUY"), 32);
  MakeImage(scene, &buy.gameObject(), "BuyPriceIcon", {-42, 16}, {30, 30}, "coin");
  Text& price = MakeText(scene, &buy.gameObject(), "BuyPriceText", {14, 16}, {110, 36}, "100", 28);
  board.currentCostText = price;
  Ref<GameController> buyer(board);
  buy.AddListener([buyer] {
    if (buyer) buyer->PlaceRandomItem();
  });

  BuildUnlockDialog(scene, board);
  Image& levelStar = BuildLevelDialog(scene, levels);

  // The feel: the looks of what the board's state is and of what just happened on it.
  BoardLooks& looks = scene.CreateObject("BoardLooks").AddComponent<BoardLooks>();
  looks.board = board;
  looks.buyImage = buy.gameObject().GetComponent<Image>();
  looks.buyPriceText = price;
  BoardEffects& effects = BuildEffects(scene, levelStar, board);
  Ref<BoardEffects> feel(effects);
  board.listeners.push_back([feel](BoardEvent event, Slot& slot) {
    if (feel) feel->OnBoardEvent(event, slot);
  });
  levels.onLevelUp.push_back([feel](int) {
    if (feel) feel->OnLevelUp();
  });

  // The board played with keys: the focus outline is its cursor over the slots and the bin.
  KeyboardBoardCursor& cursor =
      scene.CreateObject("KeyboardBoardCursor").AddComponent<KeyboardBoardCursor>();
  cursor.board = board;
  cursor.bin = bin;

  // Last of the board: the guide looks at a board, coins and levels that have started.
  FirstRunGuide& guide = BuildGuide(scene, board, buy);
  Ref<FirstRunGuide> guideRef(guide);
  board.listeners.push_back([guideRef](BoardEvent event, Slot& slot) {
    if (guideRef) guideRef->OnBoardEvent(event, slot);
  });
}

}  // namespace mf::content
