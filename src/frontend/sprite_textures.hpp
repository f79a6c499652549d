#pragma once
// SpriteTextures: the game's SVG art turned into textures of one renderer, rasterised once per
// pixel size and kept while it is drawn.
//
// A picture asked for at a size that an existing raster covers closely (up to 20 % larger) is
// drawn from that raster, so scale animations do not rasterise every frame; otherwise the art
// is rasterised at exactly the size asked for, stretched to it once when the box is not of the
// art's proportions (the battlefield), which keeps stable pictures (backgrounds, tiles) crisp
// and lets the renderer copy them unscaled. Rasters unused for a while are freed.
#include <SDL2/SDL.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "frontend/gradient_layers.hpp"
#include "frontend/sdl_handles.hpp"
#include "platform/math.hpp"

namespace mf {
class Log;
}

namespace mf::frontend {

/// How a raster is coloured: as drawn, or in greys (a control that cannot be used).
enum class Look { Plain, Grey };
/// Mirror bits baked into a raster (SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL): the software
/// renderer copies a flipped texture through its slow turning path.
using Mirror = int;

/// A colour as 0xRRGGBB, the tint a raster is baked with.
using Tint = Uint32;
inline constexpr Tint kNoTint = 0xFFFFFF;
/// The tint of a colour (its alpha is not part of it).
Tint TintOf(Color c);
/// A strongly coloured tint (far from grey): a flash of one colour. Baked tints of this kind
/// also wash the picture's shape in the colour, so a red flash reads red on any sprite.
bool IsFlash(Tint tint);

struct SpriteTexture {
  SDL_Texture* texture = nullptr;  ///< owned by the cache; valid until the next EndFrame
  int width = 0, height = 0;       ///< pixels
  bool opaque = false;             ///< every pixel is fully opaque (copied without blending)
  /// The box of the pixels that show (not fully transparent); the rest is margin. A copy of
  /// this part alone, put where it lies, shows the same picture with fewer pixels blended.
  /// Empty when nothing shows.
  SDL_Rect inner{};
  /// A large box of fully opaque pixels inside `inner` (empty when there is none worth it):
  /// copied without blending, at a fraction of a blended copy's cost per pixel.
  SDL_Rect solid{};
};

class SpriteTextures {
 public:
  SpriteTextures(SDL_Renderer* renderer, std::filesystem::path assetsFolder);
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;
  ~SpriteTextures();

  /// The art `name` (assets/NAME.svg) for a picture of `width` × `height` output pixels, its
  /// colours multiplied by `tint` (baked into the texture: the software renderer copies
  /// untinted textures several times faster than tinted ones); the texture is null when the file
  /// is missing, unreadable or refused by the checks of art_check.hpp (logged once per name).
  SpriteTexture Get(const std::string& name, int width, int height, Look look = Look::Plain,
                    Tint tint = kNoTint, Mirror mirror = SDL_FLIP_NONE);
  /// The picture Get gives, turned `angleCw` degrees clockwise (to the nearest kTurnStep) about
  /// its centre, as a texture the size of the turned picture's bounding box, to be drawn
  /// unscaled centred where the unturned one would be. Each angle is turned once, on the CPU
  /// (the software renderer's own turned copy costs about ten plain ones, so a turning turret
  /// or a spinning shot would pay that every frame). The texture is null when the art is
  /// missing.
  SpriteTexture GetTurned(const std::string& name, int width, int height, Look look, Tint tint,
                          Mirror mirror, float angleCw);
  static constexpr float kTurnStep = 1;
  /// Turned pictures kept per look of a raster (the least recently drawn goes first).
  static constexpr std::size_t kMaxTurns = 120;

  /// The art's own size in its units (the SVG's viewBox), {0, 0} when it is missing.
  Vector2 ArtSize(const std::string& name);

  /// A survey notes the rasters a frame would need instead of making them one after another:
  /// between BeginSurvey and EndSurvey, Get and GetTurned hand out a null texture for a raster
  /// that does not exist yet and note it; EndSurvey rasterises every noted one at once, on up
  /// to kSurveyThreads threads (the SVG library keeps no state between calls), and keeps them
  /// like any other. Used for a scene's first frame and for screenshots.
  /// `inBackground`: the noted rasters are made on one thread of their own while frames go on,
  /// and kept at the first EndFrame after they are all made (art asked for meanwhile is
  /// rasterised as usual). For art that may be shown later, not in the frame at hand.
  void BeginSurvey();
  void EndSurvey(bool inBackground = false);
  /// Waits for the art being made in the background and keeps it (tests, benches).
  void FinishBackground() { CollectBackground(true); }
  bool surveying() const { return surveying_; }
  static constexpr unsigned kSurveyThreads = 4;

