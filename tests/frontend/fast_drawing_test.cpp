// The software renderer's fast paths draw what the plain calls would: tiled translucent fills
// cover SDL's own pixels, rounded rectangles have no seams, near-sized textures land pixel for
// pixel, turned pictures turn the right way, art out of its proportions fills its box, and a
// dialog's art, and that of a unit's first spawn, is made before the frame that first shows it;
// a frame's deferred clear (owed until something is drawn where it is due) gives the cleared
// picture.
#include <gtest/gtest.h>

#include <vector>

#include "canvas_builders.hpp"
#include "frontend/asset_locator.hpp"
#include "frontend/painter.hpp"
#include "frontend/scene_renderer.hpp"
#include "frontend/sdl_handles.hpp"
#include "frontend/sprite_textures.hpp"
#include "frontend/turned_picture.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/template.hpp"
#include "support/game_fixture.hpp"

namespace mf::test {
namespace {

using frontend::Painter;

// A software renderer over a picture in memory, cleared to a mid grey.
struct Canvas {
  frontend::SurfacePtr surface;
  frontend::RendererPtr renderer;
  explicit Canvas(int w = 320, int h = 240)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(surface.get())) {
    SDL_SetRenderDrawColor(renderer.get(), 90, 120, 150, 255);
    SDL_RenderClear(renderer.get());
  }
  Uint32 At(int x, int y) {
    SDL_RenderFlush(renderer.get());
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                           y * surface->pitch)[x];
  }
};

int Channel(Uint32 p, int shift) {
  return (p >> shift) & 0xFF;
}
int Distance(Uint32 a, Uint32 b) {
  int d = 0;
  for (int s : {0, 8, 16}) d = std::max(d, std::abs(Channel(a, s) - Channel(b, s)));
  return d;
}

TEST(FastDrawing, TranslucentFillsCoverTheSamePixelsAsSdlsOwn) {
  // Large enough to be tiled, at whole and fractional places, wider than one tile.
  const SDL_FRect cases[] = {{10, 10, 200, 120},
                             {10.6f, 20.3f, 150.4f, 90.7f},
                             {-30.5f, -12.2f, 300, 200},
                             {5, 5, 290.9f, 33.1f}};
  const Color dim{0, 0, 0, 0.55f};
  for (const SDL_FRect& r : cases) {
    Canvas ours, sdl;
    Painter(ours.renderer.get()).FillRect(r, dim);
    SDL_SetRenderDrawBlendMode(sdl.renderer.get(), SDL_BLENDMODE_BLEND);
    const SDL_Color c = Painter::ToSdl(dim);
    SDL_SetRenderDrawColor(sdl.renderer.get(), c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(sdl.renderer.get(), &r);
    int worst = 0;
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) worst = std::max(worst, Distance(ours.At(x, y), sdl.At(x, y)));
    }
    EXPECT_LE(worst, 2) << "rect at " << r.x << ", " << r.y << " size " << r.w << " x " << r.h;
  }
}

TEST(FastDrawing, TranslucentRoundedRectsHaveNoSeams) {
  // Corners and fills meet without overlapping: away from the corners, one colour everywhere.
  for (float x : {20.0f, 20.4f, 20.7f}) {
    Canvas canvas;
    const SDL_FRect r{x, 30.3f, 250.2f, 150.6f};
    Painter(canvas.renderer.get()).RoundedRect(r, 24, {1, 1, 1, 0.5f});
    const Uint32 middle = canvas.At(160, 100);
    for (int y = 60; y < 150; y += 3) {
      for (int px = 24; px < 266; px += 2) {
        ASSERT_EQ(canvas.At(px, y), middle)
            << "at " << px << ", " << y << " (rect at x " << x << ")";
      }
    }
    for (int px = 50; px < 240; ++px) EXPECT_EQ(canvas.At(px, 32), middle) << "top edge at " << px;
  }
}

