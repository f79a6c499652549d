// The UI models in a running scene: how pointer gestures are shared between the controls and
// the world, buttons, sliders and the toast.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/slider.hpp"
#include "platform/text.hpp"
#include "platform/toast.hpp"
#include "platform/ui_control.hpp"
#include "platform/ui_system.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;

// What the world queries report in one frame.
struct WorldSees {
  bool down = false, held = false, up = false;
  bool operator==(const WorldSees&) const = default;
};
constexpr WorldSees kNothing{};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.log.echo = false; }

  // Loads a scene made by `build` and runs its first frame.
  void Load(std::function<void(mf::Scene&)> build) {
    engine.scenes().Register("Assets/Scenes/T.scene", std::move(build));
    ASSERT_EQ(engine.scenes().LoadScene("T"), "");
    engine.Tick(kFrame);
  }
  mf::Scene& scene() { return *engine.activeScene(); }

  // Runs one frame and reports what the world saw in it.
  WorldSees Frame() {
    engine.Tick(kFrame);
    return {engine.input.GetMouseButtonDown(), engine.input.GetMouseButton(),
            engine.input.GetMouseButtonUp()};
  }
  void RunFor(double seconds) {
    for (int i = static_cast<int>(std::lround(seconds / kFrame)); i > 0; --i) engine.Tick(kFrame);
  }
  WorldSees Press(mf::Vector2 at) {
    engine.input.FeedPointerDown(at);
    return Frame();
  }
  WorldSees Release(mf::Vector2 at) {
    engine.input.FeedPointerUp(at);
    return Frame();
  }
  // Press and release in two frames; the world must see nothing of either for a UI tap.
  void Tap(mf::Vector2 at) {
    Press(at);
    Release(at);
  }

  // An object with an area on the canvas (a local position under `parent`).
  static mf::GameObject& Area(mf::Scene& s, std::string name, mf::Vector2 center, mf::Vector2 size,
                              mf::GameObject* parent = nullptr) {
    mf::GameObject& o = s.CreateObject(std::move(name), parent);
    o.transform().localPosition = center;
    o.AddComponent<mf::RectTransform>(size);
    return o;
  }
  // A button whose press writes its name into `clicks`.
  mf::Button& MakeButton(mf::Scene& s, const std::string& name, mf::Vector2 center,
                         mf::GameObject* parent = nullptr) {
    auto& b = Area(s, name, center, {200, 100}, parent).AddComponent<mf::Button>();
    b.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }

  mf::Engine engine;
  std::vector<std::string> clicks;
};

// --- who gets the gesture ---

