#include "platform/engine.hpp"

#include "platform/scene.hpp"

namespace mf {

Engine::Engine(std::unique_ptr<Prefs> prefs, std::uint32_t seed)
    : random(seed),
      prefs_(prefs ? std::move(prefs) : Prefs::InMemory()),
      audio_(std::make_unique<RecordingAudio>()),
      scenes_(*this) {
  prototypes_ = std::make_unique<Scene>(*this, "(prototypes)", true);
  prefs_->onSave = [this](bool saved) { saves_.Saw(saved); };
  prefs_->onProblem = [this](const std::string& error) { log.Error(error); };
}

Engine::~Engine() {
  scenes_.UnloadActive();
  prototypes_.reset();
}

void Engine::Tick(double realSeconds) {
  inFrame_ = true;
  time.Advance(realSeconds);  // 1. clock
  Scene* scene = scenes_.active();
  input.BeginFrame(scene ? &scene->ui() : nullptr);  // 2. input
  if (scene) {
    scene->RunStartSteps();             // 3. start steps
    scene->RunPhysics(time.deltaTime);  // 4. physics
    scene->RunUpdates();                // 5. updates
    scene->RunRoutines();               // 6. routines
    scene->RunRemovals();               // 7. removals
  }
  inFrame_ = false;
  scenes_.EndFrame();   // 7b. scene switch
  saves_.RetryIfDue();  // 7c. a failed save tried again
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  scenes_.UnloadActive();
  prefs_->Save();  // a failure is logged by saves_
}

}  // namespace mf
