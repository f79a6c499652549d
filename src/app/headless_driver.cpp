#include "app/headless_driver.hpp"

#include <cmath>
#include <iostream>
#include <map>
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

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool ParseNumber(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

Vector2 CanvasToWorld(Scene& scene, Vector2 canvas) {
  const Camera* camera = scene.mainCamera();
  if (!camera) return canvas;
  return camera->ScreenToWorldPoint(Vector3(canvas.x, canvas.y, 0)).xy();
}

}  // namespace

void HeadlessDriver::Frames(int n) {
  for (int i = 0; i < n && !engine_.quitRequested() && !Stopping(); ++i) engine_.Tick(kFrame);
}

std::string HeadlessDriver::PressObject(const std::string& name, bool down) {
  Scene* scene = engine_.activeScene();
  GameObject* target = scene ? FindTapTarget(*scene, name) : nullptr;
  std::optional<Vector2> at;
  if (target) {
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

void HeadlessDriver::PressAt(Vector2 canvas, const std::string& name) {
  engine_.input.FeedPointerMove(canvas);
  engine_.input.FeedPointerDown(canvas);
  held_ = true;
  heldAt_ = canvas;
  heldName_ = name;
  Frames(1);
}

void HeadlessDriver::ReleaseAt(Vector2 canvas) {
  engine_.input.FeedPointerMove(canvas);
  engine_.input.FeedPointerUp(canvas);
  held_ = false;
  heldName_.clear();
  Frames(1);
}

std::string HeadlessDriver::Execute(const std::string& line) {
  std::vector<std::string> w = Words(line);
  if (w.empty() || w[0][0] == '#') return {};
  const std::string& cmd = w[0];
  auto args = [&](std::size_t n) { return w.size() == n + 1; };
  if (cmd == "tap" && args(1)) {
    if (auto e = PressObject(w[1], true); !e.empty()) return e;
    // Released where it was pressed, as a finger does, whatever the press did to the object.
    ReleaseAt(heldAt_);
    return {};
  }
  if (cmd == "press" && args(1)) return PressObject(w[1], true);
  if (cmd == "release" && args(1)) return PressObject(w[1], false);
  if (cmd == "drag" && args(2)) {
    Scene* scene = engine_.activeScene();
    GameObject* from = scene ? FindTapTarget(*scene, w[1]) : nullptr;
    GameObject* to = scene ? FindTapTarget(*scene, w[2]) : nullptr;
    if (!from) return "no object a tap can reach is named '" + w[1] + "'";
    if (!to) return "no object a tap can reach is named '" + w[2] + "'";
    Vector2 a = *TapPointOf(*scene, *from), b = *TapPointOf(*scene, *to);
    PressAt(a, w[1]);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
      engine_.input.FeedPointerMove(a + (b - a) * (float(i) / kSteps));
      Frames(1);
    }
    ReleaseAt(b);
    return {};
  }
  if (cmd == "point" && args(3)) {
    double x, y;
    if (!ParseNumber(w[1], x) || !ParseNumber(w[2], y))
      return "point needs two numbers: point X Y down|move|up";
    Scene* scene = engine_.activeScene();
    const Camera* camera = scene ? scene->mainCamera() : nullptr;
    if (!camera) return "the scene has no main camera";
    Vector2 p = camera->WorldToScreenPoint(Vector3(float(x), float(y), 0)).xy();
    if (w[3] == "down") {
      PressAt(p, "");
    } else if (w[3] == "move") {
      engine_.input.FeedPointerMove(p);
      Frames(1);
    } else if (w[3] == "up") {
      ReleaseAt(p);
    } else {
      return "point ends with down, move or up, not '" + w[3] + "'";
    }
    return {};
  }
  if (cmd == "key" && args(1)) {
    KeyCode key = KeyCodeFromName(w[1]);
    if (key == KeyCode::None) return "unknown key '" + w[1] + "'";
    engine_.input.FeedKey(key);
    Frames(1);
    return {};
  }
  if (cmd == "wait" && args(1)) {
    double s;
    constexpr double kMaxSeconds = kMaxFrames * kFrame;
    if (!ParseNumber(w[1], s) || s < 0 || s > kMaxSeconds)
      return "wait needs a number of seconds from 0 to " + std::to_string(std::lround(kMaxSeconds));
    Frames(static_cast<int>(std::lround(s / kFrame)));
    return {};
  }
  if (cmd == "frames" && args(1)) {
    double n;
    if (!ParseNumber(w[1], n) || n < 0 || n != std::floor(n) || n > kMaxFrames)
      return "frames needs a whole number from 0 to " + std::to_string(kMaxFrames);
    Frames(static_cast<int>(n));
    return {};
  }
  if (cmd == "dump" && args(0)) {
    out_ << Dump() << std::endl;  // flushed: a watching program sees it at once
    return {};
  }
  if (cmd == "shot" && args(1)) {
    if (!screenshot_) return "screenshots are not built into this binary";
    std::string error = screenshot_(engine_, w[1]);
    return error.empty() ? std::string() : "shot failed: " + error;
  }
  if (cmd == "quit" && args(0)) {
    engine_.Quit();
    return {};
  }
  static const std::map<std::string, std::string> kUsage = {{"tap", "tap NAME"},
                                                            {"press", "press NAME"},
                                                            {"release", "release NAME"},
                                                            {"drag", "drag FROM TO"},
                                                            {"point", "point X Y down|move|up"},
                                                            {"key", "key KEY"},
                                                            {"wait", "wait SECONDS"},
                                                            {"frames", "frames N"},
                                                            {"dump", "dump"},
                                                            {"shot", "shot FILE"},
                                                            {"quit", "quit"}};
  if (auto it = kUsage.find(cmd); it != kUsage.end()) return "usage: " + it->second;
  return "unknown command '" + cmd + "'";
}

int HeadlessDriver::Run(std::istream& script) {
  std::string line;
  for (int number = 1; !engine_.quitRequested() && std::getline(script, line); ++number) {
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
        if (auto* t = dynamic_cast<const Text*>(c.get())) {
          if (!o->activeInHierarchy() || !t->enabled) continue;
          // Several active objects sharing a name give an array, in creation order.
          if (!texts.contains(o->name)) {
            texts[o->name] = t->text;
          } else if (texts[o->name].is_array()) {
            texts[o->name].push_back(t->text);
          } else {
            texts[o->name] = json::array({texts[o->name], t->text});
          }
        } else if (auto* d = dynamic_cast<const Dialog*>(c.get())) {
          dialogs[o->name] = d->shown();
        }
      }
      if (o->activeInHierarchy() && o->tag != "Untagged") {
        tags[o->tag] = tags.value(o->tag, 0) + 1;
      }
    }
    for (const TapTarget& t : TapTargets(*scene)) {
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
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace mf
