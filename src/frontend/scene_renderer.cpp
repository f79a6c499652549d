#include "frontend/scene_renderer.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "platform/button.hpp"
#include "platform/camera.hpp"
#include "platform/catalogue.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/image.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/rect_transform.hpp"
#include "platform/resources.hpp"
#include "platform/scene.hpp"
#include "platform/slider.hpp"
#include "platform/sprite.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/template.hpp"
#include "platform/text.hpp"
#include "platform/toast.hpp"
#include "platform/ui_control.hpp"

namespace mf::frontend {

namespace {

Color Dimmed(Color c, float dim) {
  return {c.r * dim, c.g * dim, c.b * dim, c.a};
}

Color Greyed(Color c) {
  const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return {l * 0.8f + 0.15f, l * 0.8f + 0.15f, l * 0.8f + 0.15f, c.a};
}

// GameObject::As rather than dynamic_cast: a canvas asks each of its objects for several kinds
// of component every frame, and a failing dynamic_cast walks the class tree each time.
template <class T>
T* EnabledComponent(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (auto* t = GameObject::As<T>(*c); t && t->enabled) return t;
  }
  return nullptr;
}

constexpr Color kWheelColors[] = {
    {0.90f, 0.26f, 0.24f, 1}, {0.99f, 0.76f, 0.20f, 1}, {0.22f, 0.55f, 0.92f, 1},
    {0.30f, 0.75f, 0.35f, 1}, {0.62f, 0.36f, 0.86f, 1}, {0.98f, 0.55f, 0.18f, 1},
    {0.18f, 0.72f, 0.74f, 1}, {0.93f, 0.42f, 0.66f, 1},
};

// Pixels of a size × size picture whose middles lie within `radius` of its middle, made fully
// opaque: the face's pieces, texts and rings are opaque, but blending them over one another
// leaves an alpha of 248 to 254 here and there, and the face is copied without blending there.
void MakeOpaqueWithin(std::vector<Uint32>& pixels, int size, float radius) {
  const float mid = size / 2.0f;
  for (int y = 0; y < size; ++y) {
    const float dy = y + 0.5f - mid;
    if (dy * dy >= radius * radius) continue;
    const float half = std::sqrt(radius * radius - dy * dy);
    const int x0 = std::max(0, static_cast<int>(std::ceil(mid - half - 0.5f))),
              x1 = std::min(size - 1, static_cast<int>(std::floor(mid + half - 0.5f)));
    for (int x = x0; x <= x1; ++x) pixels[static_cast<std::size_t>(y) * size + x] |= 0xFF000000u;
  }
}

Vector2 Clockwise(float deg) {
  return {std::sin(deg * kDegToRad), -std::cos(deg * kDegToRad)};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path assetsFolder,
                             const std::string& fontPath, Log* log)
    : renderer_(renderer), painter_(renderer), textures_(renderer, std::move(assetsFolder)) {
  textures_.SetLog(log);
  fontPath_ = fontPath;
  fonts_ = std::make_unique<FontLibrary>(fontPath, log);
  texts_ = std::make_unique<TextCache>(renderer, *fonts_);
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::SetPixelScale(float scale) {
  pixelScale_ = std::clamp(scale, 0.25f, 4.0f);
}

void SceneRenderer::SetFontPath(const std::string& fontPath, Log* log) {
  if (fontPath == fontPath_ && fonts_) return;
  texts_.reset();
  fontPath_ = fontPath;
  fonts_ = std::make_unique<FontLibrary>(fontPath, log);
  texts_ = std::make_unique<TextCache>(renderer_, *fonts_);
}

// --- the frame ---

void SceneRenderer::Draw(Scene& scene) {
  ++frame_;
  textures_.SetLog(&scene.engine().log);
  const unsigned long long first = scene.objects().empty() ? 0 : scene.objects().front()->serial();
  const bool fresh = warmedScene_ != &scene || warmedSerial_ != first;
  warmedScene_ = &scene;
  warmedSerial_ = first;
  if (fresh || singlePictures) {
    // What this frame and the scene's hidden subtrees would rasterise is noted in a pass drawn
    // only to be drawn over, then rasterised at once on several threads.
    textures_.BeginSurvey();
    WarmHidden(scene, fresh);
    DrawFrame(scene);
    textures_.EndSurvey();
    if (fresh && !singlePictures) {
      // What the templates show comes later: made meanwhile, no frame waits for it.
      textures_.BeginSurvey();
      SurveyTemplates(scene);
      textures_.EndSurvey(true);
    }
  }
  WarmHidden(scene, fresh);
  DrawFrame(scene);

  textures_.EndFrame();
  texts_->EndFrame();
  trails_.Sweep();
  std::erase_if(wheels_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > 300; });
  if (frame_ % 120 == 0) {
    std::erase_if(sliced_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > 600; });
  }
}

void SceneRenderer::DrawFrame(Scene& scene) {
  SetClip(nullptr);
  // Cleared where the frame's opaque pictures leave the canvas showing (see OwedClear).
  painter_.clear().Begin(Painter::ToSdl(kBackground));

  // A camera that sees nothing (no height, no width) draws no world.
  const Camera* camera = scene.mainCamera();
  if (camera && !(camera->orthographicSize > 0 && camera->aspect > 0)) camera = nullptr;
  if (camera) DrawWorld(scene, *camera);

  dialogs_.clear();
  toasts_.clear();
  for (const auto& o : scene.objects()) {
    if (!o->transform().parent()) DrawCanvasTree(*o, Style{}, true, nullptr);
  }
  // The dialog opened last takes the pointer, so it is drawn on top; the toast tops them all.
  std::stable_sort(dialogs_.begin(), dialogs_.end(),
                   [](GameObject* a, GameObject* b) { return a->serial() < b->serial(); });
  for (GameObject* d : dialogs_) DrawCanvasTree(*d, Style{}, false, nullptr);
  for (GameObject* t : toasts_) DrawCanvasTree(*t, Style{}, false, nullptr);
  PayOwed();
  DrawFocus(scene);
  painter_.clear().PayAll();
}

