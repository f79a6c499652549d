#include "frontend/sprite_textures.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "frontend/art_check.hpp"
#include "frontend/contained_raster.hpp"
#include "frontend/painter.hpp"
#include "frontend/raster_cache.hpp"
#include "frontend/turned_picture.hpp"
#include "platform/log.hpp"

namespace mf::frontend {

namespace {

constexpr int kMaxSide = 4096;

// The size an SVG declares: its viewBox, else its width and height attributes.
Vector2 DeclaredSize(const std::string& svg) {
  float x = 0, y = 0, w = 0, h = 0;
  if (auto at = svg.find("viewBox=\""); at != std::string::npos) {
    if (std::sscanf(svg.c_str() + at + 9, "%f %f %f %f", &x, &y, &w, &h) == 4 && w > 0 && h > 0) {
      return {w, h};
    }
  }
  auto attribute = [&](const char* key) {
    float v = 0;
    if (auto at = svg.find(key); at != std::string::npos)
      std::sscanf(svg.c_str() + at + std::strlen(key), "%f", &v);
    return v;
  };
  w = attribute(" width=\"");
  h = attribute(" height=\"");
  return w > 0 && h > 0 ? Vector2{w, h} : Vector2{128, 128};
}

// Whether every pixel is opaque. A picture that is opaque but for a partly covered outer row
// or column (a backdrop rasterised to a fractional width) is made wholly opaque: it is then
// copied without blending, at a tenth of the cost.
bool AllOpaque(SDL_Surface* s) {
  SDL_LockSurface(s);
  bool opaque = true, edgeOnly = true;
  for (int y = 0; y < s->h && edgeOnly; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 a = row[x] >> 24;
      if (a == 0xFF) continue;
      opaque = false;
      const bool edge = x == 0 || y == 0 || x == s->w - 1 || y == s->h - 1;
      if (!edge || a == 0) {
        edgeOnly = false;
        break;
      }
    }
  }
  if (!opaque && edgeOnly) {
    for (int y = 0; y < s->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) row[x] |= 0xFF000000u;
    }
    opaque = true;
  }
  SDL_UnlockSurface(s);
  return opaque;
}

// The largest box of fully opaque pixels, when it holds at least kMinSolid of them (a copy of
// its own costs the software renderer about what blending that many pixels does); else empty.
constexpr int kMinSolid = 900;
SDL_Rect SolidBox(const Uint32* pixels, int w, int h, int pitchPixels) {
  // Per row, each column's run of opaque pixels up to it; the largest rectangle under that
  // skyline, row by row.
  std::vector<int> height(static_cast<std::size_t>(w) + 1, 0), stack;
  SDL_Rect best{0, 0, 0, 0};
  for (int y = 0; y < h; ++y) {
    const Uint32* row = pixels + static_cast<std::ptrdiff_t>(y) * pitchPixels;
    for (int x = 0; x < w; ++x) height[x] = (row[x] >> 24) == 0xFF ? height[x] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= w; ++x) {
      while (!stack.empty() && height[stack.back()] >= height[x]) {
        const int top = height[stack.back()];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        if (top * (x - left) > best.w * best.h) best = {left, y - top + 1, x - left, top};
      }
      stack.push_back(x);
    }
  }
  return best.w * best.h >= kMinSolid ? best : SDL_Rect{0, 0, 0, 0};
}

