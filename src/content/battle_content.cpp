// The battle's templates and sounds: the three enemies, the three kings, the shots, the effects
// and the floating damage number. Their numbers come from the Tuning in force.
//
// Conventions the battle code relies on:
//  - enemies and kings are tagged battle_tags::kEnemy and live on "IgnoreRaycast" (taps reach
//    the board); a king carries a King component and no Enemy one;
//  - shots carry a trigger shape; a shot that may be shot down is tagged kHittableShot and is
//    hittable;
//  - sprites of enemies and kings are front-facing and never rotated; shots point up.
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_tags.hpp"
#include "battle/enemy.hpp"
#include "battle/king.hpp"
#include "battle/projectile.hpp"
#include "content/collision_layers.hpp"
#include "content/game_content.hpp"
#include "content/scene_parts.hpp"
#include "content/synth.hpp"
#include "platform/audio.hpp"
#include "platform/catalogue.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/image.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/template.hpp"
#include "platform/text.hpp"

namespace mf::content {

namespace {

constexpr const char* kBattleLayer = "IgnoreRaycast";

// What sets each kind apart in code: its pictures and its shot. Its numbers come from the
// Tuning in force (each life gets the wave's bonus on top, so the base values are small).
struct EnemyRecipe {
  EnemyType type;
  std::vector<const char*> skins;
  const char* shot;  // template name, or nullptr for a knight
};

const EnemyRecipe kKnight{EnemyType::Knight, {"knight_0", "knight_1", "knight_2"}, nullptr};
const EnemyRecipe kArcher{EnemyType::Archer, {"archer_0", "archer_1", "archer_2"}, "Prefabs/Arrow"};
const EnemyRecipe kMage{EnemyType::Mage, {"mage_0", "mage_1", "mage_2"}, "Prefabs/MageShot"};

struct KingRecipe {
  EnemyType type;
  const char* sprite;
};

const KingRecipe kKingKnight{EnemyType::Knight, "king_knight"};
const KingRecipe kKingArcher{EnemyType::Archer, "king_archer"};
const KingRecipe kKingMage{EnemyType::Mage, "king_mage"};
// Twice a knight's height: the boss reads as the boss at a glance. The whole object is scaled,
// so its shape (0.36 × 2 = 0.72 units, about its body), bar and muzzles grow with it.
constexpr float kKingScale = 2.0f;

struct ShotRecipe {
  const char* name;
  const char* sprite;
  float size;  // world units
  bool playerOwned;
  bool hittable;
  bool followPlayer;
  bool weaves = false;
};

// The trigger radii (Tuning::Shots) are the shots' bright cores, well inside their pictures: a
// crowd of shots then rarely touches itself, which keeps the physics' pair count down.
const ShotRecipe kBullet{"Prefabs/Bullet", "bullet", 0.45f, true, false, false};
const ShotRecipe kArrow{"Prefabs/Arrow", "arrow", 0.55f, false, false, false};
const ShotRecipe kMageShot{"Prefabs/MageShot", "mage_shot", 0.5f, false, true, true};
const ShotRecipe kOrb{"Prefabs/Orb", "orb", 0.5f, false, true, true, true};
const ShotRecipe kKingShot{"Prefabs/KingShot", "king_shot", 0.7f, false, false, false};

Template& AddTemplate(Engine& engine, const std::string& name, Template::Recipe recipe) {
  return engine.resources.Add(std::make_unique<Template>(engine, name, std::move(recipe)));
}

// A world-space bar over a unit: a horizontally filled front on a dark back that reaches
// 0.025 past it all round, 2 whole pixels of the canvas (80 a unit: fractions would be cut
// unevenly), so a red bar stays outlined on the green grass for players who cannot tell the
// two apart. The outline's top sits where the bar's did without it, so a unit and its bar
// still enter wholly below the HUD.
Image& AddHealthBar(GameObject& root, float y, float width) {
  constexpr float kOutline = 0.025f;
  Scene& scene = root.scene();
  GameObject& bar = scene.CreateObject("HealthBar", &root);
  bar.layer = kBattleLayer;
  bar.transform().localPosition = {0, y - kOutline, 0};
  bar.AddComponent<RectTransform>(Vector2{width + 2 * kOutline, 0.1f + 2 * kOutline}).worldSpace =
      true;
  bar.AddComponent<Image>().color = Color{0.06f, 0.05f, 0.08f, 1};
  GameObject& fill = scene.CreateObject("HealthBarFill", &bar);
  fill.layer = kBattleLayer;
  fill.AddComponent<RectTransform>(Vector2{width, 0.1f}).worldSpace = true;
  Image& image = fill.AddComponent<Image>();
  image.color = Color{0.85f, 0.15f, 0.15f, 1};
  image.fillMethod = FillMethod::Horizontal;
  return image;
}

void FillEffect(GameObject& root, const char* sprite, float size) {
  root.layer = kBattleLayer;
  auto& look =
      root.AddComponent<SpriteRenderer>(root.scene().engine().sprites.Get(sprite, {size, size}));
  look.sortingLayerName = "Effects";
}

void FillShot(GameObject& root, const ShotRecipe& r, const Tuning::Shot& numbers,
              Template* shotDownEffect) {
  Engine& engine = root.scene().engine();
  root.layer = kBattleLayer;
  if (r.hittable) root.tag = battle_tags::kHittableShot;
  // The body comes first: a removed object's components go in the order they were added, and
  // a body that goes after others looks for its shapes among components already gone.
  auto& body = root.AddComponent<Rigidbody2D>();
  auto& look = root.AddComponent<SpriteRenderer>(engine.sprites.Get(r.sprite, {r.size, r.size}));
  look.sortingLayerName = "Projectiles";
  auto& shape = root.AddComponent<Collider2D>();
  shape.radius = numbers.radius;
  shape.isTrigger = true;
  PutOnLayer(shape, r.playerOwned ? CollisionLayer::PlayerShot
                    : r.hittable  ? CollisionLayer::HittableFoeShot
                                  : CollisionLayer::FoeShot);
  auto& shot = root.AddComponent<Projectile>();
  shot.playerOwned = r.playerOwned;
  shot.hittable = r.hittable;
  shot.followPlayer = r.followPlayer;
  shot.weaves = r.weaves;
  // A homing shot's speed is set by whoever fires it (the mage, the mage king).
  shot.followSpeed = 0;
  shot.rig = &body;
  shot.projectileDeathParticle = shotDownEffect;
}

void FillEnemy(GameObject& root, const EnemyRecipe& r, const Tuning::Enemy& n, Template* shot,
               Template* death) {
  Scene& scene = root.scene();
  Engine& engine = scene.engine();
  root.tag = battle_tags::kEnemy;
  root.layer = kBattleLayer;
  // First, as for the shots; the enemy walks by setting its position.
  auto& body = root.AddComponent<Rigidbody2D>();
  body.isKinematic = true;
  PutOnLayer(root.AddComponent<Collider2D>(), CollisionLayer::Foe).radius = 0.32f;
  Enemy& enemy = root.AddComponent<Enemy>();
  enemy.type = r.type;
  static_cast<EnemyNumbers&>(enemy) = n;
  enemy.rig = &body;
  enemy.projectilePrefab = shot;
  enemy.deathParticleEffect = death;
  for (std::size_t k = 0; k < r.skins.size(); ++k) {
    GameObject& skin = scene.CreateObject("Skin" + std::to_string(k), &root);
    skin.layer = kBattleLayer;
    auto& look = skin.AddComponent<SpriteRenderer>(engine.sprites.Get(r.skins[k], {1, 1}));
    look.sortingLayerName = "Units";
    skin.SetActive(false);
    enemy.MonsterSkin.push_back(&skin);
    if (k == 0) enemy.sr = &look;
  }
  enemy.HealthBarFill = &AddHealthBar(root, 0.62f, 0.8f);
}

void FillKing(GameObject& root, const KingRecipe& r, const Tuning::King& n, const char* title,
              Template* shot1, Template* shot2, Template* death) {
  Scene& scene = root.scene();
  Engine& engine = scene.engine();
  root.tag = battle_tags::kEnemy;
  root.layer = kBattleLayer;
  root.transform().localScale = {kKingScale, kKingScale, 1};
  auto& body = root.AddComponent<Rigidbody2D>();  // first, as for the shots
  body.isKinematic = true;
  auto& look = root.AddComponent<SpriteRenderer>(engine.sprites.Get(r.sprite, {1, 1}));
  look.sortingLayerName = "Units";
  PutOnLayer(root.AddComponent<Collider2D>(), CollisionLayer::Foe).radius = 0.36f;
  King& king = root.AddComponent<King>();
  king.type = r.type;
  king.title = Tr(title);
  static_cast<KingNumbers&>(king) = n;
  king.rig = &body;
  king.sr = &look;
  king.projectile1Prefab = shot1;
  king.projectile2Prefab = shot2;
  king.deathParticleEffect = death;
  GameObject& muzzle1 = scene.CreateObject("Muzzle1", &root);
  muzzle1.transform().localPosition = {0.3f, 0.3f, 0};
  GameObject& muzzle2 = scene.CreateObject("Muzzle2", &root);
  muzzle2.transform().localPosition = {-0.3f, 0.3f, 0};
  king.muzzle1 = &muzzle1;
  king.muzzle2 = &muzzle2;
  king.HealthBarFill = &AddHealthBar(root, 0.6f, 0.8f);
}

void FillFadeMessage(GameObject& root) {
  root.layer = "UI";
  root.AddComponent<RectTransform>(Vector2{160, 50});
  Text& text = root.AddComponent<Text>("", 34);
  text.color = Color{1.0f, 0.92f, 0.4f, 1};
}

// The coin a killing blow throws to the coin label.
void FillFlyingCoin(GameObject& root) {
  root.layer = "UI";
  root.AddComponent<RectTransform>(Vector2{40, 40});
  root.AddComponent<Image>(root.scene().engine().sprites.Get("coin"));
}

// Softened, and synthesised when first played, once per process.
void AddClip(Engine& engine, const std::string& name, synth::Recipe recipe) {
  auto softened = [recipe = std::move(recipe)] { return synth::Soften(recipe()); };
  engine.resources.Add(
      std::make_unique<AudioClip>(name, synth::kSampleRate, synth::Cached(name, softened)));
}

// A wave cleared: a bright major arpeggio up to the octave (C, E, G, C), ringing out on the
// last note with a softer octave over it.
std::vector<float> WaveClearedJingle() {
  using synth::Note;
  using synth::Wave;
  std::vector<float> up;
  for (float hz : {523.25f, 659.25f, 783.99f}) {
    up = synth::Then(std::move(up), Note(Wave::Square, hz, hz, 0.085f, 0.28f, 2));
  }
  std::vector<float> last = synth::Mix(Note(Wave::Triangle, 1046.5f, 1046.5f, 0.42f, 0.5f, 3),
                                       Note(Wave::Sine, 2093.0f, 2093.0f, 0.3f, 0.16f, 4), 0.02f);
  return synth::Then(std::move(up), last);
}

// The keep has fallen: a slow fall down a minor triad (G, E flat, C) that sags at the end, over
// a low drone sliding down.
std::vector<float> DefeatJingle() {
  using synth::Note;
  using synth::Wave;
  std::vector<float> fall = synth::Then(Note(Wave::Triangle, 392.0f, 385.0f, 0.24f, 0.5f, 1.5f),
                                        Note(Wave::Triangle, 311.13f, 305.0f, 0.24f, 0.5f, 1.5f));
  fall = synth::Then(std::move(fall), Note(Wave::Triangle, 261.63f, 233.0f, 0.7f, 0.55f, 2.5f));
  return synth::Mix(std::move(fall), Note(Wave::Saw, 130.8f, 98.0f, 1.1f, 0.14f, 2), 0.05f);
}

// A boss is coming: two low horn blasts a fourth apart over a drum roll of noise, the second
// held and swelling into a growl.
std::vector<float> BossWarningHorn() {
  using synth::Note;
  using synth::Wave;
  std::vector<float> horn =
      synth::Then(Note(Wave::Saw, 146.8f, 146.8f, 0.32f, 0.42f, 1.2f), synth::Rest(0.08f));
  horn = synth::Then(std::move(horn), Note(Wave::Saw, 110.0f, 104.0f, 0.8f, 0.5f, 1.0f));
  std::vector<float> roll;
  for (int k = 0; k < 8; ++k) {
    roll =
        synth::Then(std::move(roll), Note(Wave::Noise, 0, 0, 0.07f, 0.12f + 0.02f * k, 5, 17 + k));
  }
  horn = synth::Mix(std::move(horn), roll, 0.1f);
  return synth::Mix(std::move(horn), Note(Wave::Square, 55.0f, 52.0f, 0.9f, 0.16f, 1.5f), 0.4f);
}

void RegisterBattleSounds(Engine& engine) {
  using synth::Note;
  using synth::Wave;
  // Three turret voices: a pop, a thump and a zap.
  AddClip(engine, "Sounds/Shot0", [] { return Note(Wave::Square, 900, 380, 0.08f, 0.35f, 4); });
  AddClip(engine, "Sounds/Shot1", [] {
    return synth::Mix(Note(Wave::Noise, 0, 0, 0.07f, 0.3f, 5, 7),
                      Note(Wave::Sine, 240, 110, 0.1f, 0.5f, 3));
  });
  AddClip(engine, "Sounds/Shot2", [] { return Note(Wave::Saw, 1400, 500, 0.09f, 0.3f, 4); });
  // The keep being hit: a dull knock and a crunch.
  AddClip(engine, "Sounds/Hit0", [] {
    return synth::Mix(Note(Wave::Sine, 160, 70, 0.18f, 0.6f, 3),
                      Note(Wave::Noise, 0, 0, 0.06f, 0.25f, 6, 3));
  });
  AddClip(engine, "Sounds/Hit1", [] { return Note(Wave::Noise, 0, 0, 0.14f, 0.4f, 4, 11); });
  AddClip(engine, "Sounds/WaveCleared", WaveClearedJingle);
  AddClip(engine, "Sounds/Defeat", DefeatJingle);
  AddClip(engine, "Sounds/BossWarning", BossWarningHorn);
}

}  // namespace

void RegisterBattleAssets(Engine& engine) {
  RegisterBattleSounds(engine);

  Template& death = AddTemplate(engine, "Prefabs/DeathEffect",
                                [](GameObject& root) { FillEffect(root, "effect_death", 1.1f); });
  Template& spark = AddTemplate(engine, "Prefabs/SparkEffect",
                                [](GameObject& root) { FillEffect(root, "effect_spark", 0.7f); });
  // The shield panel's pulse over the keep at each upgrade: a pale blue shield, half seen.
  AddTemplate(engine, "Prefabs/ShieldBurst", [](GameObject& root) {
    FillEffect(root, "shield", 1.6f);
    root.GetComponent<SpriteRenderer>()->color = Color{0.7f, 0.92f, 1.0f, 0.8f};
  });

  const Tuning& tuning = TuningOf(engine);
  Template* sparkPtr = &spark;
  const Tuning::Shot bullet = tuning.shots.bullet;
  AddTemplate(engine, kBullet.name, [sparkPtr, bullet](GameObject& root) {
    FillShot(root, kBullet, bullet, sparkPtr);
    root.AddComponent<TrailRenderer>();
  });
  for (const auto& shot :
       {std::pair{&kArrow, tuning.shots.arrow}, std::pair{&kMageShot, tuning.shots.mageShot},
        std::pair{&kOrb, tuning.shots.orb}, std::pair{&kKingShot, tuning.shots.kingShot}}) {
    // Named copies, not a structured binding: older clang cannot capture one.
    const auto r = shot.first;
    const auto numbers = shot.second;
    AddTemplate(engine, r->name, [r, numbers, sparkPtr](GameObject& root) {
      FillShot(root, *r, numbers, sparkPtr);
    });
  }

  Template* deathPtr = &death;
  auto shotNamed = [&engine](const char* referrer, const char* name) -> Template* {
    return name ? engine.wiring.Require<Template>(referrer, name) : nullptr;
  };
  struct EnemyEntry {
    const char* name;
    const EnemyRecipe* recipe;
    Tuning::Enemy numbers;
  };
  for (const EnemyEntry& e : {EnemyEntry{"Prefabs/Knight", &kKnight, tuning.enemies.knight},
                              EnemyEntry{"Prefabs/Archer", &kArcher, tuning.enemies.archer},
                              EnemyEntry{"Prefabs/Mage", &kMage, tuning.enemies.mage}}) {
    Template* shot = shotNamed(e.name, e.recipe->shot);
    AddTemplate(engine, e.name, [e, shot, deathPtr](GameObject& root) {
      FillEnemy(root, *e.recipe, e.numbers, shot, deathPtr);
    });
  }
  Template* kingShot = shotNamed("the kings", kKingShot.name);
  Template* orb = shotNamed("the kings", kOrb.name);
  struct KingEntry {
    const char* name;
    const KingRecipe* recipe;
    Tuning::King numbers;
    const char* title;  // the HUD's name for it
  };
  for (const KingEntry& k :
       {KingEntry{"Prefabs/KingKnight", &kKingKnight, tuning.kings.knight, TrMark("KNIGHT KING")},
        KingEntry{"Prefabs/KingArcher", &kKingArcher, tuning.kings.archer, TrMark("ARCHER KING")},
        KingEntry{"Prefabs/KingMage", &kKingMage, tuning.kings.mage, TrMark("MAGE KING")}}) {
    AddTemplate(engine, k.name, [k, kingShot, orb, deathPtr](GameObject& root) {
      FillKing(root, *k.recipe, k.numbers, k.title, kingShot, orb, deathPtr);
    });
  }

  AddTemplate(engine, "Prefabs/FadeMessage", FillFadeMessage);
  AddTemplate(engine, "Prefabs/FlyingCoin", FillFlyingCoin);
}

}  // namespace mf::content