void SceneRenderer::SurveyTemplates(Scene& scene) {
  const Camera* camera = scene.mainCamera();
  if (!camera || !(camera->orthographicSize > 0 && camera->aspect > 0)) return;
  const CameraView view = camera->view();
  Engine& engine = scene.engine();
  // The size each world size of picture is drawn at by some template: a picture of that world
  // size that neither a template nor the scene holds (a unit's other looks, chosen as it
  // starts) is drawn the same way.
  std::map<std::pair<float, float>, std::vector<std::pair<float, float>>> drawnAt;
  std::set<const Sprite*> held;
  for (const auto& o : scene.objects()) {
    for (const auto& c : o->components()) {
      if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) held.insert(sr->sprite);
      if (const auto* image = dynamic_cast<const Image*>(c.get())) held.insert(image->sprite);
    }
  }
  std::vector<const GameObject*> todo;
  for (const Template* t : engine.resources.All<Template>()) todo.push_back(&t->prototype());
  while (!todo.empty()) {
    const GameObject& o = *todo.back();
    todo.pop_back();
    for (GameObject* child : o.transform().children()) todo.push_back(child);
    // Canvas art takes its size from where it is put: it is only noted as held.
    const bool canvas = o.GetComponent<RectTransform>() != nullptr;
    const Vector3 lossy = o.transform().lossyScale();
    for (const auto& c : o.components()) {
      if (const auto* image = dynamic_cast<const Image*>(c.get())) held.insert(image->sprite);
      const auto* sr = dynamic_cast<const SpriteRenderer*>(c.get());
      if (!sr || !sr->sprite) continue;
      held.insert(sr->sprite);
      if (canvas) continue;
      const float w = sr->sprite->worldSize.x * std::fabs(lossy.x) * view.pixelsPerUnitX();
      const float h = sr->sprite->worldSize.y * std::fabs(lossy.y) * view.pixelsPerUnitY();
      if (w < 0.5f || h < 0.5f) continue;
      auto& sizes = drawnAt[{sr->sprite->worldSize.x, sr->sprite->worldSize.y}];
      if (std::find(sizes.begin(), sizes.end(), std::pair{w, h}) == sizes.end())
        sizes.push_back({w, h});
      const int flip = sr->flipX != (lossy.x < 0) ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
      DrawArt(sr->sprite->name, {0, 0, w, h}, 0, static_cast<SDL_RendererFlip>(flip), sr->color);
    }
  }
  for (const std::string& name : engine.sprites.names()) {
    const Sprite* sprite = engine.sprites.Get(name);
    if (held.count(sprite)) continue;
    auto it = drawnAt.find({sprite->worldSize.x, sprite->worldSize.y});
    if (it == drawnAt.end()) continue;
    for (auto [w, h] : it->second) DrawArt(name, {0, 0, w, h}, 0, SDL_FLIP_NONE, Color::white());
  }
}

bool SceneRenderer::Shown(const GameObject& object) const {
  if (!warming_) return object.activeInHierarchy();
  return object.activeSelf() || &object == warmRoot_;
}

void SceneRenderer::Warm(const WarmItem& item) {
  warmRoot_ = item.root;
  pressedRoot_ = item.pressed ? item.root : nullptr;
  DrawCanvasTree(*item.root, Style{}, false, nullptr);
  warmRoot_ = pressedRoot_ = nullptr;
}

void SceneRenderer::WarmHidden(Scene& scene, bool all) {
  // A picture looked at on its own has no next frame to be quick for.
  if (singlePictures) return;
  hidden_.clear();
  // The top of each hidden canvas subtree: hidden itself, under a shown parent (or none).
  // Walked every frame over every object: the cheap tests first, the rect looked up only for
  // the few that pass them.
  for (const auto& o : scene.objects()) {
    const GameObject* parent = o->transform().parent();
    const bool hiddenTop = !o->activeSelf() && (!parent || parent->activeInHierarchy());
    // A first press would otherwise make its look in the frame that shows it.
    const Button* button = EnabledComponent<Button>(*o);
    const bool pressable = button && button->interactable;
    if (!hiddenTop && !pressable) continue;
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt) continue;
    if (hiddenTop) hidden_.push_back({o.get(), false});
    if (pressable && !rt->worldSpace) hidden_.push_back({o.get(), true});
  }
  if (hidden_.empty()) return;
  // The one pixel it may touch is cleared by the frame drawn next.
  const SDL_Rect nowhere{0, 0, 1, 1};
  SetClip(&nowhere);
  warming_ = true;
  if (all) {
    for (const WarmItem& item : hidden_) Warm(item);
  } else {
    Warm(hidden_[warmNext_++ % hidden_.size()]);
  }
  warming_ = false;
  SetClip(nullptr);
}

// --- the keyboard focus ---

void SceneRenderer::DrawFocus(const Scene& scene) {
  const std::optional<ScreenRect> focus = scene.ui().focus().outline();
  if (!focus) return;
  for (const FocusBand& band : FocusRings(*focus))
    painter_.FillRect({band.rect.x, band.rect.y, band.rect.w, band.rect.h}, band.color);
}

// --- the world ---

void SceneRenderer::DrawWorld(Scene& scene, const Camera& camera) {
  CollectWorldDrawables(scene, world_);
  const double now = scene.engine().time.time;
  if (!camera.split()) {
    DrawWorldItems(camera.view(), now, Skip::None, {});
    return;
  }
  // The moving part, then the steady area over it, cleared and drawn from the rest.
  const ScreenRect& area = camera.steadyArea;
  DrawWorldItems(camera.view(), now, Skip::Inside, area);
  const SDL_Rect clip{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                      static_cast<int>(std::ceil(area.w)), static_cast<int>(std::ceil(area.h))};
  SetClip(&clip);
  painter_.FillRect({area.x, area.y, area.w, area.h}, kBackground);
  DrawWorldItems(camera.steadyView(), now, Skip::Outside, area);
  SetClip(nullptr);
}

void SceneRenderer::DrawWorldItems(const CameraView& view, double now, Skip skip,
                                   const ScreenRect& area) {
  for (const WorldDrawable& item : world_) {
    switch (item.kind) {
      case WorldDrawable::Kind::Sprite:
        DrawSprite(*item.sprite, view, skip, area);
        break;
      case WorldDrawable::Kind::Trail:
        // Trails have no art; a survey must not add to their history.
        if (!textures_.surveying()) DrawTrail(*item.trail, view, now);
        break;
      case WorldDrawable::Kind::WorldRect:
        DrawWorldUi(*item.rect, view);
        break;
    }
  }
}

void SceneRenderer::SetClip(const SDL_Rect* rect) {
  PayOwed();  // under the clip it was left open in
  clipped_ = rect != nullptr;
  if (rect) clip_ = *rect;
  SDL_RenderSetClipRect(renderer_, rect);
}

