#pragma once
// A bare engine with one scene built by the test, ticked at a fixed 1/60 s.
#include <functional>

#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace mf::test {

class SceneFixture {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit SceneFixture(std::function<void(Scene&)> build = {}, std::uint32_t seed = 1)
      : engine(nullptr, seed) {
    engine.log.echo = false;
    engine.scenes().Register("Assets/Scenes/Test.scene", [build](Scene& s) {
      if (build) build(s);
    });
    engine.scenes().LoadScene("Test");
  }
  Scene& scene() { return *engine.activeScene(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  void RunFor(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  Engine engine;
};

}  // namespace mf::test