// A box of opaque pixels in a w × h picture turned `degrees` clockwise into the middle of a
// tw × th one (as TurnedPicture::Turn turns it), from the box `solid` of the unturned one: the
// largest square about the turned box's middle that stays inside it, a pixel and a half in
// from its edges so that every pixel of it is mixed from opaque ones only. Worked out instead
// of searched for: pictures turned in play are made every frame.
SDL_Rect TurnedSolid(const SDL_Rect& solid, int w, int h, int tw, int th, double degrees) {
  if (solid.w <= 0 || solid.h <= 0) return {0, 0, 0, 0};
  const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  const double half = std::min(solid.w, solid.h) / 2.0 - 1.5;
  const double side = half / (std::fabs(c) + std::fabs(s));
  if (side <= 0) return {0, 0, 0, 0};
  // The box's middle in pixel-centre coordinates, from the picture's middle, turned.
  const double ux = solid.x + (solid.w - 1) / 2.0 - (w - 1) / 2.0,
               vy = solid.y + (solid.h - 1) / 2.0 - (h - 1) / 2.0;
  const double cx = (tw - 1) / 2.0 + ux * c - vy * s, cy = (th - 1) / 2.0 + ux * s + vy * c;
  const int x0 = std::max(0, static_cast<int>(std::ceil(cx - side))),
            x1 = std::min(tw - 1, static_cast<int>(std::floor(cx + side)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(cy - side))),
            y1 = std::min(th - 1, static_cast<int>(std::floor(cy + side)));
  const SDL_Rect box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  return box.w > 0 && box.h > 0 && box.w * box.h >= kMinSolid ? box : SDL_Rect{0, 0, 0, 0};
}

// `box` inside a w × h picture, as it lies once the picture is mirrored.
SDL_Rect Mirrored(SDL_Rect box, int w, int h, Mirror mirror) {
  if (box.w <= 0 || box.h <= 0) return box;
  if (mirror & SDL_FLIP_HORIZONTAL) box.x = w - box.x - box.w;
  if (mirror & SDL_FLIP_VERTICAL) box.y = h - box.y - box.h;
  return box;
}

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::filesystem::path assetsFolder)
    : renderer_(renderer), folder_(std::move(assetsFolder)) {}

SpriteTextures::~SpriteTextures() {
  if (background_) {
    background_->stop = true;
    background_->worker.join();
  }
}

