#pragma once
// SceneRenderer: draws what a scene holds onto an SDL renderer whose logical size is the
// 720 × 1280 canvas. It knows the engine's drawing models, not the game.
//
// What is drawn, back to front:
//  1. the world, through the main camera (its position moves the view, so camera shakes show):
//     sprite renderers and trails sorted by the sorting layer's place in kSortingLayers, then
//     sortingOrder, then creation order; world-space rects (health bars over units) after the
//     sprites of the layer their RectTransform names. A camera with a steady area, moved off its
//     rest, is drawn in two parts: the screen outside that area from where the camera stands, then
//     the area itself (cleared first) from the camera's rest, so that part holds still;
//  2. the canvas: objects with a RectTransform, roots in creation order, each object before its
//     children (images, texts, buttons, sliders, the prize wheel);
//  3. open dialogs, the one opened last (topmost for the pointer, too) on top;
//  4. the toast;
//  5. the keyboard focus, while the scene's focus navigator shows it: a bright ring round the
//     focused stop inside a dark one, so it reads on light and dark ground alike.
// Only active objects and enabled components are drawn.
//
// Looks chosen here: a strongly coloured sprite tint (the red damage flash) also washes the
// sprite's shape in that colour, so the flash reads at a glance; a pressed button is drawn darker
// and a little smaller with its label; a button that cannot be used is drawn in greys; a slider
// with a fill image (Slider::fillImage) shows that image up to its value, otherwise it draws a
// green fill; interactable sliders get a knob; art with slices (Sprite::slices) drawn stretched
// is cut in nine. What to draw it learns from the scene's models alone, never from names.
#include <SDL2/SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/font_library.hpp"
#include "frontend/painter.hpp"
#include "frontend/sprite_textures.hpp"
#include "frontend/text_cache.hpp"
#include "frontend/trail_history.hpp"
#include "frontend/turned_picture.hpp"
#include "platform/math.hpp"
#include "platform/world_draw_order.hpp"

namespace mf {
class Scene;
class GameObject;
class Camera;
struct CameraView;
struct ScreenRect;
class Image;
class Text;
class Slider;
class PrizeWheel;
class Toast;
class SpriteRenderer;
class TrailRenderer;
class Log;
}  // namespace mf

namespace mf::frontend {

class SceneRenderer {
 public:
  /// A renderer drawing on `renderer` with the art of `assetsFolder` and the font of `fontPath`
  /// (empty: the system's). Problems go to `log` (may be null).
  SceneRenderer(SDL_Renderer* renderer, std::filesystem::path assetsFolder,
                const std::string& fontPath, Log* log);
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  /// Clears the canvas and draws `scene` as it stands (does not present).
  void Draw(Scene& scene);

  /// Output pixels per canvas pixel (a high-DPI window draws art and text sharper).
  void SetPixelScale(float scale);
  float pixelScale() const { return pixelScale_; }
  /// Uses another font file; "" for the system's. Reopens only when it changed.
  void SetFontPath(const std::string& fontPath, Log* log);
  /// With no drawn history (a single screenshot), trails are drawn behind moving bodies along
  /// their velocity instead of not at all.
  bool extrapolateTrails = false;
  /// Each Draw is a picture looked at on its own (screenshots): the turning wheel is turned
  /// smoothly in every one, not only once it rests.
  bool singlePictures = false;

  SpriteTextures& textures() { return textures_; }
  TextCache& texts() { return *texts_; }
  const FontLibrary& fonts() const { return *fonts_; }
  Painter& painter() { return painter_; }

  /// The canvas colour behind everything.
  static constexpr Color kBackground{0.09f, 0.10f, 0.14f, 1};

 private:
  // How a canvas subtree is drawn: its points mapped by p × scale + offset (a pressed button
  // shrinks with its label), its colours dimmed, a control greyed.
  struct Style {
    float scale = 1;
    Vector2 offset;
    float dim = 1;
    Vector2 Apply(Vector2 p) const { return p * scale + offset; }
  };
  // Where a UI object stands on the canvas (output of the world mapping for world-space ones).
  struct Box {
    SDL_FRect rect;       // after the object's scale and the style
    Vector2 unscaled;     // RectTransform size before any scale
    float scale = 1;      // canvas pixels per unscaled unit (the smaller axis)
    float textScale = 1;  // how much larger than its fontSize a text shows (font sizes stay
                          // canvas pixels, in world-space rects too)
    float wrapWidth = 0;  // where its text wraps, in the text's own canvas pixels
    float angle = 0;      // degrees clockwise
  };