void SceneRenderer::DrawSprite(const SpriteRenderer& sr, const CameraView& view, Skip skip,
                               const ScreenRect& area) {
  if (sr.color.a <= 0.002f) return;
  const Transform& t = sr.transform();
  const Vector3 lossy = t.lossyScale();
  const float w = sr.sprite->worldSize.x * std::fabs(lossy.x) * view.pixelsPerUnitX();
  const float h = sr.sprite->worldSize.y * std::fabs(lossy.y) * view.pixelsPerUnitY();
  if (w < 0.5f || h < 0.5f) return;
  const Vector2 c = view.WorldToScreen(t.position()).xy();
  const float reach = std::max(w, h);  // a turned sprite reaches this far at most
  if (c.x + reach < 0 || c.y + reach < 0 || c.x - reach > view.screenSize.x ||
      c.y - reach > view.screenSize.y) {
    return;
  }
  if (skip != Skip::None) {
    const bool inside = c.x - reach >= area.x && c.y - reach >= area.y &&
                        c.x + reach <= area.x + area.w && c.y + reach <= area.y + area.h;
    const bool outside = c.x + reach <= area.x || c.y + reach <= area.y ||
                         c.x - reach >= area.x + area.w || c.y - reach >= area.y + area.h;
    if ((skip == Skip::Inside && inside) || (skip == Skip::Outside && outside)) return;
  }
  int flip = SDL_FLIP_NONE;
  if (sr.flipX != (lossy.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
  if (lossy.y < 0) flip |= SDL_FLIP_VERTICAL;
  const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
  DrawArt(sr.sprite->name, dst, -t.rotation(), static_cast<SDL_RendererFlip>(flip), sr.color);

  if (!sr.badge.empty()) {
    // Upright at the picture's lower-right corner, whichever way the sprite is turned.
    const float r = std::max(9.0f, 0.15f * std::min(w, h));
    const Vector2 at{c.x + 0.36f * w, c.y + 0.36f * h};
    const float a = sr.color.a;
    painter_.Disc(at, r, {1.0f, 0.82f, 0.25f, a});
    painter_.Disc(at, r * 0.8f, {0.12f, 0.16f, 0.34f, a});
    const TextBlock& block =
        texts_->Layout(sr.badge, r * 1.25f, 0, TextAlign::Center, false, pixelScale_);
    const float k = 1 / pixelScale_;
    DrawTextBlock(block, {at.x - block.width * k / 2, at.y - block.height * k / 2}, k, a);
  }
}

void SceneRenderer::DrawTrail(TrailRenderer& trail, const CameraView& view, double now) {
  const std::vector<TrailHistory::Point>* points = &trails_.Track(trail, now);
  std::vector<TrailHistory::Point> guessed;
  if (points->size() < 2 && extrapolateTrails) {
    // One picture has no history: the trail lies behind the body along its velocity.
    if (const auto* body = trail.gameObject().GetComponent<Rigidbody2D>();
        body && body->velocity.sqrMagnitude() > 1e-6f) {
      const Vector2 head = trail.transform().position().xy();
      for (int i = 4; i >= 0; --i) {
        const double age = trail.time * i / 4.0;
        guessed.push_back({head - body->velocity * static_cast<float>(age), now - age});
      }
      points = &guessed;
    }
  }
  if (points->size() < 2 || trail.time <= 0) return;
  const float ppu = view.pixelsPerUnitY();
  // Points in a straight line add triangles but nothing to see (a shot's trail is one line):
  // only the ends and the points where the path bends by more than a third of a pixel stay.
  // Width and colour change evenly with age, so the kept points carry them as before.
  kept_.clear();
  screen_.clear();
  for (std::size_t i = 0; i < points->size(); ++i) {
    const Vector2 s = view.WorldToScreen((*points)[i].position).xy();
    if (screen_.size() >= 2 && i + 1 < points->size()) {
      const SDL_FPoint a = screen_[screen_.size() - 2], b = screen_.back();
      const float ux = s.x - a.x, uy = s.y - a.y, len = std::hypot(ux, uy);
      const float off = len > 1e-3f ? std::fabs((b.x - a.x) * uy - (b.y - a.y) * ux) / len : 0;
      if (off < 0.33f) {
        screen_.back() = {s.x, s.y};
        kept_.back() = (*points)[i];
        continue;
      }
    }
    screen_.push_back({s.x, s.y});
    kept_.push_back((*points)[i]);
  }
  points = &kept_;
  const std::size_t n = points->size();
  const std::vector<SDL_FPoint>& screen = screen_;
  strip_.clear();
  auto edge = [&](std::size_t i, SDL_FPoint out[2], SDL_Color& col) {
    const std::size_t a = i == 0 ? 0 : i - 1, b = i + 1 < n ? i + 1 : n - 1;
    Vector2 d{screen[b].x - screen[a].x, screen[b].y - screen[a].y};
    d = d.normalized();
    const float f =
        std::clamp(static_cast<float>((now - (*points)[i].time) / trail.time), 0.0f, 1.0f);
    const float half = (trail.startWidth + (trail.endWidth - trail.startWidth) * f) * ppu * 0.5f;
    out[0] = {screen[i].x - d.y * half, screen[i].y + d.x * half};
    out[1] = {screen[i].x + d.y * half, screen[i].y - d.x * half};
    Color c = trail.color;
    c.a *= 1 - f;
    col = Painter::ToSdl(c);
  };
  SDL_FPoint prev[2], cur[2];
  SDL_Color prevCol, curCol;
  edge(0, prev, prevCol);
  for (std::size_t i = 1; i < n; ++i) {
    edge(i, cur, curCol);
    strip_.push_back({prev[0], prevCol, {0, 0}});
    strip_.push_back({prev[1], prevCol, {0, 0}});
    strip_.push_back({cur[0], curCol, {0, 0}});
    strip_.push_back({prev[1], prevCol, {0, 0}});
    strip_.push_back({cur[1], curCol, {0, 0}});
    strip_.push_back({cur[0], curCol, {0, 0}});
    prev[0] = cur[0], prev[1] = cur[1], prevCol = curCol;
  }
  painter_.Triangles(strip_);
}

void SceneRenderer::DrawWorldUi(GameObject& root, const CameraView& view) {
  DrawCanvasTree(root, Style{}, false, &view);
}

// --- the canvas ---

bool SceneRenderer::BoxOf(GameObject& object, const Style& style, const CameraView* worldView,
                          Box& out) const {
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt) return false;
  const Transform& t = object.transform();
  const Vector3 lossy = t.lossyScale();
  Vector2 center;
  float sx = std::fabs(lossy.x), sy = std::fabs(lossy.y), textScale = sy;
  if (rt->worldSpace && worldView) {
    center = worldView->WorldToScreen(t.position()).xy();
    sy *= worldView->pixelsPerUnitY();
    sx *= worldView->pixelsPerUnitX();
  } else {
    center = rt->center();
  }
  center = style.Apply(center);
  sx *= style.scale, sy *= style.scale, textScale *= style.scale;
  const float w = rt->size.x * sx, h = rt->size.y * sy;
  out.rect = {center.x - w / 2, center.y - h / 2, w, h};
  out.unscaled = rt->size;
  out.scale = std::min(sx, sy);
  out.textScale = textScale;
  out.wrapWidth = textScale > 0 ? w / textScale : 0;
  out.angle = -t.rotation();
  return true;
}

void SceneRenderer::DrawCanvasTree(GameObject& object, Style style, bool topLevel,
                                   const CameraView* worldView) {
  if (!Shown(object)) return;
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (rt && rt->worldSpace && !worldView) return;  // drawn with the world (or not at all)
  if (topLevel) {
    if (EnabledComponent<Dialog>(object)) {
      dialogs_.push_back(&object);
      return;
    }
    if (EnabledComponent<Toast>(object)) {
      toasts_.push_back(&object);
      return;
    }
  }
  Style childStyle = style;
  DrawCanvasObject(object, childStyle, style, worldView);
  for (GameObject* child : object.transform().children())
    DrawCanvasTree(*child, childStyle, topLevel, worldView);
  // A fill whose child drew nothing is owed no longer than its own subtree.
  if (owed_ && owed_->owner == &object) PayOwed();
  if (const Slider* slider = EnabledComponent<Slider>(object)) {
    Box box;
    if (BoxOf(object, childStyle, worldView, box)) {
      DrawSliderParts(*slider, box, childStyle, static_cast<bool>(slider->fillImage));
    }
  }
}

void SceneRenderer::DrawCanvasObject(GameObject& object, Style& childStyle, const Style& style,
                                     const CameraView* worldView) {
  if (owed_) {
    // The owed part of a fill is drawn before anything but its child's picture.
    Component* first = nullptr;
    for (const auto& c : object.components()) {
      if (c->enabled && (GameObject::As<Image>(*c) || GameObject::As<Text>(*c) ||
                         GameObject::As<PrizeWheel>(*c))) {
        first = c.get();
        break;
      }
    }
    const Toast* toast = EnabledComponent<Toast>(object);
    if (owed_->child != &object || !first || !GameObject::As<Image>(*first) ||
        (toast && toast->showing()))
      PayOwed();
  }
  Box box;
  if (!BoxOf(object, style, worldView, box)) return;
  const Button* button = EnabledComponent<Button>(object);
  const bool pressed = button && button->interactable &&
                       (button->pressed() || (warming_ && &object == pressedRoot_));
  const bool greyed = button && !button->interactable;
  if (pressed) {
    // Pressed: the button and its label sink a little toward its centre and darken.
    constexpr float k = 0.95f;
    const Vector2 c{box.rect.x + box.rect.w / 2, box.rect.y + box.rect.h / 2};
    childStyle.scale = style.scale * k;
    childStyle.offset = style.offset * k + c * (1 - k);
    childStyle.dim = style.dim * 0.78f;
    BoxOf(object, childStyle, worldView, box);
  } else if (greyed) {
    childStyle.dim = style.dim * 0.85f;
  }
  const Style& own = childStyle;

  // The fill image of a slider shows up to the slider's value.
  float clipFill = 1;
  if (GameObject* parent = object.transform().parent()) {
    const Slider* slider = EnabledComponent<Slider>(*parent);
    if (slider && slider->fillImage && &slider->fillImage->gameObject() == &object)
      clipFill = slider->normalizedValue();
  }

  const Toast* toast = EnabledComponent<Toast>(object);
  if (toast && toast->showing()) DrawToastPanel(*toast, EnabledComponent<Text>(object), box);
  for (const auto& c : object.components()) {
    if (!c->enabled) continue;
    if (const auto* image = GameObject::As<Image>(*c)) {
      DrawImage(*image, box, own, pressed, greyed, clipFill);
    } else if (const auto* text = GameObject::As<Text>(*c)) {
      DrawText(*text, box, own);
    } else if (const auto* wheel = GameObject::As<PrizeWheel>(*c)) {
      DrawWheel(*wheel, box, own);
    }
  }
}

bool SceneRenderer::DrawArt(const std::string& name, const SDL_FRect& dst, float angle,
                            SDL_RendererFlip flip, Color tint, bool greyed, float rasterScale) {
  const float ps = rasterScale > 0 ? rasterScale : pixelScale_;
  const int w = static_cast<int>(std::lround(dst.w * ps)),
            h = static_cast<int>(std::lround(dst.h * ps));
  const Look look = greyed ? Look::Grey : Look::Plain;
  if (painter_.software() && std::fabs(angle) > 0.01f) {
    // A turned picture is turned once per angle and then copied plainly.
    const SpriteTexture turned = textures_.GetTurned(name, w, h, look, TintOf(tint), flip, angle);
    if (turned.texture) {
      const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
      const float tw = turned.width / ps, th = turned.height / ps;
      painter_.TrimmedTexture(turned.texture, {turned.width, turned.height}, turned.inner,
                              {cx - tw / 2, cy - th / 2, tw, th}, {1, 1, 1, tint.a}, false,
                              turned.solid);
      return true;
    }
  }
  // Mirroring is baked into the raster: the software renderer would turn a flipped copy.
  const SpriteTexture tex =
      textures_.Get(name, w, h, greyed ? Look::Grey : Look::Plain, TintOf(tint), flip);
  if (!tex.texture) {
    painter_.FillRect(dst, {1, 0, 1, 0.45f * tint.a});
    return false;
  }
  if (std::fabs(angle) > 0.01f) {
    painter_.Texture(tex.texture, dst, angle, SDL_FLIP_NONE, {1, 1, 1, tint.a}, tex.opaque);
  } else {
    painter_.TrimmedTexture(tex.texture, {tex.width, tex.height}, tex.inner, dst, {1, 1, 1, tint.a},
                            tex.opaque, tex.solid);
  }
  return true;
}

void SceneRenderer::DrawImage(const Image& image, const Box& box, const Style& style,
                              bool /*pressed*/, bool greyed, float clipFill) {
  if (owed_ && owed_->child == &image.gameObject())
    PayOwed(OpaqueCover(image, box, style, greyed, clipFill));
  Color color = Dimmed(image.color, style.dim);
  if (color.a <= 0.002f) return;
  const SDL_FRect& r = box.rect;
  if (r.w <= 0 || r.h <= 0) return;
  float across = clipFill;
  if (image.fillMethod == FillMethod::Horizontal) across = std::min(across, image.fillAmount());
  if (across <= 0) return;
  if (across < 1) {
    SDL_Rect clip{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                  static_cast<int>(std::ceil(r.w * across)), static_cast<int>(std::ceil(r.h)) + 1};
    if (clipped_ && !SDL_IntersectRect(&clip, &clip_, &clip)) return;
    if (clip.w <= 0) return;
    SDL_RenderSetClipRect(renderer_, &clip);
  }
  const bool radial = image.fillMethod == FillMethod::Radial360;
  if (image.sprite) {
    const std::string& name = image.sprite->name;
    const SpriteSlices& slices = image.sprite->slices;
    const Vector2 art = textures_.ArtSize(name);
    const bool stretched = art.x > 0 && std::fabs((r.w / r.h) / (art.x / art.y) - 1) > 0.04f;
    if (radial) {
      const SpriteTexture tex =
          textures_.Get(name, std::lround(r.w * pixelScale_), std::lround(r.h * pixelScale_),
                        greyed ? Look::Grey : Look::Plain, TintOf(color));
      if (tex.texture)
        painter_.RadialTexture(tex.texture, r, image.fillAmount(), {1, 1, 1, color.a});
    } else if (slices.any() && stretched && std::fabs(box.angle) < 0.01f) {
      // On screen the margins are fixed canvas pixels (panels) or follow the height (buttons).
      const Insets m{slices.left, slices.top, slices.right, slices.bottom};
      const float artMargin = std::max(m.left, m.top);
      const float onScreen =
          slices.fixedMargin > 0 ? slices.fixedMargin * box.scale : r.h / art.y * artMargin;
      const int w = static_cast<int>(std::lround(r.w * pixelScale_)),
                h = static_cast<int>(std::lround(r.h * pixelScale_));
      SDL_Rect solid{};
      if (SDL_Texture* whole =
              SlicedPicture(image.sprite, name, w, h, greyed ? Look::Grey : Look::Plain,
                            TintOf(color), onScreen * pixelScale_, &solid)) {
        painter_.TrimmedTexture(whole, {w, h}, {0, 0, w, h}, r, {1, 1, 1, color.a}, false, solid);
        if (across < 1) SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
        return;
      }
      // Raster the art so that its margins come out at their on-screen size.
      const float k = onScreen * pixelScale_ / artMargin;
      const SpriteTexture tex = textures_.Get(name, std::lround(art.x * k), std::lround(art.y * k),
                                              greyed ? Look::Grey : Look::Plain, TintOf(color));
      if (tex.texture) {
        const float u = tex.width / art.x;
        const float d = onScreen / artMargin;
        painter_.NineSlice(tex.texture, {tex.width, tex.height},
                           {m.left * u, m.top * u, m.right * u, m.bottom * u}, r,
                           {m.left * d, m.top * d, m.right * d, m.bottom * d}, {1, 1, 1, color.a});
      } else {
        painter_.FillRect(r, {1, 0, 1, 0.45f});
      }
    } else {
      DrawArt(name, r, box.angle, SDL_FLIP_NONE, color, greyed);
    }
  } else {
    if (greyed) color = Greyed(color);
    if (radial) {
      painter_.RadialRect(r, image.fillAmount(), color);
    } else if (image.cornerRadius * box.scale >= 0.75f || across < 1 ||
               !FillForChild(image, r, color)) {
      painter_.RoundedRect(r, image.cornerRadius * box.scale, color);
    }
  }
  if (across < 1) SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
}

bool SceneRenderer::FillForChild(const Image& image, const SDL_FRect& r, Color color) {
  if (warming_ || textures_.surveying() || !painter_.Tiles(r, color)) return false;
  const GameObject& owner = image.gameObject();
  // The fill must be the last thing its object draws, and its first shown child the next.
  bool after = false;
  for (const auto& c : owner.components()) {
    if (c.get() == &image) {
      after = true;
    } else if (after && c->enabled &&
               (GameObject::As<Image>(*c) || GameObject::As<Text>(*c) ||
                GameObject::As<PrizeWheel>(*c))) {
      return false;
    }
  }
  const GameObject* child = nullptr;
  for (const GameObject* c : owner.transform().children()) {
    if (Shown(*c)) {
      child = c;
      break;
    }
  }
  if (!child) return false;
  PayOwed();
  const SDL_Rect px = painter_.FillPixels(r);
  SDL_Rect hole{};
  if (auto it = covers_.find(&owner); it != covers_.end())
    SDL_IntersectRect(&px, &it->second, &hole);
  painter_.FillPixelsAround(px, hole, color);
  owed_ = OwedFill{&owner, child, hole, color};  // also when empty: the child notes its cover
  covers_.erase(&owner);
  return true;
}

void SceneRenderer::PayOwed(const SDL_Rect& covered) {
  if (!owed_) return;
  const OwedFill owed = *owed_;
  owed_.reset();
  if (covered.w > 0 && covered.h > 0) covers_[owed.owner] = covered;
  SDL_Rect inside{};
  if (!SDL_IntersectRect(&owed.hole, &covered, &inside)) inside = {};
  painter_.FillPixelsAround(owed.hole, inside, owed.color);
}

SDL_Rect SceneRenderer::OpaqueCover(const Image& image, const Box& box, const Style& style,
                                    bool greyed, float clipFill) {
  const Color color = Dimmed(image.color, style.dim);
  const SDL_FRect& r = box.rect;
  if (Painter::ToSdl(color).a != 255 || !image.sprite || r.w <= 0 || r.h <= 0 || clipFill < 1 ||
      image.fillMethod == FillMethod::Radial360 || std::fabs(box.angle) >= 0.01f ||
      (image.fillMethod == FillMethod::Horizontal && image.fillAmount() < 1))
    return {};
  // As DrawImage's nine-sliced path finds its picture.
  const std::string& name = image.sprite->name;
  const SpriteSlices& slices = image.sprite->slices;
  const Vector2 art = textures_.ArtSize(name);
  if (!slices.any() || art.x <= 0 || std::fabs((r.w / r.h) / (art.x / art.y) - 1) <= 0.04f)
    return {};
  const float artMargin = std::max(slices.left, slices.top);
  const float onScreen =
      slices.fixedMargin > 0 ? slices.fixedMargin * box.scale : r.h / art.y * artMargin;
  const int w = static_cast<int>(std::lround(r.w * pixelScale_)),
            h = static_cast<int>(std::lround(r.h * pixelScale_));
  SDL_Rect solid{}, out{};
  if (!SlicedPicture(image.sprite, name, w, h, greyed ? Look::Grey : Look::Plain, TintOf(color),
                     onScreen * pixelScale_, &solid) ||
      solid.w <= 0 || !painter_.UnscaledPlace({w, h}, r, solid, out))
    return {};
  return out;
}

SDL_Texture* SceneRenderer::SlicedPicture(const Sprite* sprite, const std::string& name, int w,
                                          int h, Look look, Tint tint, float margin,
                                          SDL_Rect* solid) {
  if (solid) *solid = {};
  if (!sprite || w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
  const SpriteSlices& slices = sprite->slices;
  const Vector2 art = textures_.ArtSize(name);
  if (!slices.any() || art.x <= 0) return nullptr;
  const SlicedKey key{sprite, w, h, static_cast<Uint32>(look) << 24 | tint};
  Sliced& entry = sliced_[key];
  entry.lastUsed = frame_;
  if (entry.texture && entry.name == name) {
    if (solid) *solid = entry.solid;
    return entry.texture.get();
  }
  entry.name = name;
  entry.texture.reset();
  const Insets m{slices.left, slices.top, slices.right, slices.bottom};
  const float artMargin = std::max(m.left, m.top);
  const float k = margin / artMargin;
  const SpriteTexture tex =
      textures_.Get(name, std::lround(art.x * k), std::lround(art.y * k), look, tint);
  if (!tex.texture) return nullptr;
  TexturePtr whole(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  if (!whole) return nullptr;
  SDL_SetTextureBlendMode(whole.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(whole.get(), SDL_ScaleModeLinear);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, whole.get()) != 0) return nullptr;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderClear(renderer_);
  const float u = tex.width / art.x, d = margin / artMargin;
  painter_.NineSlice(tex.texture, {tex.width, tex.height},
                     {m.left * u, m.top * u, m.right * u, m.bottom * u},
                     {0, 0, static_cast<float>(w), static_cast<float>(h)},
                     {m.left * d, m.top * d, m.right * d, m.bottom * d}, Color::white(), true);
  SDL_SetRenderTarget(renderer_, previous);
  entry.texture = std::move(whole);
  // A middle piece cut from the raster's opaque box is opaque wherever it is stretched to (the
  // stretch samples inside the piece): a panel's large middle is then copied without blending.
  const Painter::SliceBoxes boxes = Painter::SliceLayout(
      {tex.width, tex.height}, {m.left * u, m.top * u, m.right * u, m.bottom * u},
      {0, 0, static_cast<float>(w), static_cast<float>(h)},
      {m.left * d, m.top * d, m.right * d, m.bottom * d});
  const SDL_Rect& in = boxes.middleIn;
  const SDL_Rect& s = tex.solid;
  if (tex.opaque || (in.w > 0 && in.h > 0 && in.x >= s.x && in.y >= s.y &&
                     in.x + in.w <= s.x + s.w && in.y + in.h <= s.y + s.h)) {
    entry.solid = boxes.middleOut;
  }
  if (solid) *solid = entry.solid;
  return entry.texture.get();
}

void SceneRenderer::DrawTextBlock(const TextBlock& block, Vector2 topLeft, float scale, float alpha,
                                  float angle) {
  const Color fade{1, 1, 1, alpha};
  const Vector2 middle{topLeft.x + block.width * scale / 2, topLeft.y + block.height * scale / 2};
  const float cs = std::cos(angle * kDegToRad), sn = std::sin(angle * kDegToRad);
  for (const TextPiece& p : block.pieces) {
    SDL_FRect dst{topLeft.x + p.at.x * scale, topLeft.y + p.at.y * scale, p.at.w * scale,
                  p.at.h * scale};
    if (angle != 0) {
      // Each piece turns about the block's middle.
      const Vector2 pc{dst.x + dst.w / 2 - middle.x, dst.y + dst.h / 2 - middle.y};
      const Vector2 rc{pc.x * cs - pc.y * sn, pc.x * sn + pc.y * cs};
      dst.x = middle.x + rc.x - dst.w / 2;
      dst.y = middle.y + rc.y - dst.h / 2;
    }
    if (angle != 0) {
      painter_.Texture(p.texture, dst, angle, SDL_FLIP_NONE, fade);
    } else {
      painter_.TrimmedTexture(p.texture, {static_cast<int>(p.at.w), static_cast<int>(p.at.h)},
                              p.inner, dst, fade);
    }
  }
}

const TextBlock& SceneRenderer::TextLayout(const Text& text, const Box& box, float dim,
                                           float& scale) {
  const SDL_FRect& r = box.rect;
  // Long texts wrap in rects tall enough for two lines; a one-line rect (a title, a label on a
  // button) keeps its text on one line and shrinks it to fit instead.
  const float lineHeight = text.fontSize * 1.17f * box.textScale;
  const bool wraps = r.h >= 2 * lineHeight;
  const TextBlock& block =
      texts_->Layout(text.text, text.fontSize, wraps ? box.wrapWidth : 0, text.alignment,
                     text.outline, pixelScale_, TintOf(Dimmed(text.color, dim)));
  scale = box.textScale / pixelScale_;
  const float overflow = std::max(block.width * scale / std::max(1.0f, r.w + 8),
                                  block.height * scale / std::max(1.0f, r.h * 1.4f + 8));
  if (overflow > 1) scale /= overflow;
  return block;
}

void SceneRenderer::DrawText(const Text& text, const Box& box, const Style& style) {
  if (text.text.empty() || text.color.a <= 0.002f || box.textScale <= 0) return;
  float k = 1;
  const TextBlock& block = TextLayout(text, box, style.dim, k);
  if (block.pieces.empty()) return;
  const SDL_FRect& r = box.rect;
  const float w = block.width * k, h = block.height * k;
  float x = r.x + (r.w - w) / 2;
  if (text.alignment == TextAlign::Left) x = r.x;
  if (text.alignment == TextAlign::Right) x = r.x + r.w - w;
  DrawTextBlock(block, {x, r.y + (r.h - h) / 2}, k, text.color.a, box.angle);
}

void SceneRenderer::DrawSliderParts(const Slider& slider, const Box& box, const Style& style,
                                    bool hasFillChild) {
  const SDL_FRect& r = box.rect;
  if (r.w <= 0 || r.h <= 0) return;
  const float v = slider.normalizedValue();
  if (!hasFillChild && v > 0) {
    const float inset = std::max(2.0f, r.h * 0.14f);
    const SDL_FRect inner{r.x + inset, r.y + inset, (r.w - 2 * inset) * v, r.h - 2 * inset};
    if (inner.w > 0 && inner.h > 0) {
      painter_.RoundedRect(inner, inner.h / 2, Dimmed({0.36f, 0.80f, 0.32f, 1}, style.dim));
    }
  }
  if (slider.interactable) {
    const float kr = r.h * 0.72f;
    const float x = std::clamp(r.x + r.w * v, r.x + kr * 0.5f, r.x + r.w - kr * 0.5f);
    const Vector2 c{x, r.y + r.h / 2};
    painter_.Disc({c.x, c.y + 3}, kr, {0, 0, 0, 0.35f});
    painter_.Disc(c, kr, Dimmed({0.97f, 0.97f, 0.99f, 1}, style.dim));
    painter_.Disc(c, kr * 0.55f, Dimmed({0.78f, 0.80f, 0.86f, 1}, style.dim));
  }
}

void SceneRenderer::DrawWheelFace(const PrizeWheel& wheel, Vector2 c, float radius, float turnDeg,
                                  float ps) {
  const int n = static_cast<int>(wheel.pieces.size());
  painter_.Disc(c, radius * 1.06f, {0.32f, 0.18f, 0.09f, 1});
  painter_.Disc(c, radius * 1.03f, {1.0f, 0.80f, 0.26f, 1});
  if (n == 0) {
    painter_.Disc(c, radius, {0.3f, 0.3f, 0.36f, 1});
    return;
  }
  const float sector = 360.0f / n;
  for (int i = 0; i < n; ++i) {
    Color col = kWheelColors[i % 8];
    if (n % 8 == 1 && i == n - 1) col = kWheelColors[3];  // never two equal neighbours
    painter_.Pie(c, radius, turnDeg + i * sector, turnDeg + (i + 1) * sector, col);
  }
  // Thin light spokes between the pieces.
  strip_.clear();
  const SDL_Color spoke = Painter::ToSdl({1, 1, 1, 0.75f});
  const float halfWidth = std::max(1.0f, radius * 0.012f);
  for (int i = 0; i < n; ++i) {
    const Vector2 d = Clockwise(turnDeg + i * sector), nrm{-d.y * halfWidth, d.x * halfWidth};
    const Vector2 tip = c + d * radius;
    const SDL_FPoint a{c.x + nrm.x, c.y + nrm.y}, b{c.x - nrm.x, c.y - nrm.y},
        e{tip.x + nrm.x, tip.y + nrm.y}, f{tip.x - nrm.x, tip.y - nrm.y};
    for (SDL_FPoint p : {a, b, e, b, f, e}) strip_.push_back({p, spoke, {0, 0}});
  }
  painter_.Triangles(strip_);
  for (int i = 0; i < n; ++i) {
    const WheelPiece& piece = wheel.pieces[i];
    const float mid = turnDeg + (i + 0.5f) * sector;
    const Vector2 d = Clockwise(mid);
    const float chord = 2 * radius * 0.5f * std::sin(std::min(sector, 180.0f) * 0.5f * kDegToRad);
    if (piece.icon) {
      const float s = std::min(radius * 0.27f, chord * 0.8f);
      const Vector2 at = c + d * (radius * 0.5f);
      DrawArt(piece.icon->name, {at.x - s / 2, at.y - s / 2, s, s}, mid, SDL_FLIP_NONE,
              Color::white(), false, ps);
    }
    if (!piece.label.empty()) {
      // Across the sector near the rim, on up to two lines, shrunk when it still does not fit.
      const float across =
          std::min(2 * radius * 0.78f * std::sin(std::min(sector, 180.0f) * 0.5f * kDegToRad),
                   radius * 0.9f) *
          0.82f;
      const float px = std::min(radius * 0.115f, across * 0.3f);
      const TextBlock& block =
          texts_->Layout(Tr(piece.label), px / ps, across / ps, TextAlign::Center, true, ps);
      const float k = std::min({1.0f, across / std::max(1.0f, block.width),
                                radius * 0.26f / std::max(1.0f, block.height)});
      const Vector2 at = c + d * (radius * 0.80f);
      DrawTextBlock(block, {at.x - block.width * k / 2, at.y - block.height * k / 2}, k, 1, mid);
    }
  }
}

void SceneRenderer::DrawWheelHighlight(const PrizeWheel& wheel, Vector2 c, float radius,
                                       bool shadeOthers) {
  const int n = static_cast<int>(wheel.pieces.size());
  const int won = wheel.highlightedPiece;
  if (n == 0 || won < 0 || won >= n) return;
  // The other pieces sink into shadow; the won one keeps its colours inside a bright rim, so
  // the eye finds it at once wherever the wheel stands.
  const float sector = 360.0f / n;
  const float from = wheel.angle() + won * sector, to = from + sector;
  if (n > 1 && shadeOthers) painter_.Pie(c, radius, to, from + 360, {0, 0, 0, 0.5f});
  strip_.clear();
  const SDL_Color rim = Painter::ToSdl({1.0f, 0.95f, 0.55f, 1});
  const float inner = radius * 0.955f, outer = radius * 1.045f;
  const int steps = std::max(2, static_cast<int>(std::ceil(sector / 4)));
  for (int k = 0; k < steps; ++k) {
    const Vector2 a = Clockwise(from + sector * k / steps),
                  b = Clockwise(from + sector * (k + 1) / steps);
    const SDL_FPoint p0{c.x + a.x * inner, c.y + a.y * inner},
        p1{c.x + a.x * outer, c.y + a.y * outer}, p2{c.x + b.x * inner, c.y + b.y * inner},
        p3{c.x + b.x * outer, c.y + b.y * outer};
    for (SDL_FPoint p : {p0, p1, p2, p1, p3, p2}) strip_.push_back({p, rim, {0, 0}});
  }
  // The two edges of the piece, from the hub out to the rim.
  const float half = std::max(1.5f, radius * 0.02f);
  for (float deg : {from, to}) {
    const Vector2 d = Clockwise(deg), nrm{-d.y * half, d.x * half};
    const Vector2 tip = c + d * outer, base = c + d * (radius * 0.2f);
    const SDL_FPoint a{base.x + nrm.x, base.y + nrm.y}, b{base.x - nrm.x, base.y - nrm.y},
        e{tip.x + nrm.x, tip.y + nrm.y}, f{tip.x - nrm.x, tip.y - nrm.y};
    for (SDL_FPoint p : {a, b, e, b, f, e}) strip_.push_back({p, rim, {0, 0}});
  }
  painter_.Triangles(strip_);
}

SDL_Texture* SceneRenderer::TurnedFace(const PrizeWheel& wheel, WheelFace& face) {
  if (face.turned.empty()) return nullptr;
  const int n = static_cast<int>(wheel.pieces.size());
  const int lit =
      wheel.highlightedPiece >= 0 && wheel.highlightedPiece < n ? wheel.highlightedPiece : -1;
  // The other pieces' shade is laid on as the turned pixels are uploaded: a new lit piece at
  // the spin's end needs no new turn, and no translucent pie blended over the whole face.
  if (lit >= 0 && n > 1) {
    const float sector = 360.0f / n, from = wheel.angle() + lit * sector;
    face.turned.SetShade(from, from + sector, face.radius * pixelScale_);
  } else {
    face.turned.SetShade(0, 0, 0);
  }
  if (lit != face.litPiece) {
    // A single piece has no shade to change: its rim is drawn over a new turn.
    face.litPiece = lit;
    if (n <= 1) face.turned.Invalidate();
  }
  // A wheel that has stopped is turned smoothly at once: the spin's last frame turns it anyway,
  // and the smooth turn at rest would otherwise follow in the next frame.
  bool fresh = false;
  SDL_Texture* turned =
      face.turned.Turned(renderer_, wheel.angle(), fresh, singlePictures || !wheel.isSpinning());
  if (!turned || !fresh) return turned;
  if (lit >= 0) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, turned) != 0) return turned;
    const float mid = face.turned.size() / 2.0f;
    DrawWheelHighlight(wheel, {mid, mid}, face.radius * pixelScale_, false);
    SDL_SetRenderTarget(renderer_, previous);
  }
  return turned;
}

