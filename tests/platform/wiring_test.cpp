// The wiring check: every name a scene builder or a template recipe looks up is looked up once
// before the game starts, and what misses is reported with who asked for it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/template.hpp"

namespace mf {
namespace {

struct Wakes : Component {
  static inline int awakes = 0;
  void Awake() override { ++awakes; }
  void Start() override { ++awakes; }
};

// A small content: a gun whose shot template name has a typo, a shot with art, a scene that
// looks for a camera it never built and takes a template for a sound.
struct BrokenContent {
  Engine engine;
  BrokenContent() {
    engine.log.echo = false;
    engine.resources.Add(std::make_unique<Template>(engine, "Prefabs/Shot", [](GameObject& root) {
      root.AddComponent<SpriteRenderer>(root.scene().engine().sprites.Get("shot"));
      root.AddComponent<Wakes>();
    }));
    engine.resources.Add(std::make_unique<Template>(engine, "Prefabs/Gun", [](GameObject& root) {
      root.scene().engine().wiring.Require<Template>("Gun", "Prefabs/Shott");
    }));
    engine.scenes().Register("Assets/Scenes/Main.scene", [](Scene& s) {
      GameObject& o = s.CreateObject("Director");
      o.AddComponent<Wakes>();
      o.AddComponent<SpriteRenderer>(s.engine().sprites.Get("backdrop"));
      s.engine().wiring.Find(s, "Director", "Main Camera");
      s.engine().wiring.Require<AudioClip>("Director", "Prefabs/Shot");
      s.engine().wiring.FindChild(o, "Director", "Muzzle");
    });
  }
};

TEST(Wiring, CheckNamesEveryReferrerAndWhatItMisses) {
  BrokenContent c;
  const auto art = [](std::string_view name) { return name == "shot"; };
  std::vector<std::string> problems = c.engine.wiring.Check(art);
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "Director refers to 'Main Camera', which is not an active object of "
                          "the scene",
                          "Director refers to 'Prefabs/Shot', which is of another kind",
                          "Director refers to 'Muzzle', which is not a child of 'Director'",
                          "scene Main refers to 'backdrop', which is a sprite with no art",
                          "Gun refers to 'Prefabs/Shott', which is not registered",
                      }));
  // Each is logged once as an error, however often it is looked up again.
  c.engine.wiring.Check(art);
  int errors = 0;
  for (const Log::Line& line : c.engine.log.lines()) errors += line.level == Log::Level::Error;
  EXPECT_EQ(errors, 5);
}

TEST(Wiring, CheckRunsNothingOfTheGame) {
  BrokenContent c;
  Engine fresh;
  Wakes::awakes = 0;
  c.engine.wiring.Check();
  // No creation callbacks or start steps, no scene loaded, the game's random untouched.
  EXPECT_EQ(Wakes::awakes, 0);
  EXPECT_EQ(c.engine.activeScene(), nullptr);
  EXPECT_EQ(c.engine.random.Range(0, 1000), fresh.random.Range(0, 1000));
  // The game's scene then builds and wakes as ever.
  c.engine.scenes().LoadScene("Main");
  c.engine.Tick(1.0 / 60);
  EXPECT_EQ(Wakes::awakes, 2);
}

TEST(Wiring, SoundContentHasNoProblems) {
  Engine engine;
  engine.log.echo = false;
  engine.resources.Add(std::make_unique<Template>(engine, "Prefabs/Shot", [](GameObject&) {}));
  engine.scenes().Register("Assets/Scenes/Main.scene", [](Scene& s) {
    s.CreateObject("Main Camera");
    s.engine().wiring.Find(s, "Director", "Main Camera");
    s.engine().wiring.Require<Template>("Director", "Prefabs/Shot");
  });
  EXPECT_TRUE(engine.wiring.Check([](std::string_view) { return true; }).empty());
  EXPECT_TRUE(engine.log.lines().empty());
}

}  // namespace
}  // namespace mf