TEST(FastDrawing, SmallRoundedCornersAreRoundAndMeetTheirFills) {
  // A health bar's corners (a few pixels, made at their own size): the outermost pixel shows
  // mostly the ground, the rest of the bar is its colour with no seam, and it is symmetric.
  for (float x : {20.0f, 20.4f}) {
    for (float a : {1.0f, 0.6f}) {
      Canvas canvas;
      const Color red{0.9f, 0.1f, 0.1f, a};
      Painter(canvas.renderer.get()).RoundedRect({x, 40, 60, 8}, 3, red);
      const Uint32 ground = canvas.At(5, 5), middle = canvas.At(50, 44);
      EXPECT_GT(Distance(middle, ground), 60);
      for (int px = 24; px < 76; ++px) ASSERT_EQ(canvas.At(px, 44), middle) << "at " << px;
      for (int py = 43; py < 46; ++py) EXPECT_EQ(canvas.At(21, py), middle) << "left at " << py;
      for (const auto& [cx, cy] : {std::pair{20, 40}, {79, 40}, {20, 47}, {79, 47}}) {
        EXPECT_LT(Distance(canvas.At(cx, cy), ground), Distance(middle, ground) / 2)
            << "corner " << cx << ", " << cy << " (x " << x << ", alpha " << a << ")";
      }
      if (x == 20.0f) {
        EXPECT_LE(Distance(canvas.At(20, 41), canvas.At(79, 46)), 8);
      }
    }
  }
}

TEST(FastDrawing, ATextureNearItsOwnSizeIsCopiedPixelForPixel) {
  Canvas canvas;
  constexpr int W = 37, H = 23;
  std::vector<Uint32> pixels(W * H);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) pixels[y * W + x] = (x + y) % 2 ? 0xFFFF0000u : 0xFF00FF00u;
  }
  frontend::TexturePtr texture(SDL_CreateTexture(canvas.renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, W, H));
  SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), W * 4);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  // Half a pixel too small, at a fractional place: the checkerboard stays sharp.
  Painter(canvas.renderer.get()).Texture(texture.get(), {10.6f, 5.3f, W - 0.6f, H - 0.4f});
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x)
      ASSERT_EQ(canvas.At(10 + x, 5 + y), pixels[y * W + x]) << x << "," << y;
  }
}

TEST(FastDrawing, TurnedPicturesTurnClockwiseAboutTheirMiddle) {
  // A red mark at the top of a grey square; turned by a quarter it stands at the right.
  constexpr int N = 41;
  std::vector<Uint32> square(N * N, 0xFF808080u);
  for (int y = 2; y < 8; ++y) {
    for (int x = 18; x < 23; ++x) square[y * N + x] = 0xFFFF0000u;
  }
  std::vector<Uint32> out(N * N);
  struct Case {
    double degrees;
    int x, y;  // where the mark's middle lands
  };
  for (const Case& c : {Case{0, 20, 5}, Case{90, 35, 20}, Case{180, 20, 35}, Case{-90, 5, 20}}) {
    for (bool smooth : {true, false}) {
      frontend::TurnedPicture::Turn(square.data(), N, N, N, c.degrees, out.data(), N, N, false,
                                    smooth);
      EXPECT_EQ(out[c.y * N + c.x], 0xFFFF0000u) << c.degrees << " degrees";
      EXPECT_EQ(out[20 * N + 20], 0xFF808080u) << "the middle stays";
    }
  }
  // Turned by a quarter, a 40 × 10 picture keeps its pixels, only standing up.
  std::vector<Uint32> wide(40 * 10);
  for (int i = 0; i < 400; ++i) wide[i] = 0xFF000000u | (i % 40) * 6;
  std::vector<Uint32> tall(10 * 40);
  frontend::TurnedPicture::Turn(wide.data(), 40, 10, 40, 90, tall.data(), 10, 40, false);
  for (int y = 1; y < 39; ++y) EXPECT_EQ(tall[y * 10 + 5], wide[5 * 40 + y]) << y;
}

TEST(FastDrawing, AShadeOnATurnedPictureDarkensAllButItsSectorAndGoesAgain) {
  // The prize wheel's lit piece: the top right quarter stays, the rest of the disc is half
  // dark, outside the disc nothing changes; the shade comes and goes without a new turn.
  constexpr int N = 101;
  Canvas canvas(N, N);
  frontend::TurnedPicture picture;
  picture.Set(std::vector<Uint32>(N * N, 0xFFC8C8C8u), N);
  auto show = [&](bool expectFresh) {
    bool fresh = false;
    SDL_Texture* t = picture.Turned(canvas.renderer.get(), 30, fresh);
    EXPECT_EQ(fresh, expectFresh);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(canvas.renderer.get(), t, nullptr, nullptr);
  };
  show(true);
  show(false);  // the first turn is smooth: the same angle again needs none
  const Uint32 plain = canvas.At(50, 80);
  picture.SetShade(0, 90, 40);
  show(true);
  EXPECT_EQ(canvas.At(70, 30), plain) << "the lit quarter";
  for (auto [x, y] : {std::pair{30, 30}, {30, 70}, {70, 70}}) {
    EXPECT_NEAR(Channel(canvas.At(x, y), 8), Channel(plain, 8) / 2, 2) << x << "," << y;
  }
  show(false);  // nothing changed
  picture.SetShade(0, 0, 0);
  show(true);
  EXPECT_EQ(canvas.At(30, 70), plain) << "the shade is gone";
}