void SceneRenderer::DrawWheel(const PrizeWheel& wheel, const Box& box, const Style&) {
  const SDL_FRect& r = box.rect;
  // The rim fills the wheel's rect.
  const float radius = std::min(r.w, r.h) * 0.5f / 1.06f;
  if (radius < 4) return;
  const Vector2 c{r.x + r.w / 2, r.y + r.h / 2};
  const float outer = radius * 1.06f;
  const int size = static_cast<int>(std::ceil(2 * outer * pixelScale_)) + 2;
  std::string signature = std::to_string(size);
  for (const WheelPiece& p : wheel.pieces) {
    signature +=
        '|' + p.label + '#' + std::to_string(p.amount) + '#' + (p.icon ? p.icon->name : "");
  }
  if (textures_.surveying()) {
    // Notes what the face is drawn from; the face itself is made once that exists.
    DrawWheelFace(wheel, {size / 2.0f, size / 2.0f}, radius * pixelScale_, 0, pixelScale_);
    DrawWheelParts(wheel, c, radius);
    return;
  }
  WheelFace& face = wheels_[&wheel];
  face.lastUsed = frame_;
  face.radius = radius;
  if (!face.texture || face.signature != signature) {
    // The face is drawn once into a texture and turned as a whole: smooth and cheap each frame.
    face.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, size, size));
    face.signature = signature;
    if (face.texture) {
      SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
      SDL_SetTextureBlendMode(face.texture.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(face.texture.get(), SDL_ScaleModeLinear);
      if (SDL_SetRenderTarget(renderer_, face.texture.get()) == 0) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderClear(renderer_);
        DrawWheelFace(wheel, {size / 2.0f, size / 2.0f}, radius * pixelScale_, 0, pixelScale_);
        face.turned.Set({}, 0);
        if (painter_.software()) {
          std::vector<Uint32> pixels(static_cast<std::size_t>(size) * size);
          if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                   size * 4) == 0) {
            MakeOpaqueWithin(pixels, size, radius * 1.06f * pixelScale_ - 2);
            face.turned.Set(std::move(pixels), size);
          }
        }
        SDL_SetRenderTarget(renderer_, previous);
      } else {
        face.texture.reset();
      }
    }
  }
  const float half = size / pixelScale_ / 2;
  const SDL_FRect dst{c.x - half, c.y - half, 2 * half, 2 * half};
  SDL_Texture* turned = face.texture && painter_.software() ? TurnedFace(wheel, face) : nullptr;
  if (turned) {
    // The face is opaque inside its rim: band by band of rows, what lies wholly inside the
    // rim is copied without blending, only the rim's edge blends, and the corners outside the
    // disc (transparent) are not copied at all.
    const int n = face.turned.size();
    const double mid = n / 2.0, shows = mid + 1;
    const double opaque = radius * 1.06 * pixelScale_ - 3;
    const float k = 1 / pixelScale_;
    auto copy = [&](int x0, int x1, int y, int h, bool solid) {
      if (x1 <= x0) return;
      const SDL_Rect p{x0, y, x1 - x0, h};
      painter_.Texture(turned, {dst.x + p.x * k, dst.y + p.y * k, p.w * k, p.h * k}, 0,
                       SDL_FLIP_NONE, Color::white(), solid, &p);
    };
    constexpr int kBand = 20;
    for (int y = 0; y < n; y += kBand) {
      const int h = std::min(kBand, n - y);
      const double top = y - mid, bottom = y + h - mid;
      const double nearest =
          top <= 0 && bottom >= 0 ? 0 : std::min(std::fabs(top), std::fabs(bottom));
      const double farthest = std::max(std::fabs(top), std::fabs(bottom));
      if (nearest >= shows) continue;
      const double half = std::sqrt(shows * shows - nearest * nearest);
      const int x0 = std::max(0, static_cast<int>(std::floor(mid - half))),
                x1 = std::min(n, static_cast<int>(std::ceil(mid + half)));
      if (farthest >= opaque) {
        copy(x0, x1, y, h, false);
        continue;
      }
      const double inside = std::sqrt(opaque * opaque - farthest * farthest);
      const int s0 = std::max(x0, static_cast<int>(std::ceil(mid - inside))),
                s1 = std::min(x1, static_cast<int>(std::floor(mid + inside)));
      copy(x0, s0, y, h, false);
      copy(s0, s1, y, h, true);
      copy(s1, x1, y, h, false);
    }
  } else if (face.texture) {
    painter_.Texture(face.texture.get(), dst, wheel.angle());
    DrawWheelHighlight(wheel, c, radius);
  } else {
    DrawWheelFace(wheel, c, radius, wheel.angle(), pixelScale_);
    DrawWheelHighlight(wheel, c, radius);
  }
  DrawWheelParts(wheel, c, radius);
}

