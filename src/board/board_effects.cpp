/*
 * Turns board events, level-ups and clicks into bounces, spark bursts, a flash and sounds. The
 * event handlers pick keys, looks and clips, then start routines that run side by side over the
 * following frames. These count unscaled time, so a slowed or stopped game clock doesn't hold them
 * up. They reach objects through Refs and test them again after a wait, since an item may be
 * removed while its effect runs. World sparks are hidden and reused through idleSparks_, while
 * canvas sparks are made for one burst and destroyed. Reduced motion swaps the bounce keys and
 * drops the flash; bursts still play.
 */
#include "board/board_effects.hpp"

#include <algorithm>
#include <cmath>

#include "board/item.hpp"
#include "board/slot.hpp"
#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/image.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "shell/comfort.hpp"
#include "shell/sfx_manager.hpp"

namespace mf {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kMergeVolume = 0.8f, kBoxVolume = 0.8f, kLevelUpVolume = 0.9f, kClickVolume = 0.5f;
constexpr float kFlashSeconds = 0.28f;
constexpr int kEffectsOrder = 10;  // over the board's items, under the carried copy

// Smooth step from 0 to 1 with no speed at either end: 0.25 gives 0.0625 × 2.5, about 0.16, and
// 0.5 gives 0.5. Callers keep t within 0 to 1.
float Ease(float t) {
  return t * t * (3 - 2 * t);
}

// The factor of `keys` at `seconds`; the last key's once past it.
float ScaleAt(std::span<const BoardEffects::ScaleKey> keys, float seconds) {
  // Finds the first key still ahead and blends from the one before it, so keys must be in rising
  // time order. A time before the first key is clamped to that key's scale, and no keys at all
  // means no change of size.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (seconds < keys[i].seconds) {
      const auto& a = keys[i - 1];
      const auto& b = keys[i];
      const float t = (seconds - a.seconds) / std::max(1e-6f, b.seconds - a.seconds);
      return a.scale + (b.scale - a.scale) * Ease(std::clamp(t, 0.0f, 1.0f));
    }
  }
  return keys.empty() ? 1.0f : keys.back().scale;
}

}  // namespace

// The resting sizes are read before any bounce touches them. Read in mid-bounce, a swollen size
// would be taken for the resting one and kept.
void BoardEffects::Start() {
  if (levelUpBurstFrom) levelUpRest_ = levelUpBurstFrom->transform().localScale;
  if (unlockBurstFrom) unlockRest_ = unlockBurstFrom->transform().localScale;
}

// --- what happened ---

void BoardEffects::OnBoardEvent(BoardEvent event, Slot& slot) {
  const Vector3 at = slot.transform().position();
  // A box opened by a press is carried off at once: its turret is already on its way out.
  GameObject* item = nullptr;
  if (slot.currentItem && !slot.currentItem->gameObject().removalPending())
    item = &slot.currentItem->gameObject();
  switch (event) {
    case BoardEvent::Merged:
      if (item) Bounce(*item, kPop, Vector3::one());
      StartRoutine(Flashing(at));
      Burst(at, mergeBurst);
      if (unlockBurstFrom && unlockBurstFrom->activeInHierarchy()) {
        // This object may be laid out at a scale other than one, so it returns to its noted size.
        // Its sparks become its children, which makes zero its own origin.
        Bounce(*unlockBurstFrom, kPop, unlockRest_);
        Burst(Vector3::zero(), unlockBurst, unlockBurstFrom.get());
      }
      Play(MergeClip, kMergeVolume);
      break;
    case BoardEvent::Purchased:
      if (item) Bounce(*item, kDrop, Vector3::one());
      Burst(at, landingPuff);
      break;
    case BoardEvent::BoxOpened:
      if (item) Bounce(*item, kPop, Vector3::one());
      Burst(at, boxBurst);
      Play(BoxOpenClip, kBoxVolume);
      break;
  }
}

void BoardEffects::OnLevelUp() {
  if (levelUpBurstFrom) {
    Bounce(*levelUpBurstFrom, kPop, levelUpRest_);
    Burst(Vector3::zero(), levelUpBurst, levelUpBurstFrom.get());
  }
  Play(LevelUpClip, kLevelUpVolume);
}

