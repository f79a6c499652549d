// The renderer on scenes built from engine objects: what a player would notice missing or
// wrong in the picture.
#include <gtest/gtest.h>

#include "frontend/canvas_builders.hpp"
#include "frontend/picture.hpp"
#include "platform/button.hpp"
#include "platform/camera.hpp"
#include "platform/collider2d.hpp"
#include "platform/image.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/rect_transform.hpp"
#include "platform/slider.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text.hpp"
#include "platform/toast.hpp"
#include "platform/ui_control.hpp"
#include "support/scene_fixture.hpp"

namespace mf::test {
namespace {

// World (0, 0) is canvas (360, 640); 80 canvas pixels a world unit.
constexpr float kPpu = 80;
int Px(float worldX) {
  return int(360 + worldX * kPpu);
}
int Py(float worldY) {
  return int(640 - worldY * kPpu);
}

void AddCamera(Scene& s) {
  GameObject& cam = s.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().localPosition = {0, 0, -10};
  cam.AddComponent<Camera>();
}

SpriteRenderer& WorldSprite(Scene& s, const std::string& name, const std::string& art, Vector2 at,
                            Vector2 size = {1.5f, 1.5f}, const std::string& layer = "Default",
                            int order = 0) {
  GameObject& o = s.CreateObject(name);
  o.transform().localPosition = {at.x, at.y, 0};
  auto& r = o.AddComponent<SpriteRenderer>(s.engine().sprites.Get(art, size));
  r.sortingLayerName = layer;
  r.sortingOrder = order;
  return r;
}

constexpr Color kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
bool Greenish(Rgba c) {
  return c.g > 150 && c.r < 110 && c.b < 110;
}
bool Bluish(Rgba c) {
  return c.b > 150 && c.r < 110 && c.g < 110;
}

// --- the world ---

TEST(WorldDrawing, SpritesStackByLayerThenOrderThenCreation) {
  struct Case {
    const char* firstLayer;
    int firstOrder;
    const char* secondLayer;
    int secondOrder;
    bool firstOnTop;
  } cases[] = {
      {"Units", 0, "Board", 5, true},  // the layer decides before the order
      {"Board", 0, "Units", -5, false},
      {"Units", 3, "Units", 1, true},           // same layer: the higher order
      {"Units", 1, "Units", 1, false},          // a tie: the one made later
      {"NoSuchLayer", 0, "Default", 0, false},  // unknown layers count as "Default"
      {"Carried", 0, "Effects", 99, true},
  };
  for (const Case& c : cases) {
    SceneFixture f([&](Scene& s) {
      AddCamera(s);
      WorldSprite(s, "First", "shield", {0, 2}, {2, 2}, c.firstLayer, c.firstOrder).color = kGreen;
      WorldSprite(s, "Second", "shield", {0, 2}, {2, 2}, c.secondLayer, c.secondOrder).color =
          kBlue;
    });
    Picture p = Shoot(f.engine, "sorting");
    Rgba centre = p.Mean(Px(0) - 10, Py(2) - 10, Px(0) + 10, Py(2) + 10);
    EXPECT_EQ(Greenish(centre), c.firstOnTop)
        << c.firstLayer << c.firstOrder << " vs " << c.secondLayer << c.secondOrder;
    EXPECT_EQ(Bluish(centre), !c.firstOnTop) << c.firstLayer << " vs " << c.secondLayer;
  }
}

TEST(WorldDrawing, DamageFlashIsUnmistakablyRed) {
  SceneFixture f([](Scene& s) {
    AddCamera(s);
    WorldSprite(s, "Flashing", "knight_0", {-2, 3}, {2, 2}, "Units").color = Color::red();
    WorldSprite(s, "Normal", "knight_0", {2, 3}, {2, 2}, "Units");
  });
  Picture p = Shoot(f.engine, "flash");
  auto redShareOfInk = [&](float x) {
    long red = 0, ink = 0;
    for (int y = Py(3) - 70; y < Py(3) + 70; ++y) {
      for (int px = Px(x) - 70; px < Px(x) + 70; ++px) {
        Rgba c = p.At(px, y);
        if (c.brightness() < 30 && c.saturation() < 20) continue;  // the empty canvas
        ++ink;
        red += c.reddish();
      }
    }
    return ink ? double(red) / ink : 0;
  };
  EXPECT_GT(redShareOfInk(-2), 0.8);
  EXPECT_LT(redShareOfInk(2), 0.35);
}

TEST(WorldDrawing, TheViewFollowsTheCameraButTheCanvasStays) {
  SceneFixture f([](Scene& s) {
    AddCamera(s);
    WorldSprite(s, "Marker", "shield", {0, 0}, {1, 1}).color = kGreen;
    Plain(s, "Panel", {100, 100}, {60, 60}, kBlue);
  });
  Picture still = Shoot(f.engine, "camera_still");
  EXPECT_TRUE(Greenish(still.At(Px(0), Py(0))));
  // A shake has moved the camera half a unit right and a quarter up.
  f.scene().mainCamera()->transform().localPosition = {0.5f, 0.25f, -10};
  Picture shaken = Shoot(f.engine, "camera_shaken");
  EXPECT_TRUE(Greenish(shaken.At(Px(0) - 40, Py(0) + 20)));
  EXPECT_FALSE(Greenish(shaken.At(Px(0) + 30, Py(0) - 20)));
  EXPECT_TRUE(Bluish(shaken.At(100, 100)));
}

// A camera with a steady area: when it moves, the world in that area is drawn from the rest,
// cleared first (nothing of the moving view shows through), and screen points there convert
// through the steady view; the rest of the screen follows the camera.
TEST(WorldDrawing, ASteadyAreaHoldsStillWhileTheCameraMoves) {
  SceneFixture f([](Scene& s) {
    AddCamera(s);
    WorldSprite(s, "Above", "shield", {0, 4}, {1, 1}).color = kGreen;
    WorldSprite(s, "Below", "shield", {0, -4}, {1, 1}).color = kBlue;
  });
  Camera& camera = *f.scene().mainCamera();
  camera.steadyArea = {0, 640, 720, 640};
  Picture still = Shoot(f.engine, "steady_still");
  camera.transform().localPosition = {0.5f, 0.25f, -10};
  Picture moved = Shoot(f.engine, "steady_moved");
  EXPECT_EQ(moved.Differs(still, 0, 640, 720, 1280), 0) << "the lower half holds still";
  EXPECT_GT(moved.Differs(still, 0, 0, 720, 640), 0.005) << "the upper half follows the camera";
  EXPECT_TRUE(Greenish(moved.At(Px(0) - 40, Py(4) + 20)));

  // Conversions go through the view that shows the point, both ways.
  const Vector3 below = camera.ScreenToWorldPoint({float(Px(0)), float(Py(-4)), 0});
  EXPECT_FLOAT_EQ(below.x, 0);
  EXPECT_FLOAT_EQ(below.y, -4);
  const Vector3 above = camera.ScreenToWorldPoint({float(Px(0)), float(Py(4)), 0});
  EXPECT_FLOAT_EQ(above.x, 0.5f);
  EXPECT_FLOAT_EQ(above.y, 4.25f);
  EXPECT_FLOAT_EQ(camera.WorldToScreenPoint({0, -4, 0}).y, float(Py(-4)));
  EXPECT_FLOAT_EQ(camera.WorldToScreenPoint({0, 4, 0}).x, float(Px(0) - 40));
}

TEST(WorldDrawing, HiddenObjectsAndDisabledRenderersAreNotDrawn) {
  SceneFixture f([](Scene& s) {
    AddCamera(s);
    WorldSprite(s, "Hidden", "shield", {-2, 0}, {1, 1}).gameObject().SetActive(false);
    WorldSprite(s, "Off", "shield", {0, 0}, {1, 1}).enabled = false;
    GameObject& parent = s.CreateObject("Parent");
    WorldSprite(s, "Child", "shield", {2, 0}, {1, 1}).gameObject().transform().SetParent(&parent);
    parent.SetActive(false);
    Plain(s, "HiddenImage", {360, 100}, {50, 50}, kGreen).gameObject().SetActive(false);
    Plain(s, "OffImage", {360, 200}, {50, 50}, kGreen).enabled = false;
  });
  Picture p = Shoot(f.engine, "hidden");
  EXPECT_EQ(p.Share(0, 0, 720, 1280, [](Rgba c) { return c.brightness() > 60; }), 0.0);
}

TEST(WorldDrawing, TurretBadgeSitsUprightAtTheLowerRight) {
  SceneFixture f([](Scene& s) {
    AddCamera(s);
    auto& turret = WorldSprite(s, "Turret", "turret_03", {0, 0}, {2, 2});
    turret.badge = "3";
    turret.transform().localRotation = 90;  // aiming left; the badge does not turn with it
  });
  Picture p = Shoot(f.engine, "badge");
  // Badge centre: 0.36 of the 160 px picture right and down of the centre.
  const int bx = Px(0) + 58, by = Py(0) + 58;
  Rgba middle = p.Mean(bx - 4, by - 4, bx + 4, by + 4);
  EXPECT_GT(middle.brightness(), 100) << "the number's light ink";
  EXPECT_GT(p.Share(bx - 22, by - 22, bx + 22, by + 22,
                    [](Rgba c) { return c.b > c.r + 30 && c.brightness() < 90; }),
            0.1)
      << "the badge's dark blue disc";
  EXPECT_GT(p.Share(bx - 26, by - 26, bx + 26, by + 26,
                    [](Rgba c) { return c.r > 200 && c.g > 160 && c.b < 120; }),
            0.05)
      << "its gold rim";
}

TEST(WorldDrawing, WorldSpaceRectsStandOverTheirUnits) {
  SceneFixture f([](Scene& s) {
    AddCamera(s);
    WorldSprite(s, "Enemy", "knight_0", {-2, 4}, {1.2f, 1.2f}, "Units");
    GameObject& bar = UiObject(s, "HealthBar", {0, 0.9f}, {1.0f, 0.15f}, s.Find("Enemy"));
    bar.GetComponent<RectTransform>()->worldSpace = true;
    bar.AddComponent<Image>().color = kGreen;
  });
  Picture p = Shoot(f.engine, "worldspace");
  EXPECT_TRUE(Greenish(p.At(Px(-2), Py(4.9f))));
  EXPECT_TRUE(Greenish(p.At(Px(-2) + 35, Py(4.9f))));
  EXPECT_FALSE(Greenish(p.At(Px(-2) + 45, Py(4.9f))));
}

TEST(WorldDrawing, AMovingShotLeavesAFadingTrail) {
  SceneFixture f([](Scene& s) {
    AddCamera(s);
    auto& shot = WorldSprite(s, "Bullet", "bullet", {0, 2}, {0.4f, 0.4f}, "Projectiles");
    auto& trail = shot.gameObject().AddComponent<TrailRenderer>();
    trail.time = 0.3f;
    trail.startWidth = 0.3f;
    trail.color = {0, 1, 0, 1};
    shot.gameObject().AddComponent<Rigidbody2D>().velocity = {0, 10};
  });
  f.Step(3);
  Picture p = Shoot(f.engine, "trail");
  const Vector2 head = f.scene().Find("Bullet")->transform().position().xy();
  // Behind the head (below it: it flies up), green near it and fading farther back.
  Rgba near = p.At(Px(head.x), Py(head.y - 0.6f)), far = p.At(Px(head.x), Py(head.y - 2.7f));
  EXPECT_GT(near.g, 120);
  EXPECT_LT(far.g, near.g);
  EXPECT_FALSE(Greenish(p.At(Px(head.x), Py(head.y + 1.0f)))) << "nothing ahead of the shot";
}

}  // namespace
}  // namespace mf::test