TEST(FastDrawing, ArtOutOfItsProportionsFillsItsBoxAndMirrorsExactly) {
  Canvas canvas(200, 200);
  frontend::SpriteTextures art(canvas.renderer.get(), frontend::FindAssetsFolder());
  // The battlefield is drawn a little wider than its art: rasterised to the box, opaque.
  const frontend::SpriteTexture field = art.Get("battlefield", 770, 666);
  ASSERT_NE(field.texture, nullptr);
  EXPECT_EQ(field.width, 770);
  EXPECT_EQ(field.height, 666);
  EXPECT_TRUE(field.opaque);
  // Square art asked for a pixel off stays square.
  const frontend::SpriteTexture knight = art.Get("knight_0", 64, 63);
  EXPECT_EQ(knight.width, knight.height);

  // A mirrored look is the plain one read from the other side.
  const frontend::SpriteTexture plain = art.Get("archer_0", 60, 60);
  const frontend::SpriteTexture mirrored =
      art.Get("archer_0", 60, 60, frontend::Look::Plain, frontend::kNoTint, SDL_FLIP_HORIZONTAL);
  ASSERT_NE(plain.texture, nullptr);
  ASSERT_NE(mirrored.texture, nullptr);
  Painter painter(canvas.renderer.get());
  painter.Texture(plain.texture, {0, 0, 60, 60});
  painter.Texture(mirrored.texture, {100, 0, 60, 60});
  int differing = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) differing += canvas.At(x, y) != canvas.At(100 + 59 - x, y);
  }
  EXPECT_EQ(differing, 0);
}

TEST(FastDrawing, ArtCopiedInPartsLooksTheSame) {
  // Only the box of what shows is copied, its opaque middle without blending; the picture is
  // the whole texture's blended copy, wherever it lands (fractional places, partly off the
  // canvas), however the art is mirrored or turned, faded or not.
  struct Look {
    const char* name;
    frontend::Mirror mirror;
    float angle;
    int size;
  };
  const SDL_FRect places[] = {
      {40, 30, 0, 0}, {40.7f, 30.4f, 0, 0}, {-17.6f, -9.2f, 0, 0}, {300.5f, 210.8f, 0, 0}};
  int trimmed = 0, solid = 0, turnedSolid = 0;
  for (const Look& look :
       {Look{"archer_0", SDL_FLIP_NONE, 0, 84}, Look{"archer_0", SDL_FLIP_HORIZONTAL, 0, 84},
        Look{"knight_0", SDL_FLIP_VERTICAL, 0, 84}, Look{"knight_0", SDL_FLIP_NONE, 33, 130},
        Look{"knight_0", SDL_FLIP_HORIZONTAL, 250, 130}, Look{"arrow", SDL_FLIP_NONE, 33, 84}}) {
    for (const SDL_FRect& at : places) {
      for (float alpha : {1.0f, 0.8f}) {
        Canvas whole, part;
        frontend::SpriteTextures wholeArt(whole.renderer.get(), frontend::FindAssetsFolder());
        frontend::SpriteTextures partArt(part.renderer.get(), frontend::FindAssetsFolder());
        auto get = [&](frontend::SpriteTextures& a) {
          return look.angle != 0
                     ? a.GetTurned(look.name, look.size, look.size, frontend::Look::Plain,
                                   frontend::kNoTint, look.mirror, look.angle)
                     : a.Get(look.name, look.size, look.size, frontend::Look::Plain,
                             frontend::kNoTint, look.mirror);
        };
        const frontend::SpriteTexture w = get(wholeArt), p = get(partArt);
        ASSERT_NE(p.texture, nullptr) << look.name;
        trimmed += p.inner.w * p.inner.h < p.width * p.height;
        solid += p.solid.w * p.solid.h > 0;
        turnedSolid += look.angle != 0 && p.solid.w * p.solid.h > 0;
        const SDL_FRect dst{at.x, at.y, float(p.width), float(p.height)};
        Painter(whole.renderer.get()).Texture(w.texture, dst, 0, SDL_FLIP_NONE, {1, 1, 1, alpha});
        Painter(part.renderer.get())
            .TrimmedTexture(p.texture, {p.width, p.height}, p.inner, dst, {1, 1, 1, alpha}, false,
                            p.solid);
        int differing = 0;
        for (int y = 0; y < 240; ++y) {
          for (int x = 0; x < 320; ++x) differing += whole.At(x, y) != part.At(x, y);
        }
        EXPECT_EQ(differing, 0) << look.name << " mirrored " << look.mirror << " turned "
                                << look.angle << " at " << at.x << ", " << at.y << " alpha "
                                << alpha;
      }
    }
  }
  EXPECT_GT(trimmed, 0) << "no art had a margin to leave out";
  EXPECT_GT(solid, 0) << "no art had an opaque middle";
  EXPECT_GT(turnedSolid, 0) << "no turned art had an opaque middle";
}