  // Which sprites a pass of the world leaves out: those wholly inside `area` (the part another
  // pass draws) or wholly outside it (a part no other pass covers is never skipped).
  enum class Skip { None, Inside, Outside };

  /// One frame's pictures: the world, the canvas, the dialogs, the toast, the focus.
  void DrawFrame(Scene& scene);
  /// Asks for the art every template of the engine shows at the size the scene's camera
  /// shows it (at its prototype's scale), and other pictures of the same world size (a unit's
  /// other looks) at that size too, so a first spawn finds its rasters made. For a survey.
  void SurveyTemplates(Scene& scene);
  void DrawWorld(Scene& scene, const Camera& camera);
  void DrawWorldItems(const CameraView& view, double now, Skip skip, const ScreenRect& area);
  void DrawSprite(const SpriteRenderer& sprite, const CameraView& view, Skip skip,
                  const ScreenRect& area);
  void DrawTrail(TrailRenderer& trail, const CameraView& view, double now);
  void DrawWorldUi(GameObject& root, const CameraView& view);

  void DrawCanvasTree(GameObject& object, Style style, bool topLevel, const CameraView* worldView);
  void DrawFocus(const Scene& scene);
  void DrawCanvasObject(GameObject& object, Style& childStyle, const Style& style,
                        const CameraView* worldView);
  bool BoxOf(GameObject& object, const Style& style, const CameraView* worldView, Box& out) const;
  /// Clips drawing to `rect` (canvas pixels), or not at all for nullptr; pieces that clip
  /// themselves (an image's fill) clip within it.
  void SetClip(const SDL_Rect* rect);
  void DrawImage(const Image& image, const Box& box, const Style& style, bool pressed, bool greyed,
                 float clipFill);
  void DrawText(const Text& text, const Box& box, const Style& style);
  void DrawSliderParts(const Slider& slider, const Box& box, const Style& style, bool hasFillChild);
  void DrawWheel(const PrizeWheel& wheel, const Box& box, const Style& style);
  void DrawWheelFace(const PrizeWheel& wheel, Vector2 center, float radius, float turnDeg,
                     float ps);
  /// The won piece over the turned face: the others dimmed (unless `shadeOthers` is false:
  /// the face was shaded as it was turned), it lit and rimmed.
  void DrawWheelHighlight(const PrizeWheel& wheel, Vector2 center, float radius,
                          bool shadeOthers = true);
  /// The hub and pointer art over the face.
  void DrawWheelParts(const PrizeWheel& wheel, Vector2 center, float radius);
  void DrawToastPanel(const Toast& toast, const Text* text, const Box& box);

  /// The art `name` drawn in `dst` (canvas pixels), with the tint rules above. Returns false
  /// when the art is missing (a placeholder was drawn).
  /// `rasterScale` is output pixels per unit of `dst` (0: the pixel scale).
  bool DrawArt(const std::string& name, const SDL_FRect& dst, float angle, SDL_RendererFlip flip,
               Color tint, bool greyed = false, float rasterScale = 0);
  /// A laid-out block at `topLeft`, `scale` canvas pixels per block pixel, faded to `alpha`,
  /// turned `angle` degrees clockwise about its middle.
  void DrawTextBlock(const TextBlock& block, Vector2 topLeft, float scale, float alpha,
                     float angle = 0);
  /// The block a Text shows in `box`, and the canvas pixels per block pixel to draw it at.
  const TextBlock& TextLayout(const Text& text, const Box& box, float dim, float& scale);

  /// Draws hidden canvas subtrees (closed dialogs and the like) and every usable button as
  /// pressed clipped to nothing, so that their art, texts and wheel faces are made before they
  /// first show: all of them in the first frame of a scene (its loading frame), then one a
  /// frame in turn, which keeps them from being freed as unused. Returns quickly when all is
  /// made. `all`: every subtree (a scene's first frame), else the next in turn.
  void WarmHidden(Scene& scene, bool all);
  struct WarmItem {
    GameObject* root;
    bool pressed;  // a button's pressed look (darker, smaller, its label too)
  };
  /// Draws one hidden subtree or pressed button in a warming pass.
  void Warm(const WarmItem& item);
  /// Whether `object` counts as shown: in a warming pass its own flag is enough (and the
  /// warmed subtree's top counts as shown).
  bool Shown(const GameObject& object) const;