TEST_F(UiTest, TapOnButtonFiresOnReleaseAndTheWorldSeesNothing) {
  Load([&](mf::Scene& s) {
    auto& b = MakeButton(s, "first", {360, 640});
    b.AddListener([this] { clicks.push_back("second"); });
  });
  EXPECT_EQ(Press({350, 630}), kNothing);
  EXPECT_TRUE(engine.input.pointerOverUi());
  EXPECT_TRUE(clicks.empty()) << "a button fires on the release, not the press";
  EXPECT_EQ(Frame(), kNothing) << "the hold of a UI gesture is not the world's";
  EXPECT_EQ(Release({350, 630}), kNothing);
  EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second"}));

  // Press and release within one frame are still one tap.
  engine.input.FeedPointerDown({360, 640});
  engine.input.FeedPointerUp({360, 640});
  EXPECT_EQ(Frame(), kNothing);
  EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(UiTest, PressOutsideEveryControlBelongsToTheWorld) {
  Load([&](mf::Scene& s) { MakeButton(s, "button", {360, 640}); });
  EXPECT_EQ(Press({360, 1000}), (WorldSees{true, true, false}));
  EXPECT_FALSE(engine.input.pointerOverUi());
  EXPECT_EQ(Frame(), (WorldSees{false, true, false}));
  // Sliding onto the button and letting go there neither fires it nor hides the release.
  engine.input.FeedPointerMove({360, 640});
  EXPECT_EQ(Release({360, 640}), (WorldSees{false, false, true}));
  EXPECT_TRUE(clicks.empty());
}

// A control drawn smaller than a finger answers across 88 canvas pixels around its middle (44
// CSS pixels on a 360-wide phone); a neighbour's own rect keeps its presses, and between two
// paddings the nearer control wins.
TEST_F(UiTest, SmallControlsAnswerAcrossAFingersWidth) {
  Load([&](mf::Scene& s) {
    Area(s, "small", {100, 100}, {40, 30}).AddComponent<mf::Button>().AddListener([this] {
      clicks.push_back("small");
    });
    Area(s, "neighbour", {100, 160}, {200, 40}).AddComponent<mf::Button>().AddListener([this] {
      clicks.push_back("neighbour");
    });
    Area(s, "other", {190, 100}, {40, 30}).AddComponent<mf::Button>().AddListener([this] {
      clicks.push_back("other");
    });
  });
  Tap({100 - 43, 100});  // inside the padding, 23 px left of the art
  EXPECT_EQ(clicks, (std::vector<std::string>{"small"}));
  clicks.clear();
  Tap({100, 142});  // inside the small one's padding and the neighbour's own rect
  EXPECT_EQ(clicks, (std::vector<std::string>{"neighbour"}));
  clicks.clear();
  Tap({139, 100});  // in both paddings, nearer the small one's art
  Tap({151, 100});  // nearer the other's
  EXPECT_EQ(clicks, (std::vector<std::string>{"small", "other"}));
  clicks.clear();
  EXPECT_EQ(Press({100, 100 + 45}), kNothing);  // just past the padding: on the neighbour
  Release({100, 100 + 45});
  EXPECT_EQ(Press({100 - 45, 100}), (WorldSees{true, true, false}))
      << "past the padding: the world's";
  Release({100 - 45, 100});
}

TEST_F(UiTest, ReleaseOffTheButtonCancelsTheTap) {
  Load([&](mf::Scene& s) { MakeButton(s, "button", {360, 640}); });
  Press({360, 640});
  engine.input.FeedPointerMove({360, 900});
  EXPECT_EQ(Release({360, 900}), kNothing) << "a gesture begun on the UI stays on the UI";
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiTest, OpenDialogTakesEveryPressAndOnlyItsControlsFire) {
  mf::Dialog* dialog = nullptr;
  Load([&](mf::Scene& s) {
    MakeButton(s, "behind", {360, 200});
    mf::GameObject& panel = Area(s, "Panel", {360, 640}, {600, 600});
    dialog = &panel.AddComponent<mf::Dialog>();
    MakeButton(s, "ok", {0, 100}, &panel);  // canvas (360, 740)
  });
  ASSERT_TRUE(dialog->shown());

  Tap({360, 200});
  EXPECT_TRUE(clicks.empty()) << "a control outside the open dialog must not fire";
  EXPECT_EQ(Press({50, 1200}), kNothing) << "a press beside the dialog belongs to the UI";
  EXPECT_EQ(Release({50, 1200}), kNothing);
  Tap({360, 740});
  EXPECT_EQ(clicks, std::vector<std::string>{"ok"});

  dialog->Hide();
  Tap({360, 200});
  EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "behind"}));
  EXPECT_EQ(Press({50, 1200}).down, true) << "with the dialog closed the world gets presses again";
}

TEST_F(UiTest, WorldGestureKeepsItsReleaseWhenADialogOpensMeanwhile) {
  mf::Dialog* dialog = nullptr;
  Load([&](mf::Scene& s) {
    dialog = &Area(s, "Panel", {360, 640}, {600, 600}).AddComponent<mf::Dialog>();
    dialog->Hide();
  });
  EXPECT_TRUE(Press({360, 640}).down);
  dialog->Show();
  EXPECT_EQ(Frame(), (WorldSees{false, true, false}));
  EXPECT_EQ(Release({360, 640}), (WorldSees{false, false, true}));
  EXPECT_EQ(Press({360, 640}), kNothing) << "the next gesture meets the open dialog";
}

