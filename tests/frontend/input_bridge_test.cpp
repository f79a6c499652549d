// Mouse, touch and keys from SDL events to the engine's input, as the game sees them a frame later.
#include "frontend/input_bridge.hpp"

#include <gtest/gtest.h>

#include "support/scene_fixture.hpp"

namespace mf::test {
namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.which = which;
  } else {
    e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
  }
  return e;
}
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x, e.tfinger.y = y, e.tfinger.fingerId = id;
  return e;
}
SDL_Event Key(SDL_Keycode key, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key, e.key.keysym.mod = mod, e.key.repeat = repeat;
  return e;
}

struct Bridge {
  SceneFixture game;
  frontend::InputBridge bridge{game.engine.input};
  frontend::InputBridge::Action Feed(const SDL_Event& e) { return bridge.Handle(e); }
  Input& input() { return game.engine.input; }
};

TEST(InputBridge, MouseDragBecomesAPointerGesture) {
  Bridge b;
  b.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 900));
  b.game.Step();
  EXPECT_TRUE(b.input().GetMouseButtonDown(0));
  EXPECT_EQ(b.input().mousePosition(), Vector2(100, 900));
  b.Feed(Mouse(SDL_MOUSEMOTION, 300, 700));
  b.game.Step();
  EXPECT_TRUE(b.input().GetMouseButton(0));
  EXPECT_EQ(b.input().mousePosition(), Vector2(300, 700));
  b.Feed(Mouse(SDL_MOUSEBUTTONUP, 310, 690));
  b.game.Step();
  EXPECT_TRUE(b.input().GetMouseButtonUp(0));
  EXPECT_FALSE(b.input().GetMouseButton(0));
}

TEST(InputBridge, OnlyTheLeftButtonAndRealMiceCount) {
  Bridge b;
  b.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT));
  b.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT,
               SDL_TOUCH_MOUSEID));  // made up from a touch
  b.game.Step();
  EXPECT_FALSE(b.input().GetMouseButtonDown(0));
  EXPECT_FALSE(b.bridge.held());
}

TEST(InputBridge, TheFirstFingerIsThePointerInCanvasPixels) {
  Bridge b;
  b.Feed(Finger(SDL_FINGERDOWN, 0.25f, 0.75f, 7));
  b.Feed(Finger(SDL_FINGERDOWN, 0.9f, 0.1f, 8));  // a second finger is ignored
  b.game.Step();
  EXPECT_TRUE(b.input().GetMouseButtonDown(0));
  EXPECT_EQ(b.input().mousePosition(), Vector2(180, 960));
  b.Feed(Finger(SDL_FINGERMOTION, 0.9f, 0.1f, 8));
  b.Feed(Finger(SDL_FINGERMOTION, 0.5f, 0.5f, 7));
  b.game.Step();
  EXPECT_EQ(b.input().mousePosition(), Vector2(360, 640));
  b.Feed(Finger(SDL_FINGERUP, 0.9f, 0.1f, 8));
  b.game.Step();
  EXPECT_TRUE(b.input().GetMouseButton(0)) << "the other finger's lift is not the pointer's";
  b.Feed(Finger(SDL_FINGERUP, 1.2f, -0.1f, 7));
  b.game.Step();
  EXPECT_TRUE(b.input().GetMouseButtonUp(0));
  EXPECT_EQ(b.input().mousePosition(), Vector2(720, 0)) << "beyond the canvas counts as its edge";
}

TEST(InputBridge, LosingTheWindowMidPressLetsGo) {
  Bridge b;
  b.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 200, 200));
  b.Feed(Mouse(SDL_MOUSEMOTION, 250, 260));
  b.game.Step();
  b.bridge.ReleaseHeld();
  b.game.Step();
  EXPECT_TRUE(b.input().GetMouseButtonUp(0));
  EXPECT_EQ(b.input().mousePosition(), Vector2(250, 260));
  b.bridge.ReleaseHeld();  // nothing held: nothing happens
  b.game.Step();
  EXPECT_FALSE(b.input().GetMouseButtonUp(0));
}

TEST(InputBridge, KeysTheGameKnowsAreFedAndWindowKeysAreNot) {
  using Action = frontend::InputBridge::Action;
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    Uint8 repeat;
    KeyCode fed;
    Action action;
  } cases[] = {
      {SDLK_q, 0, 0, KeyCode::Q, Action::None},
      {SDLK_e, 0, 0, KeyCode::E, Action::None},
      {SDLK_ESCAPE, 0, 0, KeyCode::Escape, Action::None},
      {SDLK_RETURN, 0, 0, KeyCode::Return, Action::None},
      {SDLK_q, 0, 1, KeyCode::None, Action::None},  // a held key's repeats are not new presses
      {SDLK_F11, 0, 0, KeyCode::None, Action::ToggleFullscreen},
      {SDLK_RETURN, KMOD_LALT, 0, KeyCode::None, Action::ToggleFullscreen},
      {SDLK_z, 0, 0, KeyCode::None, Action::None},
  };
  for (const Case& c : cases) {
    Bridge b;
    EXPECT_EQ(b.Feed(Key(c.key, c.mod, c.repeat)), c.action) << SDL_GetKeyName(c.key);
    b.game.Step();
    for (KeyCode k : {KeyCode::Q, KeyCode::E, KeyCode::Escape, KeyCode::Return, KeyCode::F11}) {
      EXPECT_EQ(b.input().GetKeyDown(k), k == c.fed) << SDL_GetKeyName(c.key);
    }
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Bridge b;
  EXPECT_EQ(b.Feed(quit), Action::Quit);
}

}  // namespace
}  // namespace mf::test