TEST(FastDrawing, ADialogsArtIsMadeBeforeTheFrameThatFirstShowsIt) {
  GameFixture game;
  game.Step(10);
  Canvas canvas(720, 1280);
  frontend::SceneRenderer renderer(canvas.renderer.get(), frontend::FindAssetsFolder(), "",
                                   &game.log());
  renderer.Draw(game.scene());  // the scene's first frame: its hidden dialogs are made too
  // The templates' art comes from a worker meanwhile; what it finishes later is no frame's.
  renderer.textures().FinishBackground();
  game.Step();
  renderer.Draw(game.scene());
  const std::size_t before = renderer.textures().rasterisations();
  game.Tap("WheelButton");
  ASSERT_NE(game.Get<PrizeWheel>("PrizeWheel"), nullptr) << "the wheel's dialog opened";
  renderer.Draw(game.scene());
  EXPECT_EQ(renderer.textures().rasterisations(), before)
      << "no art was rasterised in the frame that first showed the wheel";
  // A button's pressed look (smaller, its label darker) is made ahead too: no new raster, no
  // new text.
  const std::size_t texts = renderer.texts().size();
  game.Press("SpinButton");
  ASSERT_TRUE(game.Get<Button>("SpinButton")->pressed());
  renderer.Draw(game.scene());
  EXPECT_EQ(renderer.textures().rasterisations(), before);
  EXPECT_EQ(renderer.texts().size(), texts)
      << "the frame that first showed the spin button pressed made its label's look";
}

// A dialog's dim is drawn around its panel's opaque middle where the panel covered it the frame
// before, the rest of it once the panel is drawn: frames of a panel that grows, moves and
// shrinks from one frame to the next look as a dim drawn whole under it.
TEST(FastDrawing, ADimLeftOpenForItsPanelLooksAsDrawnWhole) {
  GameFixture game;
  game.Step(10);
  Scene& scene = game.scene();
  Image& dim = Plain(scene, "Dim", {360, 640}, {720, 1280}, {0, 0, 0, 0.55f});
  Image& panel = Plain(scene, "Panel", {0, 0}, {600, 800}, Color::white(), &dim.gameObject());
  panel.sprite = game.engine.sprites.Get("panel");
  ASSERT_NE(panel.sprite, nullptr);
  Canvas canvas(720, 1280);
  frontend::SceneRenderer renderer(canvas.renderer.get(), frontend::FindAssetsFolder(), "",
                                   &game.log());
  struct Look {
    Vector2 at, size;
  };
  const Look looks[] = {{{0, 0}, {600, 800}},    {{0, 0}, {600, 800}},    {{12, -20}, {640, 860}},
                        {{-30, 40}, {500, 700}}, {{-30, 40}, {500, 700}}, {{0, 0}, {600, 800}}};
  // The picture to match: a renderer whose frame before had the panel off the screen, so no
  // part of the dim was covered then (the panel is only moved: hiding it would make the
  // renderer under test forget the frame before too).
  Canvas whole(720, 1280);
  frontend::SceneRenderer fresh(whole.renderer.get(), frontend::FindAssetsFolder(), "",
                                &game.log());
  for (const Look& look : looks) {
    panel.transform().localPosition = {look.at.x, look.at.y, 0};
    panel.gameObject().GetComponent<RectTransform>()->size = look.size;
    renderer.Draw(scene);
    panel.transform().localPosition = {5000, 5000, 0};
    fresh.Draw(scene);
    panel.transform().localPosition = {look.at.x, look.at.y, 0};
    fresh.Draw(scene);
    int differ = 0, worst = 0;
    for (int y = 0; y < 1280; ++y) {
      for (int x = 0; x < 720; ++x) {
        const int d = Distance(canvas.At(x, y), whole.At(x, y));
        differ += d > 0;
        worst = std::max(worst, d);
      }
    }
    EXPECT_EQ(differ, 0) << "panel at " << look.at.x << ", " << look.at.y << " sized "
                         << look.size.x << " x " << look.size.y << ": up to " << worst << " apart";
  }
}

