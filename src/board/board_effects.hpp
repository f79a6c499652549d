#pragma once
// BoardEffects: how the board feels. It listens to the board and the level manager and answers
// with looks and sounds only:
//  - a merge: the new turret pops (a scale bounce), a flash and a burst of sparks, a rising
//    sound; when the merge made a new level, whose dialog covers the board, the dialog's
//    picture pops and bursts instead of being hidden behind it;
//  - a purchase: the new turret drops in (starts large, lands, bounces), a puff on landing;
//  - an opened reward box: a burst of confetti and a pop;
//  - a level-up: a burst out of the level-up dialog's star, which bounces, and a fanfare;
//  - a button press: a short click (PlayClick, bound to the buttons by the scene).
// With reduced motion (shell/comfort.hpp) the merge has no flash and the pops are gentler.
//
// What the game can count on:
//  - every bounce ends at exactly the scale it rests at (an item in a slot: 1);
//  - nothing here moves, turns or hides a turret, so the battle goes the same with or without
//    the looks (a bounce only scales, and a turret aims and fires from its position);
//  - the sparks' randomness comes from a generator of their own, never from engine().random:
//    looks must not change the course of a seeded game;
//  - a world spark whose burst is over is hidden and kept for the next burst (a spark is made
//    once, not once a burst); a spark on the canvas goes with its burst;
//  - each sound reads "hasSFX" at the moment it plays and stays silent unless it reads 1.
// Looks run in real time, so a speed-up does not rush them.
#include <span>
#include <vector>

#include "board/board_event.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/random.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"

namespace mf {

class AudioClip;
class AudioSource;
class GameObject;
class Image;
class Slot;
class SpriteRenderer;
class Sprite;

class BoardEffects : public Component {
 public:
  /// One point of a bounce: the scale, as a factor of the rest scale, `seconds` after the start.
  /// Between points the scale eases in and out.
  struct ScaleKey {
    float seconds;
    float scale;
  };

  /// How a burst of sparks looks. Lengths are world units, or canvas pixels for a burst on the
  /// canvas (whose y axis points down: give such a burst a positive gravity).
  struct BurstLook {
    int count = 12;
    float speedMin = 2, speedMax = 4;  ///< a second, at the start
    float seconds = 0.6f;              ///< how long a spark lives
    float size = 0.3f;                 ///< a spark's width at the start; it shrinks to half
    float gravity = -6;                ///< pull along y, a second squared
    float drag = 2.5f;                 ///< share of the speed lost a second
    float delay = 0;                   ///< real seconds before the burst
    std::vector<Color> colors;         ///< each spark takes one, in turn (none: white)
  };

  Ref<AudioSource> audioSource;
  const AudioClip* MergeClip = nullptr;
  const AudioClip* BoxOpenClip = nullptr;
  const AudioClip* LevelUpClip = nullptr;
  const AudioClip* ClickClip = nullptr;
  /// A spark (white: each burst tints it) and the merge flash.
  const Sprite* sparkSprite = nullptr;
  const Sprite* flashSprite = nullptr;
  /// The canvas object the level-up burst comes out of (the dialog's star); it bounces too.
  Ref<GameObject> levelUpBurstFrom;
  /// The new-turret dialog's picture: a merge that shows it pops it and bursts out of it.
  Ref<GameObject> unlockBurstFrom;

  BurstLook mergeBurst, boxBurst, landingPuff, levelUpBurst, unlockBurst;
  Color flashColor{1, 0.95f, 0.7f, 0.9f};
  /// World size of the merge flash at its widest.
  float flashSize = 2.2f;

  /// The merge pop: up past the rest, a dip, a small overshoot, rest.
  static constexpr ScaleKey kPop[] = {
      {0, 1}, {0.08f, 1.35f}, {0.18f, 0.9f}, {0.28f, 1.06f}, {0.38f, 1}};
  /// The purchase drop: large as if high above the board, down past the rest, two bounces.
  static constexpr ScaleKey kDrop[] = {
      {0, 1.8f}, {0.15f, 0.8f}, {0.25f, 1.12f}, {0.34f, 0.96f}, {0.42f, 1}};
  /// The same two with reduced motion: a small swell and back, no dip or overshoot.
  static constexpr ScaleKey kGentlePop[] = {{0, 1}, {0.14f, 1.08f}, {0.38f, 1}};
  static constexpr ScaleKey kGentleDrop[] = {{0, 1.12f}, {0.42f, 1}};
  /// The seed of the looks' own generator.
  static constexpr std::uint32_t kLooksSeed = 0x5EA5C0DE;

  void Start() override;

  /// The board's listener: the looks and sound of a purchase, merge or opened box in `slot`.
  void OnBoardEvent(BoardEvent event, Slot& slot);
  /// The level manager's listener: the burst and the fanfare.
  void OnLevelUp();
  /// The button click (when sound effects are on).
  void PlayClick();

  /// Scales `object` through `keys` (factors of `rest`), then leaves it at exactly `rest`.
  /// Ends early, leaving the object as it is, if the object goes.
  void Bounce(GameObject& object, std::span<const ScaleKey> keys, Vector3 rest);
  /// A burst at `at`: a world point, or, with `canvasParent`, a point in that canvas object.
  void Burst(Vector3 at, const BurstLook& look, GameObject* canvasParent = nullptr);

 private:
  // One spark of a burst in flight; its picture is one of the two, kept so a frame need not
  // look it up.
  struct Spark {
    Ref<GameObject> object;
    Vector2 velocity;
    float spin = 0;
    Color color;
    Ref<SpriteRenderer> sprite;
    Ref<Image> image;
  };
  // A world spark between bursts: hidden, with its picture.
  struct IdleSpark {
    Ref<GameObject> object;
    Ref<SpriteRenderer> sprite;
  };

  /// A world spark shown again, or a new one (white, on the effects layer).
  Spark WorldSpark();
  /// A new spark `size` canvas pixels wide in `canvasParent`.
  Spark CanvasSpark(GameObject& canvasParent, float size);
  Routine Bouncing(Ref<GameObject> object, std::span<const ScaleKey> keys, Vector3 rest);
  Routine Bursting(Vector3 at, BurstLook look, Ref<GameObject> canvasParent);
  Routine Flashing(Vector3 at);
  void Play(const AudioClip* clip, float volume);

  Random looks_{kLooksSeed};
  std::vector<IdleSpark> idleSparks_;
  Vector3 levelUpRest_ = Vector3::one();
  Vector3 unlockRest_ = Vector3::one();
};

}  // namespace mf