SpriteTextures::Art& SpriteTextures::Load(const std::string& name) {
  auto it = art_.find(name);
  if (it == art_.end()) it = art_.emplace(name, Art{}).first;
  Art& art = it->second;
  if (art.loaded) return art;
  art.loaded = true;
  const std::filesystem::path file = folder_ / (name + ".svg");
  // Only a regular file of a sane size is read: a symlink to /dev/zero or a huge file would
  // hold the frame.
  std::error_code ec;
  const bool regular = std::filesystem::is_regular_file(file, ec);
  const std::uintmax_t bytes = regular ? std::filesystem::file_size(file, ec) : 0;
  if (regular && !ec && bytes > kMaxArtBytes) {
    Refuse(name, art, "larger than " + std::to_string(kMaxArtBytes) + " bytes");
    return art;
  }
  std::ifstream in;
  if (regular) in.open(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  art.svg = text.str();
  if (art.svg.find("<svg") == std::string::npos) {
    art.missing = true;
    if (log_) {
      log_->Error("No art for the sprite \"" + name + "\" (" + file.string() +
                  "); it is drawn as a placeholder.");
    }
    return art;
  }
  art.size = DeclaredSize(art.svg);
  if (std::string why = ArtProblem(art.svg, art.size); !why.empty()) {
    Refuse(name, art, why);
    return art;
  }
  art.layers = GradientLayers::Take(&art.svg, art.size);
  return art;
}

void SpriteTextures::Refuse(const std::string& name, Art& art, const std::string& why) {
  art.missing = true;
  art.svg.clear();
  art.svg.shrink_to_fit();
  art.layers = {};
  if (log_) {
    log_->Error("The art for the sprite \"" + name + "\" (" + (folder_ / (name + ".svg")).string() +
                ") is not drawn: " + why + "; it is drawn as a placeholder.");
  }
}

Vector2 SpriteTextures::ArtSize(const std::string& name) {
  Art& art = Load(name);
  return art.missing ? Vector2{} : art.size;
}

SurfacePtr SpriteTextures::Rasterise(const Art& art, int width, int height, std::string* error) {
  return RasteriseSvg(art.svg, art.layers, width, height, error);
}

SurfacePtr SpriteTextures::RasteriseSvg(const std::string& svg, const GradientLayers& layers,
                                        int width, int height, std::string* error) {
  // A raster an earlier run made at this size is read from disk instead.
  RasterCache& cache = RasterCache::Shared();
  const RasterCache::Key key = cache.KeyOf(svg, width, height, layers.Fingerprint());
  {
    const auto held = HoldOffForks();
    if (SurfacePtr kept = cache.Find(key, width, height)) return kept;
  }
  // The library keeps the art's proportions inside the box it is given; it runs in a process
  // of its own, so art it cannot survive costs a placeholder (contained_raster.hpp).
  SurfacePtr picture = RasteriseContained(svg, width, height, error);
  const auto held = HoldOffForks();
  if (picture) layers.Paint(picture.get());
  if (picture) cache.Keep(key, *picture);
  return picture;
}

Tint TintOf(Color c) {
  auto byte = [](float v) {
    return static_cast<Uint32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

bool IsFlash(Tint t) {
  const int r = (t >> 16) & 0xFF, g = (t >> 8) & 0xFF, b = t & 0xFF;
  return std::max({r, g, b}) - std::min({r, g, b}) > 153;
}

TexturePtr SpriteTextures::MakeVariant(const Raster& raster, Look look, Tint tint, Mirror mirror) {
  // The plain look is the raster itself: no copy of it first (a backdrop's is 2 MB of fresh
  // memory, which costs more to touch than to fill).
  SurfacePtr surface;
  if (look != Look::Plain || tint != kNoTint || mirror != SDL_FLIP_NONE) {
    surface = MakeVariantPixels(raster, look, tint, mirror);
    if (!surface) return nullptr;
  }
  TexturePtr texture(
      SDL_CreateTextureFromSurface(renderer_, surface ? surface.get() : raster.pixels.get()));
  if (!texture) return nullptr;
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  return texture;
}

SurfacePtr SpriteTextures::MakeVariantPixels(const Raster& raster, Look look, Tint tint,
                                             Mirror mirror) {
  SDL_Surface* source = raster.pixels.get();
  SurfacePtr surface(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!surface) return nullptr;
  if (mirror != SDL_FLIP_NONE) {
    SDL_LockSurface(surface.get());
    const int w = surface->w, h = surface->h;
    auto row = [&](int y) {
      return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    };
    if (mirror & SDL_FLIP_HORIZONTAL) {
      for (int y = 0; y < h; ++y) std::reverse(row(y), row(y) + w);
    }
    if (mirror & SDL_FLIP_VERTICAL) {
      for (int y = 0; y < h / 2; ++y) std::swap_ranges(row(y), row(y) + w, row(h - 1 - y));
    }
    SDL_UnlockSurface(surface.get());
  }
  if (look != Look::Plain || tint != kNoTint) {
    const float tr = ((tint >> 16) & 0xFF) / 255.0f, tg = ((tint >> 8) & 0xFF) / 255.0f,
                tb = (tint & 0xFF) / 255.0f;
    // A flash washes 60 % of the way to its colour over the tinted picture.
    const float wash = IsFlash(tint) ? 0.6f : 0.0f;
    SDL_LockSurface(surface.get());
    for (int y = 0; y < surface->h; ++y) {
      auto* row =
          reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        const Uint32 p = row[x], a = p >> 24;
        if (a == 0) continue;
        float r = ((p >> 16) & 0xFF) / 255.0f, g = ((p >> 8) & 0xFF) / 255.0f,
              b = (p & 0xFF) / 255.0f;
        if (look == Look::Grey) {
          // A little lighter than true luminance, so greyed controls still read as controls.
          r = g = b = std::min(1.0f, (0.3f * r + 0.59f * g + 0.11f * b) * 0.8f + 0.16f);
        }
        r = r * tr * (1 - wash) + tr * wash;
        g = g * tg * (1 - wash) + tg * wash;
        b = b * tb * (1 - wash) + tb * wash;
        auto byte = [](float v) {
          return static_cast<Uint32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        };
        row[x] = (a << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
      }
    }
    SDL_UnlockSurface(surface.get());
  }
  return surface;
}

SpriteTexture SpriteTextures::Get(const std::string& name, int width, int height, Look look,
                                  Tint tint, Mirror mirror) {
  Raster* raster = nullptr;
  Variant* v = Find(name, width, height, look, tint, mirror, &raster);
  if (!v) return {};
  return {v->texture.get(), raster->width, raster->height, raster->opaque, v->inner, v->solid};
}

SpriteTexture SpriteTextures::GetTurned(const std::string& name, int width, int height, Look look,
                                        Tint tint, Mirror mirror, float angleCw) {
  Raster* raster = nullptr;
  Variant* v = Find(name, width, height, look, tint, mirror, &raster);
  if (!v) return {};
  constexpr int kSteps = static_cast<int>(360 / kTurnStep);
  const int step =
      ((static_cast<int>(std::lround(angleCw / kTurnStep)) % kSteps) + kSteps) % kSteps;
  auto it =
      std::find_if(v->turns.begin(), v->turns.end(), [&](const Turn& t) { return t.step == step; });
  if (it == v->turns.end()) {
    const double a = step * kTurnStep * M_PI / 180.0;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const int w = raster->width, h = raster->height;
    // Margins of whole pixels on both sides, so the picture sits exactly in the middle.
    const int tw = w + 2 * (static_cast<int>(std::ceil((w * c + h * s - w) / 2)) + 1),
              th = h + 2 * (static_cast<int>(std::ceil((w * s + h * c - h) / 2)) + 1);
    if (!v->pixels) v->pixels = MakeVariantPixels(*raster, look, tint, mirror);
    SDL_Surface* plain = v->pixels.get();
    if (!plain) return {};
    TexturePtr turned(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th));
    if (!turned) return {};
    SDL_SetTextureBlendMode(turned.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(turned.get(), SDL_ScaleModeLinear);
    std::vector<Uint32> pixels(static_cast<std::size_t>(tw) * th);
    SDL_LockSurface(plain);
    TurnedPicture::Turn(static_cast<const Uint32*>(plain->pixels), plain->w, plain->h,
                        plain->pitch / 4, step * kTurnStep, pixels.data(), tw, th, false);
    SDL_UnlockSurface(plain);
    SDL_UpdateTexture(turned.get(), nullptr, pixels.data(), tw * 4);
    // A turned picture's corners are empty: only the box of what shows is copied.
    const SDL_Rect inner = Painter::ShownBox(pixels.data(), tw, th, tw);
    const SDL_Rect solid = TurnedSolid(v->solid, w, h, tw, th, step * kTurnStep);
    if (v->turns.size() >= kMaxTurns) {
      v->turns.erase(
          std::min_element(v->turns.begin(), v->turns.end(),
                           [](const Turn& x, const Turn& y) { return x.lastUsed < y.lastUsed; }));
    }
    v->turns.push_back({step, std::move(turned), tw, th, inner, solid, frame_});
    it = v->turns.end() - 1;
  }
  it->lastUsed = frame_;
  return {it->texture.get(), it->width, it->height, false, it->inner, it->solid};
}

SpriteTextures::Raster* SpriteTextures::Keep(const std::string& name, Art& art, SurfacePtr pixels,
                                             int wantW, int wantH, const std::string& error) {
  if (!pixels) {
    // Art the SVG library cannot read, survive or finish is not tried again every frame.
    Refuse(name, art, "the SVG library could not draw it (" + error + ")");
    return nullptr;
  }
  if (std::string notice = RasterCache::Shared().TakeNotice(); !notice.empty() && log_)
    log_->Info(std::move(notice));
  Raster fresh;
  fresh.pixels = std::move(pixels);
  if (fresh.pixels->w != wantW || fresh.pixels->h != wantH) {
    // Drawn out of its proportions: stretched here once rather than by every copy.
    SurfacePtr exact(SDL_CreateRGBSurfaceWithFormat(0, wantW, wantH, 32, SDL_PIXELFORMAT_ARGB8888));
    if (exact && SDL_SoftStretchLinear(fresh.pixels.get(), nullptr, exact.get(), nullptr) == 0)
      fresh.pixels = std::move(exact);
  }
  fresh.width = fresh.pixels->w;
  fresh.height = fresh.pixels->h;
  fresh.opaque = AllOpaque(fresh.pixels.get());
  if (fresh.opaque) {
    fresh.inner = {0, 0, fresh.width, fresh.height};
  } else {
    SDL_Surface* s = fresh.pixels.get();
    SDL_LockSurface(s);
    fresh.inner =
        Painter::ShownBox(static_cast<const Uint32*>(s->pixels), s->w, s->h, s->pitch / 4);
    fresh.solid = SolidBox(static_cast<const Uint32*>(s->pixels), s->w, s->h, s->pitch / 4);
    SDL_UnlockSurface(s);
  }
  fresh.lastUsed = frame_;
  art.rasters.push_back(std::move(fresh));
  return &art.rasters.back();
}

void SpriteTextures::BeginSurvey() {
  surveying_ = true;
  wanted_.clear();
}

void SpriteTextures::EndSurvey(bool inBackground) {
  surveying_ = false;
  std::vector<Wanted> wanted = std::move(wanted_);
  wanted_.clear();
  if (inBackground) {
    CollectBackground(true);
    if (wanted.empty()) return;
    background_ = std::make_unique<Background>();
    Background& job = *background_;
    for (const Wanted& w : wanted) {
      job.svgs.push_back(Load(w.name).svg);
      job.layers.push_back(Load(w.name).layers);
    }
    job.wanted = std::move(wanted);
    job.made.resize(job.wanted.size());
    job.errors.resize(job.wanted.size());
    job.worker = std::thread([&job] {
      // Frames come first where the cores are few.
      SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
      for (std::size_t i = 0; i < job.wanted.size() && !job.stop; ++i) {
        job.made[i] = RasteriseSvg(job.svgs[i], job.layers[i], job.wanted[i].coverW,
                                   job.wanted[i].coverH, &job.errors[i]);
      }
      job.done = true;
    });
    return;
  }
  std::vector<const Art*> arts;
  for (const Wanted& w : wanted) arts.push_back(&Load(w.name));
  std::vector<SurfacePtr> made(wanted.size());
  std::vector<std::string> errors(wanted.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < wanted.size();) {
      made[i] = Rasterise(*arts[i], wanted[i].coverW, wanted[i].coverH, &errors[i]);
    }
  };
  const unsigned helpers =
      std::min<unsigned>(kSurveyThreads, static_cast<unsigned>(wanted.size())) -
      (wanted.empty() ? 0 : 1);
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  rasterisations_ += wanted.size();
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    Art& art = Load(wanted[i].name);
    if (!art.missing)
      Keep(wanted[i].name, art, std::move(made[i]), wanted[i].wantW, wanted[i].wantH, errors[i]);
  }
}

void SpriteTextures::CollectBackground(bool wait) {
  if (!background_ || (!wait && !background_->done)) return;
  background_->worker.join();
  Background& job = *background_;
  for (std::size_t i = 0; i < job.wanted.size(); ++i) {
    const Wanted& w = job.wanted[i];
    Art& art = Load(w.name);
    // Art refused meanwhile, or rasterised meanwhile because a frame asked for it.
    if (art.missing) continue;
    const bool made = std::any_of(art.rasters.begin(), art.rasters.end(), [&](const Raster& r) {
      return std::abs(r.width - w.wantW) <= 1 && std::abs(r.height - w.wantH) <= 1;
    });
    if (made) continue;
    ++rasterisations_;
    Keep(w.name, art, std::move(job.made[i]), w.wantW, w.wantH, job.errors[i]);
  }
  background_.reset();
}

SpriteTextures::Variant* SpriteTextures::Find(const std::string& name, int width, int height,
                                              Look look, Tint tint, Mirror mirror,
                                              Raster** raster) {
  Art& art = Load(name);
  if (art.missing || width <= 0 || height <= 0) return nullptr;
  // The raster of the box: the art's proportions when the box is within a pixel of them (so
  // square art stays square), else the box itself.
  const float scale = std::max(width / art.size.x, height / art.size.y);
  const int coverW = std::clamp(static_cast<int>(std::lround(art.size.x * scale)), 1, kMaxSide);
  const int coverH = std::clamp(static_cast<int>(std::lround(art.size.y * scale)), 1, kMaxSide);
  int wantW = coverW, wantH = coverH;
  if (std::abs(wantW - width) > 1 || std::abs(wantH - height) > 1) {
    wantW = std::min(width, kMaxSide);
    wantH = std::min(height, kMaxSide);
  }

  Raster* best = nullptr;
  for (Raster& r : art.rasters) {
    if (std::abs(r.width - wantW) <= 1 && std::abs(r.height - wantH) <= 1) {
      best = &r;
      break;
    }
    if (r.width >= wantW && r.width <= wantW * 1.2f + 1 && r.height >= wantH &&
        r.height <= wantH * 1.2f + 1 && (!best || r.width < best->width))
      best = &r;
  }
  if (!best && surveying_) {
    const Wanted want{name, coverW, coverH, wantW, wantH};
    if (std::find(wanted_.begin(), wanted_.end(), want) == wanted_.end()) wanted_.push_back(want);
    return nullptr;
  }
  if (!best) {
    ++rasterisations_;
    std::string error;
    SurfacePtr pixels = Rasterise(art, coverW, coverH, &error);
    best = Keep(name, art, std::move(pixels), wantW, wantH, error);
    if (!best) return nullptr;
  }
  best->lastUsed = frame_;
  const Uint32 key =
      static_cast<Uint32>(mirror & 3) << 26 | static_cast<Uint32>(look) << 24 | (tint & 0xFFFFFF);
  auto it = std::find_if(best->variants.begin(), best->variants.end(),
                         [&](const Variant& v) { return v.key == key; });
  if (it == best->variants.end()) {
    TexturePtr texture = MakeVariant(*best, look, tint, mirror);
    if (!texture) return nullptr;
    if (best->variants.size() >= kMaxVariants) {
      // A colour animation makes a new tint every frame: the least recently drawn one goes.
      auto oldest = std::min_element(
          best->variants.begin(), best->variants.end(),
          [](const Variant& a, const Variant& b) { return a.lastUsed < b.lastUsed; });
      best->variants.erase(oldest);
    }
    best->variants.push_back({key,
                              std::move(texture),
                              frame_,
                              Mirrored(best->inner, best->width, best->height, mirror),
                              Mirrored(best->solid, best->width, best->height, mirror),
                              {},
                              {}});
    it = best->variants.end() - 1;
  }
  it->lastUsed = frame_;
  *raster = best;
  return &*it;
}

void SpriteTextures::EndFrame() {
  CollectBackground(false);
  ++frame_;
  if (frame_ % 120 != 0) return;
  for (auto& [name, art] : art_) {
    std::erase_if(art.rasters, [&](const Raster& r) { return frame_ - r.lastUsed > kKeepFrames; });
  }
}

std::size_t SpriteTextures::rasterCount() const {
  std::size_t n = 0;
  for (const auto& [name, art] : art_) n += art.rasters.size();
  return n;
}

}  // namespace mf::frontend