// --- dialogs take turns ---

class DialogTurnsTest : public UiTest {
 protected:
  // Dialogs A, B, C and the urgent U, hidden, each with an OK button in the middle that
  // hides it through its object (as a scene's close control may do).
  void SetUp() override {
    UiTest::SetUp();
    Load([&](mf::Scene& s) {
      for (const char* name : {"A", "B", "C", "U"}) {
        mf::GameObject& o = Area(s, name, {360, 640}, {720, 1280});
        mf::Dialog& d = o.AddComponent<mf::Dialog>();
        d.urgent = std::string(name) == "U";
        MakeButton(s, std::string(name) + "ok", {0, 0}, &o).AddListener([&o] {
          o.SetActive(false);
        });
        o.SetActive(false);
        dialogs[name] = &d;
      }
    });
  }
  mf::Dialog& D(const std::string& name) { return *dialogs.at(name); }
  // "shown | waiting…": what the player sees and what comes next, in turn order.
  std::string Turns() {
    std::string out;
    for (const auto& [name, d] : dialogs) out += d->shown() ? name : "";
    out += " |";
    for (mf::Dialog* w : scene().ui().waitingDialogs()) out += " " + w->gameObject().name;
    return out;
  }
  std::map<std::string, mf::Dialog*> dialogs;
};

TEST_F(DialogTurnsTest, ALaterDialogWaitsUntilTheShownOneIsClosed) {
  D("A").Show();
  D("B").Show();
  D("C").Show();
  D("B").Show();  // asked again: keeps its place
  EXPECT_EQ(Turns(), "A | B C");
  EXPECT_TRUE(D("B").waiting());
  EXPECT_TRUE(D("B").shownOrWaiting());

  Tap({360, 640});  // A's OK, hiding A through its object: B's turn at once
  EXPECT_EQ(clicks, std::vector<std::string>{"Aok"});
  EXPECT_EQ(Turns(), "B | C");
  D("C").Hide();  // a waiting dialog can be taken out of the queue
  EXPECT_EQ(Turns(), "B |");
  EXPECT_FALSE(D("C").shownOrWaiting());
  D("B").Hide();
  EXPECT_EQ(Turns(), " |");
  EXPECT_FALSE(scene().ui().AnyDialogOpen());
}

TEST_F(DialogTurnsTest, DialogsShownOrHiddenThroughTheirObjectsTakeTurnsBeforeTheNextFrame) {
  D("A").Show();
  D("C").gameObject().SetActive(true);
  D("B").gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(Turns(), "A | B C") << "the one shown first stays; the others wait, oldest first";
  D("A").gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(Turns(), "B | C");
}

TEST_F(DialogTurnsTest, AnUrgentDialogShowsAtOnceAndTheCoveredOneComesBackFirst) {
  D("A").Show();
  D("B").Show();
  D("U").Show();
  EXPECT_EQ(Turns(), "U | A B");
  Tap({360, 640});
  EXPECT_EQ(clicks, std::vector<std::string>{"Uok"}) << "only the urgent one takes presses";
  EXPECT_EQ(Turns(), "A | B");

  // Shown through its object over a shown dialog, it wins the same way.
  D("U").gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(Turns(), "U | A B");
}

// The turns are settled again only after something was shown or hidden, or the dialogs or
// the queue changed: each way a dialog can appear must still be seen.
TEST_F(DialogTurnsTest, ADialogMadeShownOrShownWithItsParentWaitsItsTurn) {
  D("A").Show();
  Frame();
  mf::GameObject& made = Area(scene(), "M", {360, 640}, {720, 1280});
  dialogs["M"] = &made.AddComponent<mf::Dialog>();  // shown from the start: nothing was shown
  Frame();
  EXPECT_EQ(Turns(), "A | M");

  mf::GameObject& holder = scene().CreateObject("holder");
  holder.SetActive(false);
  dialogs["P"] = &Area(scene(), "P", {360, 640}, {720, 1280}, &holder).AddComponent<mf::Dialog>();
  Frame();
  EXPECT_EQ(Turns(), "A | M");
  holder.SetActive(true);  // the dialog's own object was never switched
  Frame();
  EXPECT_EQ(Turns(), "A | M P");
  D("A").gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(Turns(), "M | P");
}

