// The keyboard focus over a scene's controls: where the arrows and Tab take it, what Return and
// Escape press, how a dialog traps it, and what of the keys the game still sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/button.hpp"
#include "platform/camera.hpp"
#include "platform/collider2d.hpp"
#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"
#include "platform/slider.hpp"
#include "platform/ui_control.hpp"
#include "support/scene_fixture.hpp"

namespace mf::test {
namespace {

// Six buttons in two rows (left, middle, right at x 160, 360, 560; rows at y 300 and 600), the
// middle one of the top row greyed; a sound switch under them; a dialog with two buttons, shut.
struct Screen {
  std::vector<std::string> clicks;
  Dialog* dialog = nullptr;
  Slider* sound = nullptr;
  Button* greyed = nullptr;
  // Declared after the members Build writes to, so they are initialised before the fixture gets
  // the callback; placed above them, their own initialisers could run after Build and wipe the
  // pointers it stored. The callback holds this, so a Screen must stay where it was made.
  SceneFixture game{[this](Scene& s) { Build(s); }};

  // The position is local to the parent: "Yes" at {-120, 150} under the panel at {360, 640} stands
  // at (240, 790) on the canvas, and "No" at (480, 790).
  GameObject& Area(Scene& s, std::string name, Vector2 at, Vector2 size, GameObject* parent) {
    GameObject& o = s.CreateObject(std::move(name), parent);
    o.transform().localPosition = at;
    o.AddComponent<RectTransform>(size);
    return o;
  }
  Button& Make(Scene& s, const std::string& name, Vector2 at, GameObject* parent = nullptr) {
    Button& b = Area(s, name, at, {160, 90}, parent).AddComponent<Button>();
    // The name is captured by value because the callers pass temporaries built from literals,
    // which are gone long before a click.
    b.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  void Build(Scene& s) {
    const char* names[2][3] = {{"TopLeft", "TopMiddle", "TopRight"},
                               {"BottomLeft", "BottomMiddle", "BottomRight"}};
    for (int row = 0; row < 2; ++row) {
      for (int col = 0; col < 3; ++col)
        Make(s, names[row][col], {160.0f + 200 * col, 300.0f + 300 * row});
    }
    greyed = s.Find("TopMiddle")->GetComponent<Button>();
    greyed->interactable = false;
    sound = &Area(s, "Sound", {360, 900}, {160, 44}, nullptr).AddComponent<Slider>();
    // Whole numbers make the slider a two-state switch here. It starts at 1, so the first press
    // takes it to 0 and the second back to 1.
    sound->wholeNumbers = true;
    sound->SetValueWithoutNotify(1);
    GameObject& panel = Area(s, "Dialog", {360, 640}, {600, 500}, nullptr);
    dialog = &panel.AddComponent<Dialog>();
    Make(s, "Yes", {-120, 150}, &panel);
    dialog->cancelControl = &Make(s, "No", {120, 150}, &panel);
    // Hidden last, once its buttons exist. Until Show, "Yes" and "No" are no stops, which leaves
    // six: five live buttons and the switch.
    panel.SetActive(false);
  }

  // An empty string stands for no focus shown, so each object the focus can reach needs a name of
  // its own.
  std::string Focused() {
    GameObject* f = game.scene().ui().focus().focused();
    return f ? f->name : "";
  }
  // One key per frame: the fed key takes effect in the step that follows it.
  void Key(KeyCode key) {
    game.engine.input.FeedKey(key);
    game.Step();
  }
  // Presses `key` and tells whether the game saw it in that frame.
  bool GameSees(KeyCode key) {
    // The key state is read after the step, when the focus has already had its chance to take the
    // key; false means it did.
    Key(key);
    return game.engine.input.GetKeyDown(key);
  }
};

TEST(Focus, TheFirstKeyOnlyShowsTheFocusAndAPersonsPressHidesIt) {
  Screen s;
  EXPECT_EQ(s.Focused(), "");
  EXPECT_FALSE(s.game.scene().ui().focus().outline());
  EXPECT_FALSE(s.GameSees(KeyCode::Return)) << "the key that shows the focus is the focus's";
  // The canvas centre is (360, 640): BottomMiddle is 40 away, BottomLeft and BottomRight about
  // 204, Sound 260.
  EXPECT_EQ(s.Focused(), "BottomMiddle") << "the stop nearest the middle of the canvas";
  EXPECT_TRUE(s.clicks.empty()) << "the first key presses nothing";
  ASSERT_TRUE(s.game.scene().ui().focus().outline());
  // The outline starts at the button's left edge: centre 360 less half of its width of 160.
  EXPECT_EQ(s.game.scene().ui().focus().outline()->x, 280);

  // The point (20, 20) is outside all the controls (TopLeft begins at x 80), so the press alone
  // hides the outline and no click is logged.
  s.game.engine.input.FeedPointerDown({20, 20});
  s.game.Step();
  s.game.engine.input.FeedPointerUp({20, 20});
  s.game.Step();
  EXPECT_EQ(s.Focused(), "") << "the pointer's player sees no outline";
  s.Key(KeyCode::Return);
  EXPECT_EQ(s.Focused(), "BottomMiddle") << "shown again where it was";
  EXPECT_TRUE(s.clicks.empty());
  s.Key(KeyCode::Space);
  EXPECT_EQ(s.clicks, std::vector<std::string>{"BottomMiddle"});
}

TEST(Focus, ArrowsGoToTheNearestStopThatWayAndPassOverGreyedOnes) {
  // Each case starts from BottomMiddle. TopLeft and TopRight are equally far from it, 200 across
  // and 300 up, so the first case also pins the tie: the one made first wins. In the fifth, Left
  // and Up reach TopLeft, and Right then skips the greyed button.
  struct Case {
    std::vector<KeyCode> keys;
    std::string lands;
  } cases[] = {
      {{KeyCode::Up}, "TopLeft"},  // the greyed middle above is no stop: the nearer of the two
      {{KeyCode::Right}, "BottomRight"},
      {{KeyCode::Right, KeyCode::Right}, "BottomRight"},  // the edge holds
      {{KeyCode::Down}, "Sound"},
      {{KeyCode::Left, KeyCode::Up, KeyCode::Right}, "TopRight"},
      {{KeyCode::Down, KeyCode::Down, KeyCode::Up}, "BottomMiddle"},
  };
  for (const Case& c : cases) {
    // A fresh screen for each case, since the focus remembers where it was.
    Screen s;
    s.Key(KeyCode::Down);  // shows the focus on BottomMiddle
    // The focus takes an arrow even when it cannot move, as with the second Right at the edge.
    for (KeyCode k : c.keys) EXPECT_FALSE(s.GameSees(k));
    EXPECT_EQ(s.Focused(), c.lands) << "case ending at " << c.lands;
  }
}

TEST(Focus, TabFollowsReadingOrderAndWrapsBothWays) {
  Screen s;
  s.Key(KeyCode::Tab);
  EXPECT_EQ(s.Focused(), "TopLeft") << "Tab shows the first in reading order";
  std::vector<std::string> seen;
  // Six presses for six stops: the last one wraps from Sound to TopLeft, and BackTab then crosses
  // the same seam the other way.
  for (int i = 0; i < 6; ++i) {
    s.Key(KeyCode::Tab);
    seen.push_back(s.Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"TopRight", "BottomLeft", "BottomMiddle", "BottomRight",
                                            "Sound", "TopLeft"}));
  s.Key(KeyCode::BackTab);
  EXPECT_EQ(s.Focused(), "Sound");
}

TEST(Focus, ReturnFlipsASwitchAndPressesAButton) {
  Screen s;
  // The first Down only shows the focus on BottomMiddle; the second moves it to Sound.
  s.Key(KeyCode::Down);
  s.Key(KeyCode::Down);
  ASSERT_EQ(s.Focused(), "Sound");
  s.Key(KeyCode::Return);
  EXPECT_EQ(s.sound->value(), 0);
  s.Key(KeyCode::Space);
  EXPECT_EQ(s.sound->value(), 1);
  s.Key(KeyCode::Up);
  s.Key(KeyCode::Return);
  EXPECT_EQ(s.clicks, std::vector<std::string>{"BottomMiddle"});
}

TEST(Focus, ADialogTrapsTheFocusEscapePressesItsCancelAndTheFocusComesBack) {
  Screen s;
  s.Key(KeyCode::Down);
  s.Key(KeyCode::Right);
  ASSERT_EQ(s.Focused(), "BottomRight");
  s.dialog->Show();
  s.game.Step();
  EXPECT_EQ(s.Focused(), "No") << "an open dialog takes the focus at once, on its cancel";
  // Left is not in the list because "Yes" lies that way, inside the dialog.
  for (KeyCode k : {KeyCode::Up, KeyCode::Down, KeyCode::Right}) {
    s.Key(k);
    EXPECT_EQ(s.Focused(), "No") << "nothing outside the dialog is reached";
  }
  // "No" is the last of the dialog's two stops, so Tab wraps to "Yes" and does not leave for the
  // screen behind.
  s.Key(KeyCode::Tab);
  EXPECT_EQ(s.Focused(), "Yes");
  s.Key(KeyCode::Return);
  EXPECT_EQ(s.clicks, std::vector<std::string>{"Yes"});

  // The cancel control here hides nothing itself: the dialog's own close does.
  s.dialog->cancelControl->gameObject().GetComponent<Button>()->AddListener(
      [d = Ref<Dialog>(s.dialog)] {
        if (d) d->Hide();
      });
  EXPECT_FALSE(s.GameSees(KeyCode::Escape))
      << "the Escape that closed the dialog is not the game's";
  EXPECT_FALSE(s.dialog->shown());
  // Escape works as a real press of the cancel button: the listener from Make logs "No" and the
  // one added above hides the dialog.
  EXPECT_EQ(s.clicks.back(), "No");
  EXPECT_EQ(s.Focused(), "BottomRight") << "back where it was before the dialog";
  EXPECT_TRUE(s.GameSees(KeyCode::Escape)) << "with no dialog, Escape is the game's";
}

TEST(Focus, EscapeClosesADialogEvenWithNoOutlineShown) {
  Screen s;
  s.dialog->cancelControl->gameObject().GetComponent<Button>()->AddListener(
      [d = Ref<Dialog>(s.dialog)] {
        if (d) d->Hide();
      });
  s.dialog->Show();
  s.game.Step();
  // No key came before this one, yet Escape is not spent on showing the focus as a first Return
  // would be.
  EXPECT_FALSE(s.GameSees(KeyCode::Escape));
  EXPECT_FALSE(s.dialog->shown());
  EXPECT_EQ(s.Focused(), "") << "closing a dialog does not show the outline";
}

TEST(Focus, APadsBackClosesADialogAsEscapeDoesAndNeverReachesTheGame) {
  Screen s;
  s.dialog->cancelControl->gameObject().GetComponent<Button>()->AddListener(
      [d = Ref<Dialog>(s.dialog)] {
        if (d) d->Hide();
      });
  s.dialog->Show();
  s.game.Step();
  EXPECT_FALSE(s.GameSees(KeyCode::Back));
  EXPECT_FALSE(s.dialog->shown()) << "Back pressed the dialog's close";
  // With nothing to close, Escape is the game's (it quits the battle); Back is spent, so a
  // thumb resting on B never ends a game.
  EXPECT_FALSE(s.GameSees(KeyCode::Back));
  s.Key(KeyCode::Down);
  EXPECT_FALSE(s.GameSees(KeyCode::Back)) << "nor with the outline shown";
}

TEST(Focus, AScreenWithNothingToFocusLeavesTheKeysToTheGame) {
  SceneFixture game;
  for (KeyCode k : {KeyCode::Return, KeyCode::Up, KeyCode::Tab, KeyCode::Escape}) {
    game.engine.input.FeedKey(k);
    game.Step();
    EXPECT_TRUE(game.engine.input.GetKeyDown(k));
  }
}

TEST(Focus, AWorldShapeIsAStopAndReturnTapsItThroughThePointer) {
  bool sawDown = false, sawUp = false;
  SceneFixture game([](Scene& s) {
    GameObject& camera = s.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().localPosition = Vector3(0, 0, -10);
    camera.AddComponent<Camera>();
    GameObject& box = s.CreateObject("Box");
    box.AddComponent<Collider2D>().shape = Collider2D::Shape::Box;
    GameObject& hidden = s.CreateObject("Unit");
    hidden.layer = "IgnoreRaycast";
    hidden.transform().localPosition = Vector3(0, -1, 0);
    hidden.AddComponent<Collider2D>();
  });
  game.engine.input.FeedKey(KeyCode::Down);
  game.Step();
  GameObject* focused = game.scene().ui().focus().focused();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->name, "Box") << "a shape on IgnoreRaycast is no stop";
  // One unit is 80 canvas pixels: the box shows 80 wide about the canvas centre.
  ASSERT_TRUE(game.scene().ui().focus().outline());
  EXPECT_FLOAT_EQ(game.scene().ui().focus().outline()->w, 80);
  game.engine.input.FeedKey(KeyCode::Return);
  game.Step();
  // The whole tap falls within one step, so down and up are both seen in the same frame, unlike
  // the pointer presses fed by hand over two steps.
  sawDown = game.engine.input.GetMouseButtonDown(0);
  sawUp = game.engine.input.GetMouseButtonUp(0);
  EXPECT_TRUE(sawDown && sawUp) << "a tap in the world, as a person's";
  EXPECT_EQ(game.engine.input.mousePosition(), Vector2(360, 640));
  // The tap moves the same pointer a person does, but it must not hide the outline as a person's
  // press does, or the next key would only show it again.
  EXPECT_NE(game.scene().ui().focus().focused(), nullptr) << "a tap by the keys keeps the outline";
}

}  // namespace
}  // namespace mf::test
