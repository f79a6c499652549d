/*
 * Plays a text script into the engine, one command per line. Run reads a line, Execute splits it
 * into words and finds the handler in the command table, and the handler feeds pointer or key
 * input, runs frames or writes a JSON picture of the game. A handler returns an empty string for
 * success; other text ends the script. Input commands run a frame after each step they feed, so
 * the game can react before the next line is read. held_, heldAt_ and heldName_ carry a pressed
 * finger from one line to the next.
 */
#include "app/headless_driver.hpp"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/tap_target.hpp"
#include "platform/text.hpp"
#include "platform/ui_control.hpp"

namespace mf {

namespace {

// Splits at any run of whitespace and has no quoting, so an object whose name holds a space can't
// be named in a script.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Takes the word only if all of it is a finite number: "1e2" gives 100, while "3x" fails the
// length test and "nan" the finite test. stod throws on text with no number or one out of range,
// which the catch turns into false. `out` may have been overwritten even when the result is false.
bool ParseNumber(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// Without a main camera the canvas point comes back unconverted.
Vector2 CanvasToWorld(Scene& scene, Vector2 canvas) {
  const Camera* camera = scene.mainCamera();
  if (!camera) return canvas;
  return camera->ScreenToWorldPoint(Vector3(canvas.x, canvas.y, 0)).xy();
}

}  // namespace

// May run fewer than n frames, as a quit or a stop request is looked for before each one.
void HeadlessDriver::Frames(int n) {
  for (int i = 0; i < n && !engine_.quitRequested() && !Stopping(); ++i) engine_.Tick(kFrame);
}

std::string HeadlessDriver::PressObject(const std::string& name, bool down) {
  Scene* scene = engine_.activeScene();
  GameObject* target = scene ? FindTapTarget(*scene, name) : nullptr;
  std::optional<Vector2> at;
  if (target) {
    // May still leave `at` empty, which ends in the same error as finding no object.
    at = TapPointOf(*scene, *target);
  } else if (!down && held_ && heldName_ == name) {
    // What the press opened may have hidden the object (the drop plane goes once its offer
    // shows): the finger comes up where it went down.
    at = heldAt_;
  }
  if (!at) return "no object a tap can reach is named '" + name + "'";
  if (down) {
    PressAt(*at, name);
  } else {
    ReleaseAt(*at);
  }
  return {};
}

// Feeds only the first step of the tap gesture and drops the rest, so the finger stays down until
// a later release.
void HeadlessDriver::PressAt(Vector2 canvas, const std::string& name) {
  PointerGesture tap = PointerGesture::Tap(canvas);
  FeedStep(tap, name);
}

// Moves the finger before lifting it, so the lift happens at this point even if the press was
// elsewhere. heldAt_ keeps its old value; only held_ says whether it counts.
void HeadlessDriver::ReleaseAt(Vector2 canvas) {
  engine_.input.FeedPointerMove(canvas);
  engine_.input.FeedPointerUp(canvas);
  held_ = false;
  heldName_.clear();
  Frames(1);
}

void HeadlessDriver::FeedStep(PointerGesture& gesture, const std::string& name) {
  // Read before FeedNext, which moves the gesture on to its following step.
  const PointerGesture::Step step = gesture.next();
  gesture.FeedNext(engine_.input);
  if (step.kind == PointerGesture::Kind::Down) {
    held_ = true;
    heldAt_ = step.at;
    heldName_ = name;
  } else if (step.kind == PointerGesture::Kind::Up) {
    held_ = false;
    heldName_.clear();
  }
  Frames(1);
}

// The script's commands: name, usage, the number of words after the name, and the handler.
struct HeadlessDriver::Command {
  const char* name;
  const char* usage;
  // An exact count, not a minimum: "drag A B" is three words and passes as 2 + 1, while "drag A"
  // gets the usage text.
  std::size_t args;
  std::string (HeadlessDriver::*run)(const Args&);
};

const std::vector<HeadlessDriver::Command>& HeadlessDriver::Commands() {
  static const std::vector<Command> kCommands = {
      {"tap", "tap NAME", 1, &HeadlessDriver::Tap},
      {"press", "press NAME", 1, &HeadlessDriver::Press},
      {"release", "release NAME", 1, &HeadlessDriver::Release},
      {"drag", "drag FROM TO", 2, &HeadlessDriver::Drag},
      {"point", "point X Y down|move|up", 3, &HeadlessDriver::Point},
      {"key", "key KEY", 1, &HeadlessDriver::Key},
      {"wait", "wait SECONDS", 1, &HeadlessDriver::Wait},
      {"frames", "frames N", 1, &HeadlessDriver::FrameCount},
      {"dump", "dump", 0, &HeadlessDriver::DumpLine},
      {"shot", "shot FILE", 1, &HeadlessDriver::Shot},
      {"quit", "quit", 0, &HeadlessDriver::QuitGame},
  };
  return kCommands;
}

std::string HeadlessDriver::Execute(const std::string& line) {
  std::vector<std::string> w = Words(line);
  // Blank lines and comments succeed without running a frame. A # counts only at the start of the
  // first word; after a command it is one more argument.
  if (w.empty() || w[0][0] == '#') return {};
  for (const Command& c : Commands()) {
    if (w[0] != c.name) continue;
    if (w.size() != c.args + 1) return std::string("usage: ") + c.usage;
    return (this->*c.run)(Args(w.begin() + 1, w.end()));
  }
  return "unknown command '" + w[0] + "'";
}

std::string HeadlessDriver::Tap(const Args& a) {
  if (auto e = PressObject(a[0], true); !e.empty()) return e;
  // Released where it was pressed, as a finger does, whatever the press did to the object.
  ReleaseAt(heldAt_);
  return {};
}

std::string HeadlessDriver::Press(const Args& a) {
  return PressObject(a[0], true);
}

std::string HeadlessDriver::Release(const Args& a) {
  return PressObject(a[0], false);
}

std::string HeadlessDriver::Drag(const Args& a) {
  Scene* scene = engine_.activeScene();
  // Both ends are looked up before any input is fed, so a wrong name leaves no finger down. Their
  // points are fixed here too: the drag doesn't follow an object that moves meanwhile.
  GameObject* from = scene ? FindTapTarget(*scene, a[0]) : nullptr;
  GameObject* to = scene ? FindTapTarget(*scene, a[1]) : nullptr;
  if (!from) return "no object a tap can reach is named '" + a[0] + "'";
  if (!to) return "no object a tap can reach is named '" + a[1] + "'";
  constexpr int kMoveFrames = 10;
  PointerGesture drag =
      PointerGesture::Drag(*TapPointOf(*scene, *from), *TapPointOf(*scene, *to), kMoveFrames);
  while (!drag.done()) FeedStep(drag, a[0]);
  return {};
}

// X and Y are world coordinates, as Dump lists under "controls" when there is a main camera. The
// press is recorded with an empty name, so "release NAME" can't fall back on it; "point X Y up"
// ends it.
std::string HeadlessDriver::Point(const Args& a) {
  double x, y;
  if (!ParseNumber(a[0], x) || !ParseNumber(a[1], y))
    return "point needs two numbers: point X Y down|move|up";
  Scene* scene = engine_.activeScene();
  const Camera* camera = scene ? scene->mainCamera() : nullptr;
  if (!camera) return "the scene has no main camera";
  Vector2 p = camera->WorldToScreenPoint(Vector3(float(x), float(y), 0)).xy();
  if (a[2] == "down") {
    PressAt(p, "");
  } else if (a[2] == "move") {
    engine_.input.FeedPointerMove(p);
    Frames(1);
  } else if (a[2] == "up") {
    ReleaseAt(p);
  } else {
    return "point ends with down, move or up, not '" + a[2] + "'";
  }
  return {};
}

std::string HeadlessDriver::Key(const Args& a) {
  KeyCode key = KeyCodeFromName(a[0]);
  if (key == KeyCode::None) return "unknown key '" + a[0] + "'";
  engine_.input.FeedKey(key);
  Frames(1);
  return {};
}

std::string HeadlessDriver::Wait(const Args& a) {
  double s;
  constexpr double kMaxSeconds = kMaxFrames * kFrame;
  // The range is checked before the cast below, which keeps the frame count within an int. Time is
  // rounded to the nearest frame, so a wait under half a frame runs none.
  if (!ParseNumber(a[0], s) || s < 0 || s > kMaxSeconds)
    return "wait needs a number of seconds from 0 to " + std::to_string(std::lround(kMaxSeconds));
  Frames(static_cast<int>(std::lround(s / kFrame)));
  return {};
}

std::string HeadlessDriver::FrameCount(const Args& a) {
  double n;
  if (!ParseNumber(a[0], n) || n < 0 || n != std::floor(n) || n > kMaxFrames)
    return "frames needs a whole number from 0 to " + std::to_string(kMaxFrames);
  Frames(static_cast<int>(n));
  return {};
}

std::string HeadlessDriver::DumpLine(const Args&) {
  out_ << Dump() << std::endl;  // flushed: a watching program sees it at once
  return {};
}

std::string HeadlessDriver::Shot(const Args& a) {
  if (!screenshot_) return "screenshots are not built into this binary";
  std::string error = screenshot_(engine_, a[0]);
  return error.empty() ? std::string() : "shot failed: " + error;
}

std::string HeadlessDriver::QuitGame(const Args&) {
  engine_.Quit();
  return {};
}

// Returns 0 at the end of the script, after a quit or on a stop request, and 2 at the first
// command that fails. Line numbers start at 1 and count blank and comment lines. Quit is tested
// before getline, so no further line is waited for once the game has quit.
int HeadlessDriver::Run(std::istream& script) {
  std::string line;
  for (int number = 1; !engine_.quitRequested() && std::getline(script, line); ++number) {
    // Tested again after the read, since a stop may arrive while getline waits for input; the line
    // just read is then not run.
    if (Stopping()) {
      std::cerr << "script stopped before line " << number << "\n";
      return 0;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string error = Execute(line);
    if (!error.empty()) {
      std::cerr << "script line " << number << ": " << error << "\n";
      return 2;
    }
    if (Stopping()) {
      std::cerr << "script stopped at line " << number << "\n";
      return 0;
    }
  }
  return 0;
}

std::string HeadlessDriver::Dump() {
  using nlohmann::json;
  json out = json::object();
  Scene* scene = engine_.activeScene();
  out["scene"] = engine_.scenes().activeName();
  out["time"] = engine_.time.time;
  out["timeScale"] = engine_.time.timeScale;
  json store = json::object();
  engine_.prefs().ForEach([&](const std::string& key, const Prefs::Value& v) {
    if (const int* i = std::get_if<int>(&v)) {
      store[key] = *i;
    } else {
      store[key] = std::get<std::string>(v);
    }
  });
  out["store"] = store;
  json texts = json::object(), dialogs = json::object(), controls = json::object(),
       tags = json::object();
  if (scene) {
    for (const auto& o : scene->objects()) {
      for (const auto& c : o->components()) {
        // Only texts on show are listed, while dialogs are listed even on inactive objects, with
        // their shown state.
        if (auto* t = dynamic_cast<const Text*>(c.get())) {
          if (!o->activeInHierarchy() || !t->enabled) continue;
          // Several active objects sharing a name give an array, in creation order.
          if (!texts.contains(o->name)) {
            texts[o->name] = t->text;
          } else if (texts[o->name].is_array()) {
            texts[o->name].push_back(t->text);
          } else {
            // The second text of a name turns the single value into an array: "1" then "2" gives
            // ["1","2"], and a third is appended by the branch above.
            texts[o->name] = json::array({texts[o->name], t->text});
          }
        } else if (auto* d = dynamic_cast<const Dialog*>(c.get())) {
          dialogs[o->name] = d->shown();
        }
      }
      if (o->activeInHierarchy() && o->tag != ObjectTag::kUntagged) {
        tags[o->tag.str()] = tags.value(o->tag.str(), 0) + 1;
      }
    }
    for (const TapTarget& t : TapTargets(*scene)) {
      // The first target of a name keeps the entry; later ones are left out.
      if (controls.contains(t.object->name)) continue;
      Vector2 world = CanvasToWorld(*scene, t.canvas);
      controls[t.object->name] = json::array({world.x, world.y});
    }
  }
  out["texts"] = texts;
  out["dialogs"] = dialogs;
  out["controls"] = controls;
  out["tags"] = tags;
  json log = json::array();
  for (const Log::Line& line : engine_.log.TakeNew()) {
    log.push_back(json::array({line.level == Log::Level::Error ? "error" : "info", line.text}));
  }
  out["log"] = log;
  // Written without indentation, so a dump is one output line, with line breaks inside texts
  // escaped. Invalid UTF-8 is replaced; the default handler would throw.
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace mf