TEST_F(DialogTurnsTest, ARemovedDialogLeavesTheTurnsAndTheOthersGoOn) {
  D("A").Show();
  D("B").Show();
  scene().Destroy(D("A").gameObject());
  dialogs.erase("A");
  Frame();  // removed at the frame's end
  Frame();
  EXPECT_EQ(Turns(), "B |") << "the next one shows once the shown one is gone";
  D("C").gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(Turns(), "B | C");
  EXPECT_TRUE(scene().ui().AnyDialogOpen());
  scene().Destroy(D("B").gameObject());
  dialogs.erase("B");
  Frame();
  Frame();
  EXPECT_EQ(Turns(), "C |");
}

// A button fires only if a press at the release point would still reach it.
TEST_F(UiTest, ButtonThatCannotBePressedAtTheReleaseDoesNotFire) {
  struct Case {
    const char* name;
    std::function<void(mf::Button&, mf::Dialog&)> beforePress, beforeRelease;
  };
  auto none = [](mf::Button&, mf::Dialog&) {};
  const Case cases[] = {
      {"greyed", [](mf::Button& b, mf::Dialog&) { b.interactable = false; }, none},
      {"greyed while held", none, [](mf::Button& b, mf::Dialog&) { b.interactable = false; }},
      {"hidden while held", none,
       [](mf::Button& b, mf::Dialog&) { b.gameObject().SetActive(false); }},
      {"disabled while held", none, [](mf::Button& b, mf::Dialog&) { b.enabled = false; }},
      {"covered by a dialog while held", none, [](mf::Button&, mf::Dialog& d) { d.Show(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mf::Engine local;
    local.log.echo = false;
    mf::Button* button = nullptr;
    mf::Dialog* dialog = nullptr;
    int fired = 0;
    local.scenes().Register("Assets/Scenes/T.scene", [&](mf::Scene& s) {
      button = &Area(s, "button", {360, 640}, {200, 100}).AddComponent<mf::Button>();
      button->AddListener([&] { ++fired; });
      dialog = &Area(s, "Panel", {360, 300}, {100, 100}).AddComponent<mf::Dialog>();
      dialog->Hide();
    });
    local.scenes().LoadScene("T");
    local.Tick(kFrame);
    c.beforePress(*button, *dialog);
    local.input.FeedPointerDown({360, 640});
    local.Tick(kFrame);
    c.beforeRelease(*button, *dialog);
    local.input.FeedPointerUp({360, 640});
    local.Tick(kFrame);
    EXPECT_EQ(fired, 0);
  }
}

// A greyed button still covers what lies under it: a tap on it is not a tap on the board
// behind.
TEST_F(UiTest, GreyedButtonKeepsItsPressFromTheWorld) {
  Load([&](mf::Scene& s) { MakeButton(s, "button", {360, 640}).interactable = false; });
  EXPECT_EQ(Press({360, 640}), kNothing);
  EXPECT_EQ(Release({360, 640}), kNothing);
  EXPECT_TRUE(clicks.empty());
}

// A slider that is not interactable is a bar to look at (health, XP): what flies behind it
// must stay tappable. A slider the player moves keeps its presses.
TEST_F(UiTest, ADisplayOnlySliderLetsPressesThroughToTheWorld) {
  mf::Slider* bar = nullptr;
  mf::Slider* control = nullptr;
  Load([&](mf::Scene& s) {
    bar = &Area(s, "Bar", {360, 300}, {400, 40}).AddComponent<mf::Slider>();
    bar->interactable = false;
    control = &Area(s, "Switch", {360, 900}, {400, 40}).AddComponent<mf::Slider>();
  });
  EXPECT_EQ(Press({460, 300}), (WorldSees{true, true, false}));
  EXPECT_EQ(Release({460, 300}), (WorldSees{false, false, true}));
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(scene().ui().ControlAt({460, 300}, /*interactableOnly=*/false), nullptr);

  EXPECT_EQ(Press({460, 900}), kNothing);
  EXPECT_EQ(Release({460, 900}), kNothing);
  EXPECT_FLOAT_EQ(control->value(), 0.75f);
}

TEST_F(UiTest, ButtonHoverRunsEnterAndExitActions) {
  std::vector<std::string> seen;
  Load([&](mf::Scene& s) {
    auto& b = MakeButton(s, "button", {360, 640});
    b.onPointerEnter.push_back([&] { seen.push_back("enter"); });
    b.onPointerExit.push_back([&] { seen.push_back("exit"); });
  });
  engine.input.FeedPointerMove({360, 640});
  Frame();
  engine.input.FeedPointerMove({370, 650});  // still over it: nothing new
  Frame();
  engine.input.FeedPointerMove({360, 1000});
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiTest, ButtonActionsMayEditTheirListWhileItRuns) {
  mf::Button* button = nullptr;
  Load([&](mf::Scene& s) {
    button = &Area(s, "button", {360, 640}, {200, 100}).AddComponent<mf::Button>();
  });
  button->AddListener([&] {
    clicks.push_back("first");
    button->RemoveAllListeners();
    button->AddListener([&] { clicks.push_back("added"); });
  });
  button->AddListener([&] { clicks.push_back("second"); });
  button->Press();
  EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second"}))
      << "this press runs the old list";
  Tap({360, 640});
  EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second", "added"}));
}

// --- slider ---

class SliderTest : public UiTest {
 protected:
  // A slider 400 px wide from x = 160 to x = 560, at y = 640; every change is logged.
  void Make(float minValue, float maxValue, bool wholeNumbers) {
    Load([&](mf::Scene& s) {
      slider = &Area(s, "Slider", {360, 640}, {400, 40}).AddComponent<mf::Slider>();
      slider->minValue = minValue;
      slider->maxValue = maxValue;
      slider->wholeNumbers = wholeNumbers;
      slider->AddListener([this](float v) { changes.push_back(v); });
    });
  }
  void Drag(float x) {
    engine.input.FeedPointerMove({x, 640});
    Frame();
  }
  mf::Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, PressAndDragFollowThePointerAcrossTheWidth) {
  Make(10, 20, false);
  EXPECT_EQ(slider->value(), 10) << "a value left below the range comes into it";
  EXPECT_EQ(Press({260, 640}), kNothing);
  EXPECT_FLOAT_EQ(slider->value(), 12.5f);
  Drag(460);
  EXPECT_FLOAT_EQ(slider->value(), 17.5f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.75f);
  Drag(700);  // past the right end, and off the control: the drag still owns the slider
  EXPECT_FLOAT_EQ(slider->value(), 20);
  Drag(160);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  Release({160, 640});
  Drag(460);  // hovering after the release moves nothing
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_EQ(changes, (std::vector<float>{12.5f, 17.5f, 20, 10}));
}

TEST_F(SliderTest, WholeNumbersSnapToTheNearestAndReportOnlyChanges) {
  Make(0, 4, true);
  Press({160 + 400 * 0.6f, 640});  // 2.4
  EXPECT_EQ(slider->value(), 2);
  Drag(160 + 400 * 0.65f);  // 2.6
  EXPECT_EQ(slider->value(), 3);
  Drag(160 + 400 * 0.7f);  // 2.8: still 3
  Release({160 + 400 * 0.7f, 640});
  EXPECT_EQ(changes, (std::vector<float>{2, 3}));
}

TEST_F(SliderTest, SetValueClampsAndNotifiesOnlyOnChange) {
  Make(0, 10, false);
  struct Step {
    float set;
    bool notify;
    float value;
    std::size_t changes;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Step steps[] = {
      {4, true, 4, 1},  {4, true, 4, 1},   {25, true, 10, 2}, {30, true, 10, 2},
      {-3, true, 0, 3}, {nan, true, 0, 3}, {7, false, 7, 3},  {7, true, 7, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.set);
    s.notify ? slider->SetValue(s.set) : slider->SetValueWithoutNotify(s.set);
    EXPECT_EQ(slider->value(), s.value);
    EXPECT_EQ(changes.size(), s.changes);
  }
}

TEST_F(SliderTest, SliderThatCannotBePressedIgnoresTheRestOfADrag) {
  Make(0, 1, false);
  const std::function<void(mf::Slider&)> stops[] = {
      [](mf::Slider& s) { s.interactable = false; },
      [](mf::Slider& s) { s.gameObject().SetActive(false); },
  };
  for (const auto& stop : stops) {
    slider->interactable = true;
    slider->gameObject().SetActive(true);
    slider->SetValue(0);
    Press({360, 640});
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    stop(*slider);
    Drag(560);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    Release({560, 640});
  }
}

// --- toast ---

class ToastTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Load([](mf::Scene&) {});
  }
  // What a list of "texts of every active, enabled Text" shows for the object "Toast".
  std::string Shown() {
    for (mf::Text* t : scene().FindObjectsOfType<mf::Text>()) {
      if (t->enabled && t->gameObject().name == "Toast") return t->text;
    }
    return "(none)";
  }
};

TEST_F(ToastTest, ShowsForTwoSecondsOfRealTimeAtTheBottomCentre) {
  engine.time.timeScale = 0;  // a paused game still clears its toast
  mf::Toast::Show(scene(), "Not enough gold");
  mf::Toast& toast = mf::Toast::Of(scene());
  EXPECT_EQ(&mf::Toast::Of(scene()), &toast) << "one toast per scene";
  EXPECT_EQ(toast.gameObject().name, "Toast");
  EXPECT_EQ(toast.transform().position(), (mf::Vector3{360, 1150, 0}));
  EXPECT_EQ(Shown(), "Not enough gold");
  EXPECT_EQ(toast.messageColor(), toast.color);

  RunFor(1.9);
  EXPECT_TRUE(toast.showing());
  EXPECT_EQ(Shown(), "Not enough gold");
  RunFor(0.2);
  EXPECT_FALSE(toast.showing());
  EXPECT_EQ(toast.message(), "");
  EXPECT_EQ(Shown(), "(none)");
  EXPECT_TRUE(toast.gameObject().activeInHierarchy()) << "its update must keep running";

  mf::Toast::Show(scene(), "Again");
  EXPECT_EQ(Shown(), "Again") << "the same toast shows the next message";
  EXPECT_EQ(scene().FindObjectsOfType<mf::Toast>().size(), 1u);
}

TEST_F(ToastTest, NewMessageReplacesTheOldAndRestartsTheTime) {
  mf::Toast::Show(scene(), "first");
  RunFor(1.5);
  mf::Toast::Show(scene(), "second", mf::Color::red());
  mf::Toast& toast = mf::Toast::Of(scene());
  RunFor(1.0);  // 2.5 s after the first message
  EXPECT_EQ(toast.message(), "second");
  EXPECT_EQ(toast.messageColor(), mf::Color::red());
  EXPECT_EQ(Shown(), "second");
  RunFor(1.1);
  EXPECT_FALSE(toast.showing());
}

TEST_F(ToastTest, ToastPlacedByTheSceneIsTheOneUsedEvenWhileHidden) {
  mf::GameObject& holder = scene().CreateObject("Toast");
  mf::Toast& placed = holder.AddComponent<mf::Toast>();
  holder.SetActive(false);
  EXPECT_EQ(&mf::Toast::Of(scene()), &placed) << "a second toast would show two messages";
  holder.SetActive(true);
  engine.Tick(kFrame);
  EXPECT_EQ(Shown(), "(none)") << "no message yet";
  placed.Show("hello");
  EXPECT_EQ(Shown(), "hello") << "the toast brings its own Text when the scene gave it none";
}

}  // namespace