  SDL_Renderer* renderer_;
  Painter painter_;
  SpriteTextures textures_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextCache> texts_;
  std::string fontPath_;
  TrailHistory trails_;
  float pixelScale_ = 1;

  bool clipped_ = false;
  SDL_Rect clip_{};

  // Per-frame scratch.
  std::vector<WorldDrawable> world_;
  std::vector<GameObject*> dialogs_, toasts_;
  std::vector<SDL_Vertex> strip_;
  std::vector<TrailHistory::Point> kept_;
  std::vector<SDL_FPoint> screen_;
  struct WheelFace {
    TexturePtr texture;
    int size = 0;
    std::string signature;
    unsigned long long lastUsed = 0;
    // On the software renderer: the face turned by our own code, with the highlight drawn
    // over it, remade only when the angle or the highlighted piece changes.
    TurnedPicture turned;
    int litPiece = -1;
    float radius = 0;  // canvas pixels
  };
  /// The face turned to the wheel's angle with its highlight, or null to draw it otherwise.
  SDL_Texture* TurnedFace(const PrizeWheel& wheel, WheelFace& face);
  std::map<const PrizeWheel*, WheelFace> wheels_;
  // Nine-sliced art composed once at the size it is drawn (one unscaled copy a frame instead of
  // nine, the middle one stretched). Keyed by the sprite (its name checked, as a sprite of
  // another engine may come to sit at the same address), size in output pixels, look and tint.
  struct Sliced {
    std::string name;
    TexturePtr texture;
    SDL_Rect solid{};  // the middle piece's pixels, when all of them are opaque (else empty)
    unsigned long long lastUsed = 0;
  };
  using SlicedKey = std::tuple<const void*, int, int, Uint32>;
  std::map<SlicedKey, Sliced> sliced_;
  /// The composed picture of `name` nine-sliced to `w` × `h` output pixels; null if it cannot
  /// be made (the caller slices it directly). `solid`, when given, is set to the box of its
  /// pixels known to be opaque (empty when none is): copied without blending.
  SDL_Texture* SlicedPicture(const Sprite* sprite, const std::string& name, int w, int h, Look look,
                             Tint tint, float onScreenMargin, SDL_Rect* solid = nullptr);
  // A large translucent fill (a dialog's dim) is drawn without the box its first child's opaque
  // middle covered last frame; that box is owed until the next thing is drawn. When that is the
  // child's picture, only what its opaque middle leaves uncovered this frame is filled then
  // (the same pixels, most of them not blended twice); anything else first gets all of it.
  struct OwedFill {
    const GameObject* owner = nullptr;  // the fill's object
    const GameObject* child = nullptr;  // its first child, drawn next
    SDL_Rect hole{};                    // output pixels
    Color color;
  };
  std::optional<OwedFill> owed_;
  std::map<const GameObject*, SDL_Rect> covers_;  // by fill: its child's opaque box last frame
  /// Fills what is owed but `covered` (output pixels; empty: all of it).
  void PayOwed(const SDL_Rect& covered = {});
  /// The output pixels `image` (drawn in `box`) covers with opaque pixels, as far as its
  /// composed nine-sliced picture tells; empty when none is known.
  SDL_Rect OpaqueCover(const Image& image, const Box& box, const Style& style, bool greyed,
                       float clipFill);
  /// A fill of `color` over `r` for `image`, left open for its first child (see OwedFill);
  /// false when it is not such a fill (the caller fills it plainly).
  bool FillForChild(const Image& image, const SDL_FRect& r, Color color);

  unsigned long long frame_ = 0;
  bool warming_ = false;
  const GameObject* warmRoot_ = nullptr;
  const GameObject* pressedRoot_ = nullptr;  // drawn pressed in a warming pass
  const Scene* warmedScene_ = nullptr;
  unsigned long long warmedSerial_ = 0;  // of the scene's first object: a reload is a new scene
  std::size_t warmNext_ = 0;
  std::vector<WarmItem> hidden_;
};

}  // namespace mf::frontend