  /// Where missing art is reported; may be null.
  void SetLog(Log* log) { log_ = log; }
  /// Ends a drawn frame: rasters not drawn for kKeepFrames frames are freed.
  void EndFrame();

  static constexpr unsigned long long kKeepFrames = 600;
  /// How many rasters are held now (all names, all looks count once per size).
  std::size_t rasterCount() const;
  /// How many times an SVG was rasterised so far (a raster read back from the disk cache,
  /// raster_cache.hpp, counts as one).
  std::size_t rasterisations() const { return rasterisations_; }

 private:
  struct Turn {
    int step;  // angle / kTurnStep, 0 .. 360 / kTurnStep - 1
    TexturePtr texture;
    int width, height;
    SDL_Rect inner, solid;
    unsigned long long lastUsed;
  };
  struct Variant {
    Uint32 key;  // mirror << 26 | look << 24 | tint
    TexturePtr texture;
    unsigned long long lastUsed = 0;
    SDL_Rect inner{}, solid{};  // the raster's, mirrored as this variant is
    std::vector<Turn> turns;
    SurfacePtr pixels;  // kept once it is turned, to turn it to other angles
  };

  struct Raster {
    int width = 0, height = 0;
    bool opaque = false;
    SDL_Rect inner{};  // the box of the pixels that show
    SDL_Rect solid{};  // a large box of opaque pixels in it
    SurfacePtr
        pixels;  // the plain raster, kept to make other looks and tints without rasterising again
    std::vector<Variant> variants;
    unsigned long long lastUsed = 0;
  };
  static constexpr std::size_t kMaxVariants = 8;
  /// The variant Get hands out, with its raster.
  Variant* Find(const std::string& name, int width, int height, Look look, Tint tint, Mirror mirror,
                Raster** raster);
  struct Art {
    bool loaded = false, missing = false;
    // What the SVG library is given: the art without the fills over the whole picture, which
    // our own code paints far faster (`layers`, see gradient_layers.hpp).
    std::string svg;
    GradientLayers layers;
    Vector2 size;
    std::vector<Raster> rasters;
  };
  Art& Load(const std::string& name);
  /// Marks the art as missing (drawn as a placeholder from now on) and logs why, once.
  void Refuse(const std::string& name, Art& art, const std::string& why);
  SurfacePtr Rasterise(const Art& art, int width, int height, std::string* error);
  /// Safe on any thread (each raster is made in a process of its own, contained_raster.hpp).
  /// `svg` is the art without its `layers`, which are painted in by our own code. Null, with
  /// `*error` set, when the library could not draw it.
  static SurfacePtr RasteriseSvg(const std::string& svg, const GradientLayers& layers, int width,
                                 int height, std::string* error);
  SurfacePtr MakeVariantPixels(const Raster& raster, Look look, Tint tint, Mirror mirror);
  TexturePtr MakeVariant(const Raster& raster, Look look, Tint tint, Mirror mirror);

  /// Keeps a fresh raster of `art` (rasterised at cover size), stretched to `wantW` × `wantH`
  /// when the box is out of the art's proportions; null pixels refuse the art for `error`.
  Raster* Keep(const std::string& name, Art& art, SurfacePtr pixels, int wantW, int wantH,
               const std::string& error);
  struct Wanted {
    std::string name;
    int coverW, coverH, wantW, wantH;
    bool operator==(const Wanted&) const = default;
  };
  bool surveying_ = false;
  std::vector<Wanted> wanted_;
  // Rasters made on a thread of their own from copies of their SVG text.
  struct Background {
    std::vector<Wanted> wanted;
    std::vector<std::string> svgs;
    std::vector<GradientLayers> layers;
    std::vector<SurfacePtr> made;
    std::vector<std::string> errors;
    std::thread worker;
    std::atomic<bool> done{false}, stop{false};
  };
  std::unique_ptr<Background> background_;
  /// Keeps what the background made once it is done (`wait`: waits for it).
  void CollectBackground(bool wait);

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  std::map<std::string, Art, std::less<>> art_;
  Log* log_ = nullptr;
  unsigned long long frame_ = 1;
  std::size_t rasterisations_ = 0;
};

}  // namespace mf::frontend