void BoardEffects::PlayClick() {
  Play(ClickClip, kClickVolume);
}

void BoardEffects::Play(const AudioClip* clip, float volume) {
  // Read now, not at start: the switch counts from the very next sound.
  if (!SFXManager::EffectsOn(engine())) return;
  if (clip && audioSource) audioSource->PlayOneShot(*clip, volume);
}

// --- bounces ---

void BoardEffects::Bounce(GameObject& object, std::span<const ScaleKey> keys, Vector3 rest) {
  // The key set is recognised by its array's address, not its contents: a copy of kDrop passed in
  // would get kGentlePop.
  if (Comfort::ReducedMotion(engine()))
    keys = keys.data() == kDrop ? std::span<const ScaleKey>(kGentleDrop) : kGentlePop;
  StartRoutine(Bouncing(Ref<GameObject>(object), keys, rest));
}

// The span only views the keys, so their array must outlive the routine. Overlapping bounces on
// one object each write its scale, and as each ends on the same rest, the last to finish leaves it
// right.
Routine BoardEffects::Bouncing(Ref<GameObject> object, std::span<const ScaleKey> keys,
                               Vector3 rest) {
  const float length = keys.empty() ? 0.0f : keys.back().seconds;
  for (float t = 0; t < length; t += engine().time.unscaledDeltaTime) {
    if (!object) co_return;
    object->transform().localScale = rest * ScaleAt(keys, t);
    co_await NextFrame();
  }
  // The loop stops short of the last key's time, and a long frame can jump well past it, so the
  // exact rest is written here.
  if (object) object->transform().localScale = rest;
}

// --- sparks and the flash ---

void BoardEffects::Burst(Vector3 at, const BurstLook& look, GameObject* canvasParent) {
  if (!sparkSprite || look.count <= 0) return;
  StartRoutine(Bursting(at, look, Ref<GameObject>(canvasParent)));
}

// The look is taken by value because the routine goes on after its caller's reference may have
// ended.
Routine BoardEffects::Bursting(Vector3 at, BurstLook look, Ref<GameObject> canvasParent) {
  if (look.delay > 0) co_await RealSeconds(look.delay);
  // Settled once for the whole burst: the start scale, the kind of spark and the picture casts
  // below must all agree on it.
  const bool onCanvas = canvasParent.alive();
  // On the canvas the rect has the size; in the world the scale makes the sprite that wide.
  const Vector3 startScale =
      onCanvas ? Vector3::one()
               : Vector3::one() * (look.size / std::max(1e-3f, sparkSprite->worldSize.x));
  std::vector<Spark> sparks;
  sparks.reserve(static_cast<std::size_t>(look.count));
  for (int i = 0; i < look.count; ++i) {
    // Evenly round the circle, each a little off, so a small burst still reads as round.
    const float angle =
        (static_cast<float>(i) + looks_.Range(-0.35f, 0.35f)) * 2 * kPi / look.count;
    const float speed = looks_.Range(look.speedMin, look.speedMax);
    const Color color = look.colors.empty()
                            ? Color::white()
                            : look.colors[static_cast<std::size_t>(i) % look.colors.size()];
    Spark spark = onCanvas ? CanvasSpark(*canvasParent, look.size) : WorldSpark();
    Transform& tr = spark.object->transform();
    tr.localPosition = at;
    tr.localRotation = looks_.Range(0.0f, 90.0f);
    tr.localScale = startScale;
    if (spark.sprite) spark.sprite->color = color;
    if (spark.image) spark.image->color = color;
    spark.velocity = Vector2{std::cos(angle), std::sin(angle)} * speed;
    spark.spin = looks_.Range(-360.0f, 360.0f);
    spark.color = color;
    sparks.push_back(std::move(spark));
  }

  for (float t = 0; t < look.seconds;) {
    co_await NextFrame();
    const float dt = engine().time.unscaledDeltaTime;
    t += dt;
    const float life = std::clamp(t / look.seconds, 0.0f, 1.0f);
    // Drag takes a share of the speed each frame. The floor matters on a long frame: drag 3 over
    // 0.5 s would give -0.5 and throw the sparks backwards, where 0 just stops them.
    const float keep = std::max(0.0f, 1 - look.drag * dt);
    const Vector3 scale = startScale * (1 - 0.5f * life);
    // Fades slowly at first: alpha is still 0.75 at half life and reaches 0 at the end, when the
    // spark is half its starting size.
    const float fade = 1 - life * life;
    for (Spark& s : sparks) {
      // A spark's picture lives and dies with its object: one test of the picture covers both.
      Component* picture = onCanvas ? static_cast<Component*>(s.image.get()) : s.sprite.get();
      if (!picture) continue;
      Transform& tr = picture->transform();
      s.velocity = s.velocity * keep + Vector2{0, look.gravity * dt};
      tr.localPosition += Vector3(s.velocity.x * dt, s.velocity.y * dt, 0);
      tr.localRotation += s.spin * dt;
      tr.localScale = scale;
      Color c = s.color;
      c.a *= fade;
      if (onCanvas) {
        static_cast<Image*>(picture)->color = c;
      } else {
        static_cast<SpriteRenderer*>(picture)->color = c;
      }
    }
  }
  for (Spark& s : sparks) {
    if (!s.object) continue;
    if (s.sprite) {
      // A world spark waits, hidden, for the next burst.
      s.object->SetActive(false);
      // Kept with its last look; Bursting sets position, rotation, scale and colour afresh on
      // reuse.
      idleSparks_.push_back({s.object, s.sprite});
    } else {
      scene().Destroy(*s.object);
    }
  }
}

