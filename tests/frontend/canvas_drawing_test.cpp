// The canvas: images, fills, texts, buttons, sliders, dialogs, the toast and the prize wheel.
#include <gtest/gtest.h>

#include "frontend/canvas_builders.hpp"
#include "frontend/picture.hpp"
#include "platform/button.hpp"
#include "platform/camera.hpp"
#include "platform/image.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/rect_transform.hpp"
#include "platform/slider.hpp"
#include "platform/text.hpp"
#include "platform/toast.hpp"
#include "platform/ui_control.hpp"
#include "support/scene_fixture.hpp"

namespace mf::test {
namespace {

// The returned Text is a live reference into the scene, so callers chain one more setting onto it,
// such as its alignment or colour.
Text& Label(Scene& s, const std::string& name, Vector2 center, Vector2 size, std::string text,
            float fontSize = 40) {
  return UiObject(s, name, center, size).AddComponent<Text>(std::move(text), fontSize);
}

// Counts a pixel as light on brightness alone, whatever its hue. The canvas behind a text has to
// stay at or below 150, or an empty band would look full of letters.
bool Ink(Rgba c) {
  return c.brightness() > 150;
}
// Wants red and blue low as well as green high, so white or grey pixels do not pass as fill.
bool Greenish(Rgba c) {
  return c.g > 150 && c.r < 120 && c.b < 120;
}
constexpr Color kGreen{0, 1, 0, 1};

// The columns and rows of a box that hold light ink: {first x, last x, first y, last y}.
struct Extent {
  // -1 means no pixel matched. All four stay -1 together, so testing x0 alone is enough to tell an
  // empty box.
  int x0 = -1, x1 = -1, y0 = -1, y1 = -1;
};
// The box is half open: bx1 and by1 are not looked at. `ink` is a plain function pointer, so a
// lambda passed here must capture nothing.
Extent InkExtent(const Picture& p, int bx0, int by0, int bx1, int by1, bool (*ink)(Rgba) = Ink) {
  Extent e;
  for (int y = by0; y < by1; ++y) {
    for (int x = bx0; x < bx1; ++x) {
      if (!ink(p.At(x, y))) continue;
      // Columns start over on every row, so both x ends need comparing. Rows only go down the
      // picture, so the first hit settles y0 and the latest hit is y1.
      if (e.x0 < 0 || x < e.x0) e.x0 = x;
      if (x > e.x1) e.x1 = x;
      if (e.y0 < 0) e.y0 = y;
      e.y1 = y;
    }
  }
  return e;
}

// Each rect is 600 wide around x = 360 and so spans 60 to 660. Those are the edges the left and
// right texts must touch, give or take the blank margin of a letter.
TEST(CanvasDrawing, TextsSitInTheirRectsAlignedAsAsked) {
  SceneFixture f([](Scene& s) {
    Label(s, "Left", {360, 100}, {600, 80}, "GET READY").alignment = TextAlign::Left;
    Label(s, "Centre", {360, 250}, {600, 80}, "GET READY");
    Label(s, "Right", {360, 400}, {600, 80}, "GET READY").alignment = TextAlign::Right;
    Label(s, "Faded", {360, 550}, {600, 80}, "GET READY").color = {1, 1, 1, 0};
  });
  Picture p = Shoot(f.engine, "text_align");
  // Each band is exactly one label's rect, such as 100 - 40 to 100 + 40, so the texts cannot be
  // mistaken for each other.
  Extent left = InkExtent(p, 0, 60, 720, 140), centre = InkExtent(p, 0, 210, 720, 290),
         right = InkExtent(p, 0, 360, 720, 440);
  ASSERT_GE(left.x0, 0) << "a text is drawn";
  EXPECT_NEAR(left.x0, 60, 12);
  EXPECT_NEAR((centre.x0 + centre.x1) / 2, 360, 8);
  EXPECT_NEAR(right.x1, 660, 12);
  EXPECT_NEAR((centre.y0 + centre.y1) / 2, 250, 8) << "centred in its rect's height";
  EXPECT_GT(centre.x1 - centre.x0, 150) << "40 px letters";
  EXPECT_EQ(InkExtent(p, 0, 500, 720, 600).x0, -1) << "a fully faded text shows nothing";
}

TEST(CanvasDrawing, MarkupSizesLinesAndWrapping) {
  SceneFixture f([](Scene& s) {
    Label(s, "Plain", {200, 100}, {300, 200}, "88", 30);
    // The tag's 60 has to win over the component's own size of 30, which the plain label beside it
    // keeps.
    Label(s, "Big", {520, 100}, {300, 200}, "<size=60>88</size>", 30);
    Label(s, "TwoLines", {200, 400}, {300, 200}, "88\n88", 30);
    Label(s, "Wrapped", {520, 400}, {200, 300}, "LEVEL UP REWARD TODAY", 30);
    Label(s, "Broken", {360, 700}, {600, 100}, "<size=x>oops</size>", 30);
  });
  Picture p = Shoot(f.engine, "text_markup");
  Extent plain = InkExtent(p, 50, 0, 350, 200), big = InkExtent(p, 370, 0, 670, 200);
  // 60 against 30 gives the ratio of 2. The cast keeps the division from being cut to a whole
  // number.
  EXPECT_NEAR(double(big.y1 - big.y0) / (plain.y1 - plain.y0), 2.0, 0.25);
  Extent two = InkExtent(p, 50, 300, 350, 500);
  EXPECT_GT(two.y1 - two.y0, 1.8 * (plain.y1 - plain.y0)) << "a line break makes two lines";
  // The rect spans x 420 to 620, and the search goes 50 pixels further on both sides, so letters
  // running out of the rect would widen the extent and fail the check.
  Extent wrapped = InkExtent(p, 370, 250, 670, 550);
  EXPECT_LE(wrapped.x1 - wrapped.x0, 210) << "wrapped inside its 200 px";
  EXPECT_GT(wrapped.y1 - wrapped.y0, 3 * (plain.y1 - plain.y0)) << "over several lines";
  Extent broken = InkExtent(p, 0, 650, 720, 750);
  // The four letters of "oops" at size 30 come nowhere near 250 pixels. Only a text with the tags
  // still in it is that wide.
  EXPECT_GT(broken.x1 - broken.x0, 250) << "a broken tag is shown as plain text";
}

TEST(CanvasDrawing, ImageFillsShowOnlyTheirShare) {
  SceneFixture f([](Scene& s) {
    // The bar spans x 160 to 560, so half of it ends at 360. The samples at 350 and 370 stand on
    // either side of that edge.
    Image& bar = Plain(s, "Bar", {360, 200}, {400, 60}, kGreen);
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.5f);
    Image& clock = Plain(s, "Clock", {360, 600}, {300, 300}, kGreen);
    clock.fillMethod = FillMethod::Radial360;
    clock.SetFillAmount(0.25f);
    Image& empty = Plain(s, "Empty", {360, 1000}, {300, 60}, kGreen);
    empty.fillMethod = FillMethod::Horizontal;
    empty.SetFillAmount(0);
    Plain(s, "Rounded", {360, 1150}, {300, 100}, kGreen).cornerRadius = 40;
  });
  Picture p = Shoot(f.engine, "fills");
  EXPECT_TRUE(Greenish(p.At(200, 200)));
  EXPECT_TRUE(Greenish(p.At(350, 200)));
  EXPECT_FALSE(Greenish(p.At(370, 200)));
  // A quarter, clockwise from 12 o'clock: the top-right quadrant only.
  EXPECT_TRUE(Greenish(p.At(450, 520)));
  // These are the sample at (450, 520) mirrored about the centre (360, 600), one in each of the
  // other quadrants.
  for (auto [x, y] : {std::pair{270, 520}, {270, 680}, {450, 680}})
    EXPECT_FALSE(Greenish(p.At(x, y))) << x << "," << y;
  // The box is the empty bar's whole rect, so not even a sliver at its left end is allowed.
  EXPECT_EQ(p.Share(210, 970, 510, 1030, Greenish), 0.0);
  EXPECT_TRUE(Greenish(p.At(360, 1150)));
  // The rect's corner is at (210, 1100) and the rounding circle's centre at (250, 1140). The
  // sample is 38 pixels from that centre both ways, about 54 in a straight line and so outside the
  // radius of 40.
  EXPECT_FALSE(Greenish(p.At(212, 1102))) << "a rounded corner is cut";
}

TEST(CanvasDrawing, ButtonsShowPressedAndDisabledStates) {
  SceneFixture f([](Scene& s) {
    for (auto [name, y] :
         {std::pair{"Normal", 200.0f}, {"Pressed", 500.0f}, {"Disabled", 800.0f}}) {
      GameObject& o = UiObject(s, name, {360, y}, {256, 96});
      o.AddComponent<Image>().sprite = s.engine().sprites.Get("button_green");
      o.AddComponent<Button>();
    }
    s.Find("Disabled")->GetComponent<Button>()->interactable = false;
  });
  // The press is handled in the step that follows, and no release is fed, so the button is still
  // held down when the picture is taken.
  f.engine.input.FeedPointerDown({360, 500});
  f.Step();
  ASSERT_TRUE(f.scene().Find("Pressed")->GetComponent<Button>()->pressed());
  Picture p = Shoot(f.engine, "buttons");
  // Means over the middle 120 x 40 pixels of each button, so a single detail of the art does not
  // decide the result.
  Rgba normal = p.Mean(300, 180, 420, 220), pressed = p.Mean(300, 480, 420, 520),
       disabled = p.Mean(300, 780, 420, 820);
  EXPECT_GT(normal.g, 120);
  EXPECT_LT(pressed.brightness(), normal.brightness() - 15) << "pressed reads darker";
  EXPECT_LT(disabled.saturation(), 30) << "disabled reads grey";
  // Pressed is a little smaller: its left edge has moved in.
  auto leftEdge = [&](int y) {
    // At rest the button is 256 wide and begins at x = 232. The scan starts 32 pixels outside it
    // and goes no further than the middle.
    for (int x = 200; x < 360; ++x) {
      if (p.At(x, y).brightness() > 60) return x;
    }
    return -1;
  };
  EXPECT_GT(leftEdge(500), leftEdge(200) + 3);
}

// Art the scene marks with slices keeps its frame when stretched; unmarked art is scaled.
TEST(CanvasDrawing, SlicedArtKeepsItsFrameWhenStretched) {
  SceneFixture f([](Scene& s) {
    // 600 x 200 from square art: scaled, the 26-unit gold trim would sit 10 pixels down.
    UiObject(s, "Wide", {360, 640}, {600, 200}).AddComponent<Image>().sprite =
        s.engine().sprites.Get("panel");
  });
  auto gold = [](Rgba c) { return c.r > 200 && c.g > 150 && c.b < 110; };
  const int top = 640 - 100;
  EXPECT_FALSE(gold(Shoot(f.engine, "panel_scaled").At(360, top + 30)));
  // The scene is not built again: the slices must reach an Image that already holds this sprite.
  // The scaled picture therefore has to be taken before this line.
  f.engine.sprites.Slice("panel", {48, 48, 48, 48, 48});
  Picture sliced = Shoot(f.engine, "panel_sliced");
  EXPECT_TRUE(gold(sliced.At(360, top + 30))) << "the trim 26..34 units in, one pixel a unit";
  // 60 is the panel's left edge, 360 - 300, and 640 is its middle row, far from the corners.
  EXPECT_TRUE(gold(sliced.At(60 + 30, 640))) << "and as far in at the sides";
  EXPECT_FALSE(gold(sliced.At(360, 640)));
}

TEST(CanvasDrawing, SlidersFillUpToTheirValue) {
  SceneFixture f([](Scene& s) {
    Image& track = Plain(s, "Health", {360, 300}, {400, 40}, {0.1f, 0.1f, 0.1f, 1});
    Slider& hp = track.gameObject().AddComponent<Slider>();
    hp.maxValue = 100;
    // 25 of 100 on a track from x 160 to 560 fills up to 260, between the samples at 200 and 300.
    hp.SetValueWithoutNotify(25);
    hp.interactable = false;
    Image& t2 = Plain(s, "Music", {360, 600}, {200, 50}, {0.1f, 0.1f, 0.1f, 1});
    Slider& music = t2.gameObject().AddComponent<Slider>();
    music.wholeNumbers = true;
    // The track spans x 260 to 460 and the value is at its top end, so the knob is looked for in a
    // box around the right end, 420 to 480.
    music.SetValueWithoutNotify(1);
    // A slider with its own fill image shows that image only up to the value.
    Image& t3 = Plain(s, "Custom", {360, 900}, {400, 40}, {0.1f, 0.1f, 0.1f, 1});
    Slider& custom = t3.gameObject().AddComponent<Slider>();
    custom.SetValueWithoutNotify(0.5f);
    custom.interactable = false;
    // A child's position is relative to its parent, so {0, 0} lays the fill exactly over the
    // track. At half value the blue must stop at x = 360: present at 300, absent at 420.
    custom.fillImage = &Plain(s, "CustomFill", {0, 0}, {400, 40}, {0, 0, 1, 1}, &t3.gameObject());
  });
  Picture p = Shoot(f.engine, "sliders");
  EXPECT_TRUE(Greenish(p.At(200, 300)));
  EXPECT_FALSE(Greenish(p.At(300, 300)));
  EXPECT_EQ(p.Share(150, 250, 570, 350, [](Rgba c) { return c.brightness() > 220; }), 0.0)
      << "no knob on a display bar";
  EXPECT_GT(p.Share(420, 570, 480, 630, [](Rgba c) { return c.brightness() > 220; }), 0.2)
      << "a switch has its knob at the right";
  EXPECT_GT(p.At(300, 900).b, 200);
  EXPECT_LT(p.At(420, 900).b, 100);
}

TEST(CanvasDrawing, TheOpenDialogDimsAndCoversEverythingElse) {
  // Declared before the fixture because the scene builder fills it in through a reference capture.
  // The test needs it later to open the dialog.
  Ref<Dialog> dialog;
  SceneFixture f([&](Scene& s) {
    // Made first, drawn last: dialogs take the pointer, so they are on top.
    Image& dim = Plain(s, "LevelUpDialog", {360, 640}, {720, 1280}, {0, 0, 0, 0.6f});
    dialog = &dim.gameObject().AddComponent<Dialog>();
    Plain(s, "Panel", {0, 0}, {400, 300}, {0, 0, 1, 1}, &dim.gameObject());
    // The dialog starts hidden, so the first picture shows the white Hud alone and Show() has to
    // bring back the backdrop and its child panel together.
    dim.gameObject().SetActive(false);
    Plain(s, "Hud", {360, 640}, {720, 1280}, {1, 1, 1, 1});
  });
  Picture closed = Shoot(f.engine, "dialog_closed");
  EXPECT_GT(closed.At(100, 100).brightness(), 240);
  dialog->Show();
  Picture open = Shoot(f.engine, "dialog_open");
  // Black at 0.6 over white leaves 255 x 0.4 = 102.
  EXPECT_NEAR(open.At(100, 100).brightness(), 102, 12) << "the backdrop dimmed by 60 %";
  // The dimmed Hud would give a blue of only about 102 here, so a value over 240 means the panel
  // is drawn above the backdrop and is not dimmed by it.
  EXPECT_GT(open.At(360, 640).b, 240);
}

TEST(CanvasDrawing, ToastShowsAtTheBottomCentreOnAPanel) {
  SceneFixture f;
  Toast::Show(f.scene(), "You don't have enough coins!", {1, 0.3f, 0.3f, 1});
  f.Step();
  Picture p = Shoot(f.engine, "toast");
  // The toast's colour has a green of 0.3, about 77 of 255, well under the limit, while white or
  // grey light enough in red fails on green.
  auto red = [](Rgba c) { return c.r > 180 && c.g < 130; };
  Extent text = InkExtent(p, 0, 1050, 720, 1250, red);
  ASSERT_GE(text.x0, 0);
  EXPECT_NEAR((text.x0 + text.x1) / 2, 360, 10);
  EXPECT_NEAR((text.y0 + text.y1) / 2, Toast::kCenterY, 14);
  // The box holds 720 x 200 pixels, so the share asks for more than 720 red ones, which a few
  // stray pixels cannot reach.
  EXPECT_GT(p.Share(0, 1050, 720, 1250, red), 0.005) << "in its colour";
  // The panel: darker than the canvas behind it, around the text.
  EXPECT_LT(p.At(text.x0 - 12, int(Toast::kCenterY)).brightness(), p.At(10, 1150).brightness());
  // The toast must be gone after these 2.1 seconds of game time. The same red search then finds
  // nothing.
  f.RunFor(2.1);
  Picture later = Shoot(f.engine, "toast_gone");
  EXPECT_EQ(InkExtent(later, 0, 1050, 720, 1250, red).x0, -1);
}

TEST(CanvasDrawing, PrizeWheelTurnsItsPiecesUnderThePointer) {
  SceneFixture f([](Scene& s) {
    GameObject& o = UiObject(s, "Wheel", {360, 640}, {600, 600});
    PrizeWheel& wheel = o.AddComponent<PrizeWheel>();
    for (int i = 0; i < 4; ++i) {
      wheel.pieces.push_back(
          {i, "x" + std::to_string(i + 1), i + 1, 25, s.engine().sprites.Get("icon_coins")});
    }
    // The front end draws the hub and pointer the scene names for the wheel.
    wheel.hubArt = s.engine().sprites.Get("wheel_hub");
    wheel.pointerArt = s.engine().sprites.Get("wheel_pointer");
  });
  Picture rest = Shoot(f.engine, "wheel_rest");
  // The wheel fills its box; piece 0 starts at
  // 12 o'clock, the others follow clockwise. Samples stay off the pieces' icons and labels.
  const float cx = 360, cy = 640;
  // Samples 180 pixels from the centre, at an angle counted clockwise from the top. Canvas y grows
  // downward, hence the minus before the cosine: 0 degrees gives (360, 460) and 90 gives (540,
  // 640).
  auto at = [&](const Picture& p, float clockwiseDeg) {
    const float a = clockwiseDeg * kDegToRad;
    return p.At(int(cx + 180 * std::sin(a)), int(cy - 180 * std::cos(a)));
  };
  // Adds up the differences of the three channels. The slack absorbs small drawing differences,
  // and the check on neighbouring pieces shows it is still tight enough to tell them apart.
  auto near = [](Rgba a, Rgba b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 40;
  };
  Rgba pieces[4];
  // With four pieces of 90 degrees, the samples fall at 22, 112, 202 and 292 degrees, one in each
  // piece. They must come from the wheel at rest, since they are the reference for the turned one.
  for (int i = 0; i < 4; ++i) pieces[i] = at(rest, 90 * i + 22);
  EXPECT_GT(pieces[0].saturation(), 100);
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(near(pieces[i], pieces[(i + 1) % 4])) << "neighbouring pieces differ";
  // The box is 60 pixels square, from the wheel's top edge at y = 340 down to 400.
  EXPECT_GT(rest.Share(int(cx) - 30, int(cy) - 300, int(cx) + 30, int(cy) - 240,
                       [](Rgba c) { return c.r > 180 && c.g > 130 && c.b < 110; }),
            0.1)
      << "the gold pointer at the top";
  // After a spin, the piece it stopped on shows under the pointer.
  PrizeWheel& wheel = *f.scene().Find("Wheel")->GetComponent<PrizeWheel>();
  wheel.Spin();
  // The guard ends the loop after 2000 steps, so a wheel that never settles cannot hang the test.
  for (int guard = 0; wheel.isSpinning() && guard < 2000; ++guard) f.Step();
  Picture turned = Shoot(f.engine, "wheel_turned");
  // Must stop the test on failure, because the value is used as an index into `pieces` right
  // below.
  ASSERT_GE(wheel.targetPiece(), 0);
  // Looks 12 degrees to either side of the top. Both samples must show the target's colour, so the
  // wheel may not stop with a border between pieces that close to the pointer.
  EXPECT_TRUE(near(at(turned, -12), pieces[wheel.targetPiece()])) << "angle " << wheel.angle();
  EXPECT_TRUE(near(at(turned, 12), pieces[wheel.targetPiece()])) << "angle " << wheel.angle();
}

// The piece a spin won stands out wherever the wheel stands: it keeps its colours, the others
// sink into shadow.
TEST(CanvasDrawing, TheWonPieceIsLitAndTheOthersDimmed) {
  SceneFixture f([](Scene& s) {
    GameObject& o = UiObject(s, "Wheel", {360, 640}, {600, 600});
    PrizeWheel& wheel = o.AddComponent<PrizeWheel>();
    // Without icons or labels the middle of each piece is bare colour, so its mean brightness can
    // be compared between pictures.
    for (int i = 0; i < 4; ++i) wheel.pieces.push_back({i, "", 1, 25, nullptr});
  });
  PrizeWheel& wheel = *f.scene().Find("Wheel")->GetComponent<PrizeWheel>();
  Picture plain = Shoot(f.engine, "wheel_plain");
  // Set by hand, with no spin, so the wheel stands at the same angle in both pictures and each
  // patch covers the same piece.
  wheel.highlightedPiece = 2;
  Picture lit = Shoot(f.engine, "wheel_won");
  auto mean = [](const Picture& p, int piece) {  // a patch in the middle of the piece
    // The middle of piece 2 is at 225 degrees, which puts the patch around (239, 760), at the
    // lower left.
    const float a = (90 * piece + 45) * kDegToRad;
    const int x = int(360 + 170 * std::sin(a)), y = int(640 - 170 * std::cos(a));
    return p.Mean(x - 12, y - 12, x + 12, y + 12).brightness();
  };
  EXPECT_NEAR(mean(lit, 2), mean(plain, 2), 3);
  // The others must lose more than 35 % of their own earlier brightness. Measuring each against
  // itself keeps pieces of naturally different colours comparable.
  for (int other : {0, 1, 3}) EXPECT_LT(mean(lit, other), mean(plain, other) * 0.65) << other;
}

}  // namespace
}  // namespace mf::test