void SceneRenderer::DrawWheelParts(const PrizeWheel& wheel, Vector2 c, float radius) {
  if (wheel.hubArt) {
    const float hub = radius * 0.22f;
    DrawArt(wheel.hubArt->name, {c.x - hub, c.y - hub, 2 * hub, 2 * hub}, 0, SDL_FLIP_NONE,
            Color::white());
  }
  if (wheel.pointerArt) {
    // The pointer's tip (art 64, 122 of 128) dips just inside the rim at the top.
    const float ph = radius * 0.32f;
    const float tipY = c.y - radius + radius * 0.08f;
    DrawArt(wheel.pointerArt->name, {c.x - ph / 2, tipY - ph * (122.0f / 128.0f), ph, ph}, 0,
            SDL_FLIP_NONE, Color::white());
  }
}

void SceneRenderer::DrawToastPanel(const Toast& toast, const Text* text, const Box& box) {
  if (!text || text->text.empty()) return;
  float k = 1;
  const TextBlock& block = TextLayout(*text, box, 1, k);
  const float w = std::min(box.rect.w + 40, block.width * k + 56);
  const float h = std::max(block.height * k + 26, box.rect.h * 0.6f);
  const float cx = box.rect.x + box.rect.w / 2, cy = box.rect.y + box.rect.h / 2;
  painter_.RoundedRect({cx - w / 2, cy - h / 2, w, h}, std::min(h / 2, 28.0f), toast.background);
}

}  // namespace mf::frontend
