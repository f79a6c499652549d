#pragma once
// Utils: the loaded item catalogue, for everybody on the board.
#include "board/game_resources.hpp"
#include "platform/ref.hpp"

namespace mf {

class Engine;
class GameObject;
class Sprite;
class Template;

class Utils {
 public:
  /// The catalogue loaded by the last InitResources, or nullptr before. It belongs to the engine
  /// that InitResources was given and is valid only as long as that engine lives; every board
  /// controller reloads it when it is created, so a new engine never sees an old one's asset.
  static inline GameResources* gameResources = nullptr;

  /// Logs "Resources initialized.", loads the asset "GameResources" of `engine`, keeps it in
  /// gameResources and returns it (nullptr, with an error line, when it is not registered).
  static GameResources* InitResources(Engine& engine);

  /// The catalogue template of `itemId`. The caller guarantees 0 <= itemId < ItemCount().
  static Template& GetItemVisualById(int itemId);

  /// The number of catalogue entries (0 before InitResources).
  static int ItemCount();
  /// True when `itemId` names a catalogue entry.
  static bool IsItemId(int itemId) { return itemId >= 0 && itemId < ItemCount(); }

  /// Makes a copy of `visual` as a child of `owner` at its local origin and makes it `current`.
  /// A visual `current` held before is removed (at the end of the frame), so an item never
  /// shows two. Returns the copy.
  static GameObject& ReplaceVisual(GameObject& owner, Ref<GameObject>& current,
                                   const Template& visual);

  /// The picture of a visual: the sprite of its root's SpriteRenderer, or nullptr.
  static const Sprite* PictureOf(const GameObject& visual);
};

}  // namespace mf