BoardEffects::Spark BoardEffects::WorldSpark() {
  // Dead entries are dropped as they are met, and a new spark is made only once the list runs out.
  while (!idleSparks_.empty()) {
    IdleSpark idle = std::move(idleSparks_.back());
    idleSparks_.pop_back();
    if (!idle.object || !idle.sprite) continue;  // gone with something else meanwhile
    idle.object->SetActive(true);
    return {idle.object, {}, 0, {}, idle.sprite, {}};
  }
  GameObject& o = scene().CreateObject("Spark");
  auto& sprite = o.AddComponent<SpriteRenderer>(sparkSprite);
  sprite.sortingLayerName = "Effects";
  sprite.sortingOrder = kEffectsOrder;
  return {Ref<GameObject>(o), {}, 0, {}, Ref<SpriteRenderer>(sprite), {}};
}

BoardEffects::Spark BoardEffects::CanvasSpark(GameObject& canvasParent, float size) {
  GameObject& o = scene().CreateObject("Spark", &canvasParent);
  o.layer = "UI";
  o.AddComponent<RectTransform>(Vector2{size, size});
  auto& image = o.AddComponent<Image>(sparkSprite);
  return {Ref<GameObject>(o), {}, 0, {}, {}, Ref<Image>(image)};
}

Routine BoardEffects::Flashing(Vector3 at) {
  if (!flashSprite || Comfort::ReducedMotion(engine())) co_return;
  GameObject& o = scene().CreateObject("MergeFlash");
  o.transform().localPosition = at;
  auto& picture = o.AddComponent<SpriteRenderer>(flashSprite);
  picture.sortingLayerName = "Effects";
  picture.sortingOrder = kEffectsOrder - 1;
  // Held as a Ref because the plain reference can't tell, after a wait, whether the object still
  // exists.
  Ref<GameObject> flash(o);
  const float full = flashSize / std::max(1e-3f, flashSprite->worldSize.x);
  for (float t = 0; t < kFlashSeconds; t += engine().time.unscaledDeltaTime) {
    if (!flash) co_return;
    // Halfway, at 0.14 s, the flash has 0.725 of its full width and half its alpha.
    const float life = t / kFlashSeconds;
    flash->transform().localScale = Vector3::one() * (full * (0.45f + 0.55f * Ease(life)));
    Color c = flashColor;
    c.a *= 1 - life;
    flash->GetComponent<SpriteRenderer>()->color = c;
    co_await NextFrame();
  }
  if (flash) scene().Destroy(*flash);
}

}  // namespace mf
