// Mouse, touch, keys and gamepads from SDL events to the engine's input, as the game sees them a
// frame later.
#include "frontend/input_bridge.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/scene_fixture.hpp"

namespace mf::test {
namespace {

// SDL_Event is a union, so the coordinates must go into the member that belongs to the type:
// motion for a move, button for a press or a release. A move drops the button argument. A which of
// 0 stands for an ordinary mouse, while SDL_TOUCH_MOUSEID marks an event that SDL derived from a
// finger.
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
// SDL gives finger positions as fractions of the window, 0 to 1 on each axis, not as pixels. The
// id is what tells one finger's events from another's.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x, e.tfinger.y = y, e.tfinger.fingerId = id;
  return e;
}
// Builds key presses only. A repeat other than 0 marks the event as the keyboard's auto-repeat of
// a key already down.
SDL_Event Key(SDL_Keycode key, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key, e.key.keysym.mod = mod, e.key.repeat = repeat;
  return e;
}

// The game must stay declared before the bridge: members are built in this order, and the bridge
// is handed the game's input. What is fed shows up in input() after the next game.Step(), so the
// tests step between feeding and asking.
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
  // The release brings a position of its own. In the frame that sees it, GetMouseButtonUp is true
  // and GetMouseButton is already false.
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
  // Asks the bridge itself as well as the frame: a press that is ignored must not leave it
  // believing that the pointer is down.
  EXPECT_FALSE(b.bridge.held());
}

TEST(InputBridge, TheFirstFingerIsThePointerInCanvasPixels) {
  Bridge b;
  b.Feed(Finger(SDL_FINGERDOWN, 0.25f, 0.75f, 7));
  b.Feed(Finger(SDL_FINGERDOWN, 0.9f, 0.1f, 8));  // a second finger is ignored
  b.game.Step();
  EXPECT_TRUE(b.input().GetMouseButtonDown(0));
  // The canvas is 720 by 1280 pixels, so (0.25, 0.75) becomes 0.25 * 720 = 180 and 0.75 * 1280 =
  // 960.
  EXPECT_EQ(b.input().mousePosition(), Vector2(180, 960));
  b.Feed(Finger(SDL_FINGERMOTION, 0.9f, 0.1f, 8));
  b.Feed(Finger(SDL_FINGERMOTION, 0.5f, 0.5f, 7));
  b.game.Step();
  EXPECT_EQ(b.input().mousePosition(), Vector2(360, 640));
  b.Feed(Finger(SDL_FINGERUP, 0.9f, 0.1f, 8));
  b.game.Step();
  EXPECT_TRUE(b.input().GetMouseButton(0)) << "the other finger's lift is not the pointer's";
  // Both coordinates lie outside the range 0 to 1: 1.2 is cut to 1, which gives x = 720, and -0.1
  // is cut to 0.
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
  // ReleaseHeld gets no coordinates, so the release must happen at the last place the pointer was
  // seen: the motion's (250, 260), not the press's (200, 200).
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
    // A new bridge and game for each case, so that no key state carries over from the case before.
    Bridge b;
    EXPECT_EQ(b.Feed(Key(c.key, c.mod, c.repeat)), c.action) << SDL_GetKeyName(c.key);
    b.game.Step();
    // All five keys are checked in each case, not only the expected one. With fed set to None the
    // comparison is false for every k, so none may be down: Alt+Return has to toggle fullscreen
    // without the game also seeing Return.
    for (KeyCode k : {KeyCode::Q, KeyCode::E, KeyCode::Escape, KeyCode::Return, KeyCode::F11}) {
      EXPECT_EQ(b.input().GetKeyDown(k), k == c.fed) << SDL_GetKeyName(c.key);
    }
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Bridge b;
  EXPECT_EQ(b.Feed(quit), Action::Quit);
}

// --- gamepads ---

SDL_Event PadButton(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = button;
  return e;
}
// The travel runs from -1 to 1 and is scaled to SDL's 16-bit axis value: 0.3 gives 9830 and -1
// gives -32767, which still fits a Sint16.
SDL_Event Stick(Uint8 axis, float travel) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = static_cast<Sint16>(travel * 32767);
  return e;
}

// The keys the game saw in the next frame.
std::vector<KeyCode> KeysSeen(Bridge& b) {
  // Each call uses up one frame, so two calls in a row look at two different frames. The result
  // follows the order of the list below, not the order of the presses, and expected vectors must
  // be written in that order.
  b.game.Step();
  std::vector<KeyCode> seen;
  for (KeyCode k : {KeyCode::Up, KeyCode::Down, KeyCode::Left, KeyCode::Right, KeyCode::Return,
                    KeyCode::Escape, KeyCode::P, KeyCode::Tab, KeyCode::BackTab, KeyCode::Back}) {
    if (b.input().GetKeyDown(k)) seen.push_back(k);
  }
  return seen;
}