// A scene's first frame has the art its templates show made in the background, a unit's other
// looks included, so no first spawn of an enemy, a boss or a shot waits for the SVG library.
// The same drawing over a canvas cleared first, and over one whose clear is owed (the canvas
// left as the frame before drew it): opaque copies, a fill in the clear's colour over one, a
// clipped opaque fill, translucent things
// over both and over the owed ground, and enough small opaque fills to split what is owed into
// more boxes than it keeps.
TEST(FastDrawing, AnOwedClearGivesThePictureOfAClearedCanvas) {
  frontend::SurfacePtr solid(
      SDL_CreateRGBSurfaceWithFormat(0, 100, 80, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(solid.get(), nullptr, SDL_MapRGBA(solid->format, 200, 40, 40, 255));
  const SDL_Color ground{20, 160, 60, 255};
  auto draw = [&](Canvas& canvas, bool owed) {
    SDL_Renderer* r = canvas.renderer.get();
    Painter painter(r);
    frontend::TexturePtr texture(SDL_CreateTextureFromSurface(r, solid.get()));
    if (owed) {
      painter.clear().Begin(ground);
    } else {
      SDL_SetRenderDrawColor(r, ground.r, ground.g, ground.b, 255);
      SDL_RenderClear(r);
    }
    painter.Texture(texture.get(), {30, 20, 100, 80}, 0, SDL_FLIP_NONE, Color::white(), true);
    // A fill in the ground's colour over the copy, owed too, then partly copied over.
    painter.FillRect({40, 30, 60, 40},
                     Color{ground.r / 255.0f, ground.g / 255.0f, ground.b / 255.0f, 1});
    painter.Texture(texture.get(), {80, 50, 100, 80}, 0, SDL_FLIP_NONE, Color::white(), true);
    painter.FillRect({110, 60, 60, 40}, {0, 0, 1, 0.5f});
    const SDL_Rect clip{0, 150, 320, 90};
    SDL_RenderSetClipRect(r, &clip);
    painter.FillRect({0, 140, 200, 100}, {0.9f, 0.9f, 0.2f, 1});
    painter.RoundedRect({150, 120, 120, 60}, 12, {1, 1, 1, 0.6f});
    SDL_RenderSetClipRect(r, nullptr);
    for (int i = 0; i < 24; ++i)
      painter.FillRect({212.0f + 4 * (i % 6), 10.0f + 9 * (i / 6), 3, 5}, {0, 0, 0, 1});
    painter.Triangles({{{250, 90}, {255, 255, 255, 128}, {0, 0}},
                       {{300, 100}, {255, 255, 255, 128}, {0, 0}},
                       {{260, 130}, {255, 255, 255, 128}, {0, 0}}});
    if (owed) painter.clear().PayAll();
  };
  Canvas cleared, owed;
  draw(cleared, false);
  draw(owed, true);
  int differ = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) differ += cleared.At(x, y) != owed.At(x, y);
  }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(owed.At(5, 5) & 0xFFFFFF, 0x14A03Cu) << "the ground nothing was drawn on";
}

TEST(FastDrawing, FirstSpawnsFindTheirArtMade) {
  GameFixture game;
  game.Step(10);
  Canvas canvas(720, 1280);
  frontend::SceneRenderer renderer(canvas.renderer.get(), frontend::FindAssetsFolder(), "",
                                   &game.log());
  renderer.Draw(game.scene());
  renderer.textures().FinishBackground();  // a player's first seconds in the scene
  game.Step();
  renderer.Draw(game.scene());
  const std::size_t before = renderer.textures().rasterisations();
  const char* kinds[] = {"Prefabs/Knight",     "Prefabs/Archer",     "Prefabs/Mage",
                         "Prefabs/KingKnight", "Prefabs/KingArcher", "Prefabs/KingMage",
                         "Prefabs/Bullet",     "Prefabs/Arrow",      "Prefabs/MageShot",
                         "Prefabs/Orb",        "Prefabs/KingShot"};
  // Several of each unit, so that every look they choose from comes up.
  for (int round = 0; round < 6; ++round) {
    for (const char* kind : kinds) {
      const auto* t = game.engine.resources.Load<Template>(kind);
      ASSERT_NE(t, nullptr) << kind;
      game.scene().pool().Spawn(*t, {-3.0f + round, 4.0f, 0}, 0);
    }
    game.Step();
    renderer.Draw(game.scene());
  }
  EXPECT_EQ(renderer.textures().rasterisations(), before)
      << "a first spawn rasterised its art in the frame that showed it";
}

}  // namespace
}  // namespace mf::test
