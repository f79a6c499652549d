// How damage numbers move: they rise and fade over their second, and never cover each other.
#include <string>
#include <vector>

#include "battle/battle_test_support.hpp"
#include "content/layout.hpp"
#include "platform/rect_transform.hpp"
#include "platform/text.hpp"
#include "rewards/fade_message_manager.hpp"

namespace mf::test {
namespace {

std::vector<GameObject*> Messages(Battle& b) {
  return b.live("Prefabs/FadeMessage");
}

bool AnyTwoOverlap(const std::vector<GameObject*>& messages) {
  for (std::size_t i = 0; i < messages.size(); ++i) {
    for (std::size_t j = i + 1; j < messages.size(); ++j) {
      const RectTransform& a = *messages[i]->GetComponent<RectTransform>();
      const RectTransform& c = *messages[j]->GetComponent<RectTransform>();
      const Vector2 d = a.center() - c.center(), room = (a.scaledSize() + c.scaledSize()) / 2;
      if (std::abs(d.x) < room.x && std::abs(d.y) < room.y) return true;
    }
  }
  return false;
}

TEST(FadeMessageMotion, RisesSteadilyAndFadesOutBeforeItGoes) {
  Battle b;
  FadeMessageManager::Instance->ShowMessage("42", {1, 5, 0});
  GameObject& message = *Messages(b).at(0);
  const Text& label = *message.GetComponent<Text>();
  const float startY = message.transform().position().y;
  EXPECT_FLOAT_EQ(label.color.a, 1);

  float lastY = startY, lastAlpha = 1;
  for (int f = 0; f < 57; ++f) {  // 0.95 s
    b.game.Step();
    const float y = message.transform().position().y;
    EXPECT_LT(y, lastY);  // canvas y points down: it moves up every frame
    EXPECT_LE(label.color.a, lastAlpha);
    lastY = y, lastAlpha = label.color.a;
  }
  EXPECT_NEAR(startY - lastY, FadeMessageManager::kRisePixels * 0.95f, 1.5f);
  EXPECT_LT(lastAlpha, 0.1f);
  EXPECT_NEAR(message.transform().position().x, content::CanvasOf({1, 5}).x, 1e-3);  // straight up
}

TEST(FadeMessageMotion, NumbersShownTogetherAtOnePlaceAreSpreadAndStayApart) {
  Battle b;
  FadeMessageManager& m = *FadeMessageManager::Instance;
  // Four hits on one enemy in one frame, a fifth a hair away, then two more a moment later.
  for (int k = 0; k < 4; ++k) m.ShowMessage(std::to_string(100 + k), {1, 5, 0});
  m.ShowMessage("7", {1.05f, 5.02f, 0});
  ASSERT_EQ(Messages(b).size(), 5u);
  EXPECT_FALSE(AnyTwoOverlap(Messages(b)));
  b.game.Step(6);
  m.ShowMessage("8", {1, 5, 0});
  m.ShowMessage("9", {1, 5, 0});
  for (int f = 0; f < 50; ++f) {
    ASSERT_FALSE(AnyTwoOverlap(Messages(b))) << "frame " << f;
    b.game.Step();
  }
}

TEST(FadeMessageMotion, NumbersFarApartKeepTheirOwnPoints) {
  Battle b;
  FadeMessageManager::Instance->ShowMessage("1", {-2, 5, 0});
  FadeMessageManager::Instance->ShowMessage("2", {2, 5, 0});
  for (GameObject* m : Messages(b)) {
    const Vector2 at = m->transform().position().xy();
    const float x = m->GetComponent<Text>()->text == "1" ? -2.0f : 2.0f;
    EXPECT_NEAR(at.x, content::CanvasOf({x, 5}).x, 1e-3);
    EXPECT_NEAR(at.y, content::CanvasOf({x, 5}).y, 1e-3);
  }
}

// Pairs of hits close together all along the battlefield, so that many pairs straddle the lines
// between the placement's grid cells: the second of each pair still moves clear of the first.
TEST(FadeMessageMotion, CloseHitsAnywhereOnTheFieldAreKeptApart) {
  Battle b;
  FadeMessageManager& m = *FadeMessageManager::Instance;
  for (int i = 0; i < 14; ++i) {
    const float x = -3.6f + 1.2f * static_cast<float>(i % 7) + 0.05f * (i % 3);
    const float y = i < 7 ? 3.0f : 5.5f;
    m.ShowMessage("1", {x, y, 0});
    m.ShowMessage("2", {x + 0.06f, y - 0.04f, 0});
  }
  EXPECT_FALSE(AnyTwoOverlap(Messages(b)));
}

// The numbers are moved by one pass of the manager's: once the manager's routines are stopped,
// the numbers it was moving stay where they are, and the next number starts a new pass that
// moves it and removes it after its second.
TEST(FadeMessageMotion, AfterTheManagersRoutinesStopANewNumberStillRisesAndGoes) {
  Battle b;
  FadeMessageManager& m = *FadeMessageManager::Instance;
  m.ShowMessage("1", {-2, 5, 0});
  b.game.Step(3);
  m.StopAllRoutines();
  b.game.Step();
  GameObject& left = *Messages(b).at(0);
  const float leftY = left.transform().position().y;
  m.ShowMessage("2", {2, 5, 0});
  GameObject& moving = *Messages(b).at(1);
  const float startY = moving.transform().position().y;
  b.game.Step(30);
  EXPECT_EQ(left.transform().position().y, leftY);
  EXPECT_NEAR(startY - moving.transform().position().y, FadeMessageManager::kRisePixels * 0.5f,
              1.5f);
  b.game.RunFor(0.6);
  ASSERT_EQ(Messages(b).size(), 1u);
  EXPECT_EQ(Messages(b)[0], &left);
}

// A steady stream of numbers that stops, so that hundreds come and go, with one removed by hand
// partway (the list closes up behind it while the oldest leave its front): every number still
// on screen has risen exactly its age, keeps its text, and goes after its second, not before.
TEST(FadeMessageMotion, ALongStreamRisesAndGoesInOrderWhateverIsRemovedMidway) {
  Battle b;
  FadeMessageManager& m = *FadeMessageManager::Instance;
  struct Shown {
    Ref<GameObject> object;
    int made;
    Vector2 start;
    std::string text;
  };
  std::vector<Shown> shown;
  constexpr int kStreamFrames = 100, kPerFrame = 8;
  for (int f = 0; f < kStreamFrames + 70; ++f) {
    if (f < kStreamFrames) {
      for (int k = 0; k < kPerFrame; ++k) {
        const std::string text = std::to_string(f * kPerFrame + k);
        m.ShowMessage(text, {-3.5f + static_cast<float>(k), 1.0f + 0.3f * (f % 10), 0});
        GameObject* made = Messages(b).back();
        shown.push_back({made, f, made->transform().position().xy(), text});
      }
    }
    if (f == 70) b.scene().Destroy(*shown[300].object);  // a number in the middle of the list
    b.game.Step();
    std::size_t alive = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const Shown& s = shown[i];
      const int age = f + 1 - s.made;
      const bool due = age < 60 && !(i == 300 && f >= 70);
      ASSERT_EQ(static_cast<bool>(s.object), due) << "number " << i << " at frame " << f;
      if (!due) continue;
      ++alive;
      const Vector2 at = s.object->transform().position().xy();
      ASSERT_NEAR(at.y, s.start.y - FadeMessageManager::kRisePixels * age / 60.0f, 1e-3)
          << "number " << i << " at frame " << f;
      ASSERT_EQ(at.x, s.start.x);
      ASSERT_EQ(s.object->GetComponent<Text>()->text, s.text);
    }
    ASSERT_EQ(Messages(b).size(), alive) << "frame " << f;
  }
  EXPECT_TRUE(Messages(b).empty());
}

// A manager whose object is hidden shows nothing and says why, as a routine started there would.
TEST(FadeMessageMotion, AHiddenManagerShowsNothingAndSaysWhy) {
  Battle b;
  FadeMessageManager& m = *FadeMessageManager::Instance;
  m.gameObject().SetActive(false);
  m.ShowMessage("5", {0, 5, 0});
  EXPECT_TRUE(Messages(b).empty());
  EXPECT_TRUE(b.engine().log.Contains(
      Log::Level::Error, "a routine cannot start on the inactive object 'FadeMessageManager'"));
}

}  // namespace
}  // namespace mf::test