TEST(InputBridge, PadButtonsAreTheKeysThatPlayTheGame) {
  struct Case {
    Uint8 button;
    KeyCode key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::Left},
      {SDL_CONTROLLER_BUTTON_A, KeyCode::Return},
      {SDL_CONTROLLER_BUTTON_B, KeyCode::Back},
      {SDL_CONTROLLER_BUTTON_START, KeyCode::P},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::Tab},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::BackTab},
  };
  for (const Case& c : cases) {
    Bridge b;
    b.Feed(PadButton(SDL_CONTROLLERBUTTONDOWN, c.button));
    // The mapping is asked directly too, since for B the frame shows no key and could not tell
    // Back from a button without a key.
    EXPECT_EQ(frontend::KeyCodeFromPadButton(c.button), c.key) << int(c.button);
    // B is Back, which only ever closes (the focus spends it); the game never sees it.
    const std::vector<KeyCode> seen =
        c.key == KeyCode::Back ? std::vector<KeyCode>{} : std::vector<KeyCode>{c.key};
    EXPECT_EQ(KeysSeen(b), seen) << int(c.button);
    b.Feed(PadButton(SDL_CONTROLLERBUTTONUP, c.button));
    b.bridge.Tick(2);
    EXPECT_TRUE(KeysSeen(b).empty()) << "a released button does not repeat";
  }
  Bridge b;
  b.Feed(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X));
  EXPECT_TRUE(KeysSeen(b).empty()) << "a button the game does not use";
}

TEST(InputBridge, AHeldWayRepeatsAfterADelayAndStopsWhenLetGo) {
  Bridge b;
  b.Feed(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  EXPECT_EQ(KeysSeen(b).size(), 1u);
  b.bridge.Tick(frontend::InputBridge::kRepeatDelay * 0.9);
  EXPECT_TRUE(KeysSeen(b).empty()) << "no repeat before the delay";
  // Together with the 0.9 before it this makes 1.1 times the delay, so the first repeat falls due
  // within this tick.
  b.bridge.Tick(frontend::InputBridge::kRepeatDelay * 0.2);
  EXPECT_EQ(KeysSeen(b), std::vector<KeyCode>{KeyCode::Down});
  b.bridge.Tick(frontend::InputBridge::kRepeatEvery);
  EXPECT_EQ(KeysSeen(b), std::vector<KeyCode>{KeyCode::Down});
  b.Feed(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  b.bridge.Tick(1);
  EXPECT_TRUE(KeysSeen(b).empty());
}

// Pressing and letting go have separate marks. From rest 0.3 is too little and 0.8 presses, yet
// once pressed 0.4 still holds; with a single mark, a stick trembling around it would press again
// and again.
TEST(InputBridge, TheStickPointsPastItsDeadZoneAndLetsGoUnderIt) {
  Bridge b;
  b.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.3f));
  b.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTY, -0.2f));
  b.bridge.Tick(1);
  EXPECT_TRUE(KeysSeen(b).empty()) << "a resting stick's drift moves nothing";
  b.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.8f));
  EXPECT_EQ(KeysSeen(b), std::vector<KeyCode>{KeyCode::Right});
  b.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.4f));  // between the marks: still right
  b.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.9f));
  EXPECT_TRUE(KeysSeen(b).empty()) << "wobbling past the mark is not a second press";
  b.bridge.Tick(frontend::InputBridge::kRepeatDelay + 0.01);
  EXPECT_EQ(KeysSeen(b), std::vector<KeyCode>{KeyCode::Right}) << "held over: repeats";
  // X is still at 0.9 from above, so both axes are past the mark and the full travel of Y decides.
  // Negative Y is up.
  b.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTY, -1.0f));
  EXPECT_EQ(KeysSeen(b), std::vector<KeyCode>{KeyCode::Up}) << "the stronger axis wins";
  // The axes arrive as separate events. After this one Y still points up, and only the next one
  // brings the stick to rest.
  b.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0));
  b.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTY, -0.1f));
  b.bridge.Tick(1);
  EXPECT_TRUE(KeysSeen(b).empty()) << "let go: no more repeats";
}

TEST(InputBridge, ArrowsAndTabRepeatWhileHeldAndShiftTabGoesBack) {
  Bridge b;
  // This event is marked as a repeat and must reach the game all the same, unlike the repeat of Q
  // in the key test above, which is dropped.
  b.Feed(Key(SDLK_DOWN, 0, 1));
  b.Feed(Key(SDLK_TAB, KMOD_LSHIFT));
  EXPECT_EQ(KeysSeen(b), (std::vector<KeyCode>{KeyCode::Down, KeyCode::BackTab}));
}

// A pad plugged in and pulled out while the game runs, through SDL's own virtual device.
TEST(InputBridge, APadPluggedInIsOpenedAndOneTakenOutIsClosed) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  Bridge b;
  auto pump = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) b.Feed(e);
  };
  // Takes in the events of pads that are already connected to the machine, so that the count below
  // starts from them and not from zero.
  pump();
  const std::size_t before = b.bridge.padCount();
  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  pump();
  EXPECT_EQ(b.bridge.padCount(), before + 1);

  // Its A button, pressed on the device, comes through SDL as a pad event.
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  ASSERT_NE(stick, nullptr);
  // This only stores the new state in the virtual device. The updates that follow apply it and
  // queue the event that pump() then feeds to the bridge.
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickUpdate();
  SDL_GameControllerUpdate();
  pump();
  EXPECT_EQ(KeysSeen(b), std::vector<KeyCode>{KeyCode::Return});
  SDL_JoystickClose(stick);

  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  pump();
  EXPECT_EQ(b.bridge.padCount(), before);
  // Handles of pads that were there before the test may still be open, and they have to be closed
  // while the subsystem is running.
  b.bridge.ClosePads();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace mf::test
