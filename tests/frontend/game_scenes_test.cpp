// The game's own scenes drawn as a player sees them: each scene has its picture, and the board's
// slots, the units, the shots and the HUD's texts show where their objects stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "board/game_controller.hpp"
#include "board/slot.hpp"
#include "content/layout.hpp"
#include "content/rewards_drop_plane_flight.hpp"
#include "frontend/picture.hpp"
#include "platform/button.hpp"
#include "platform/camera.hpp"
#include "platform/catalogue.hpp"
#include "platform/catalogue_language.hpp"
#include "platform/collider2d.hpp"
#include "platform/image.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/rect_transform.hpp"
#include "platform/sprite.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/tap_target.hpp"
#include "platform/text.hpp"
#include "platform/toast.hpp"
#include "platform/ui_control.hpp"
#include "rewards/speed_up.hpp"
#include "shell/comfort.hpp"
#include "support/game_fixture.hpp"
#include "support/languages.hpp"

namespace mf::test {
namespace {

struct Box {
  int x0, y0, x1, y1;
  bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Where an object shows on the canvas: its rect, or its sprite through the main camera.
Box BoxOf(Scene& scene, GameObject& o, int margin = 0) {
  if (auto* rect = o.GetComponent<RectTransform>()) {
    Vector2 c = rect->center(), s = rect->scaledSize();
    return {int(c.x - s.x / 2) - margin, int(c.y - s.y / 2) - margin, int(c.x + s.x / 2) + margin,
            int(c.y + s.y / 2) + margin};
  }
  auto* sprite = o.GetComponent<SpriteRenderer>();
  Vector2 c = scene.mainCamera()->WorldToScreenPoint(o.transform().position()).xy();
  Vector3 scale = o.transform().lossyScale();
  Vector2 half{sprite->sprite->worldSize.x * std::fabs(scale.x) * 40,
               sprite->sprite->worldSize.y * std::fabs(scale.y) * 40};
  return {int(c.x - half.x) - margin, int(c.y - half.y) - margin, int(c.x + half.x) + margin,
          int(c.y + half.y) + margin};
}

// Draws the scene with `parts` switched on and off. Every part must change the picture inside
// its own box, and nothing may change outside all the boxes: each shows exactly where it stands.
void ExpectDrawnInPlace(GameFixture& game, const std::vector<Component*>& parts,
                        const std::string& name, int margin = 10) {
  ASSERT_FALSE(parts.empty()) << name;
  Picture with = Shoot(game.engine, name + "_with");
  std::vector<Box> boxes;
  for (Component* c : parts) {
    boxes.push_back(BoxOf(game.scene(), c->gameObject(), margin));
    c->enabled = false;
  }
  Picture without = Shoot(game.engine, name + "_without");
  for (Component* c : parts) c->enabled = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Box& b = boxes[i];
    EXPECT_GT(with.Differs(without, b.x0, b.y0, b.x1, b.y1), 0.02)
        << parts[i]->gameObject().name << " is not drawn";
  }
  long outside = 0;
  for (int y = 0; y < with.height(); y += 2) {
    for (int x = 0; x < with.width(); x += 2) {
      if (std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.Contains(x, y); }))
        continue;
      outside += with.Differs(without, x, y, x + 1, y + 1) > 0;
    }
  }
  EXPECT_LT(outside, 20) << name << ": drawn away from where the objects stand";
}

template <class T>
std::vector<Component*> Named(GameFixture& game, std::initializer_list<const char*> names) {
  std::vector<Component*> out;
  for (const char* n : names) {
    T* c = game.Get<T>(n);
    EXPECT_NE(c, nullptr) << n;
    if (c) out.push_back(c);
  }
  return out;
}

// A picture with a scene in it: many distinct colours, not one flat fill.
void ExpectRichPicture(const Picture& p) {
  std::set<int> colours;
  for (int y = 0; y < p.height(); y += 16) {
    for (int x = 0; x < p.width(); x += 16) {
      Rgba c = p.At(x, y);
      colours.insert((c.r / 32) * 64 + (c.g / 32) * 8 + c.b / 32);
    }
  }
  EXPECT_GT(colours.size(), 20u);
}

GameFixture::Options SceneNamed(const char* name) {
  GameFixture::Options o;
  o.scene = name;
  return o;
}

std::string UseSlotKey(GameFixture& game) {
  auto& slots = GameController::instance->slots;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] && slots[i]->gameObject().name == "SlotForUse") return "Slot_" + std::to_string(i);
  }
  ADD_FAILURE() << "no use slot";
  (void)game;
  return "";
}

TEST(GameScenes, LoadingAndMenuShowTheirTitlesAndControls) {
  GameFixture loading(SceneNamed("Loading"));
  loading.Step();
  ExpectRichPicture(Shoot(loading.engine, "loading"));
  ExpectDrawnInPlace(loading, Named<Text>(loading, {"TitleText", "LoadingHint"}), "loading_texts");

  GameFixture menu(SceneNamed("Menu"));
  menu.Step();
  ExpectRichPicture(Shoot(menu.engine, "menu"));
  ExpectDrawnInPlace(menu, Named<Image>(menu, {"PlayButton"}), "menu_play", 14);
  ExpectDrawnInPlace(menu, Named<Text>(menu, {"PlayButtonLabel"}), "menu_play_label");
}

TEST(GameScenes, TheCountdownShowsTheBoardAndTheHud) {
  GameFixture game;
  game.Step(10);
  Picture p = Shoot(game.engine, "game_countdown");
  ExpectRichPicture(p);
  std::vector<Component*> slots;
  for (auto& slot : GameController::instance->slots)
    slots.push_back(slot->gameObject().GetComponent<SpriteRenderer>());
  ExpectDrawnInPlace(game, slots, "game_slots", 4);
  ExpectDrawnInPlace(game, Named<Text>(game, {"WaveText", "CoinText", "BuyPriceText", "LevelText"}),
                     "game_hud_texts");
  EXPECT_EQ(game.Get<Text>("WaveText")->text, "GET READY");
  // The board fills the lower half, the battlefield the upper: the two backdrops differ.
  Rgba field = p.Mean(0, 100, 720, 560), board = p.Mean(0, 700, 720, 1280);
  EXPECT_GT(field.g, field.b + 20) << "grass above";
  EXPECT_GT(board.b, board.g - 10) << "stone below";
}

class MidWave : public ::testing::Test {
 protected:
  void SetUp() override {
    // A first-level turret in the use slot: the wave brings enemies, the turret shoots, and an
    // enemy of wave 2 takes two of its shots, so hits show before kills.
    const std::string key = [] {
      GameFixture probe;
      return UseSlotKey(probe);
    }();
    GameFixture::Options options;
    options.prepare = [key](Prefs& p) { p.SetInt(key, 0); };
    game = std::make_unique<GameFixture>(options);
    for (int i = 0; i < 60 * 20 && (enemies().size() < 3 || shots().empty()); ++i) game->Step();
  }
  std::vector<GameObject*> enemies() { return game->scene().FindGameObjectsWithTag("Enemy"); }
  std::vector<TrailRenderer*> shots() { return game->scene().FindObjectsOfType<TrailRenderer>(); }
  std::unique_ptr<GameFixture> game;
};

TEST_F(MidWave, EnemiesShotsAndHealthBarsShowWhereTheyAre) {
  ASSERT_GE(enemies().size(), 3u);
  ASSERT_FALSE(shots().empty());
  ExpectRichPicture(Shoot(game->engine, "game_wave"));
  std::vector<Component*> units;
  for (GameObject* e : enemies()) {
    std::vector<SpriteRenderer*> looks;
    e->GetComponentsInChildren(looks);
    units.insert(units.end(), looks.begin(), looks.end());
  }
  ExpectDrawnInPlace(*game, units, "game_enemies", 12);
  std::vector<Component*> bullets;
  for (TrailRenderer* t : shots()) {
    if (auto* r = t->gameObject().GetComponent<SpriteRenderer>()) bullets.push_back(r);
  }
  ExpectDrawnInPlace(*game, bullets, "game_shots", 8);
}

// Red on green is lost to red-green colour blindness: each enemy's bar has a dark rim.
TEST_F(MidWave, EnemyHealthBarsHaveADarkOutline) {
  Picture p = Shoot(game->engine, "game_bars");
  int outlined = 0, bars = 0;
  for (GameObject* e : enemies()) {
    GameObject* bar = e->transform().Find("HealthBar");
    ASSERT_NE(bar, nullptr);
    GameObject* fill = bar->transform().Find("HealthBarFill");
    ASSERT_NE(fill, nullptr);
    ++bars;
    const Vector2 c =
        game->scene().mainCamera()->WorldToScreenPoint(fill->transform().position()).xy();
    const Vector2 size = fill->GetComponent<RectTransform>()->size * 80;  // 80 px a unit
    const int left = int(c.x - size.x / 2), top = int(c.y - size.y / 2),
              bottom = int(c.y + size.y / 2);
    const bool dark = p.At(left - 1, int(c.y)).brightness() < 50 &&
                      p.At(left + 4, top - 1).brightness() < 50 &&
                      p.At(left + 4, bottom + 1).brightness() < 50;
    outlined += dark && p.At(left + 4, int(c.y)).reddish();
  }
  // Units walk over one another's bars now and then; most stand clear.
  EXPECT_GE(outlined, bars - 1) << "of " << bars;
}

TEST_F(MidWave, AHitEnemyFlashesRed) {
  Ref<SpriteRenderer> flashing;
  for (int i = 0; i < 60 * 20 && !flashing; ++i) {
    game->Step();
    // The wave-complete dialog waits for the player; its dimming would hide the colour.
    if (game->scene().ui().AnyDialogOpen()) {
      for (UiControl* c : game->scene().ui().controls()) {
        if (c->isDialog() && c->gameObject().activeInHierarchy()) static_cast<Dialog*>(c)->Hide();
      }
      continue;
    }
    for (GameObject* e : enemies()) {
      std::vector<SpriteRenderer*> looks;
      e->GetComponentsInChildren(looks);
      for (SpriteRenderer* r : looks) {
        if (r->color == Color::red()) flashing = r;
      }
    }
  }
  ASSERT_TRUE(flashing) << "no enemy was hit";
  Picture flash = Shoot(game->engine, "game_flash");
  flashing->color = Color::white();
  Picture plain = Shoot(game->engine, "game_flash_over");
  Box b = BoxOf(game->scene(), flashing->gameObject(), -14);
  auto red = [](Rgba c) { return c.r > c.g + 60 && c.r > c.b + 60; };
  EXPECT_GT(flash.Share(b.x0, b.y0, b.x1, b.y1, red),
            plain.Share(b.x0, b.y0, b.x1, b.y1, red) + 0.3)
      << "the flash reads red over the grass";
}

TEST(GameScenes, AnOpenDialogDimsTheGameBehindIt) {
  GameFixture game;
  game.Step(10);
  Picture before = Shoot(game.engine, "game_before_dialog");
  Dialog* dialog = nullptr;
  for (const auto& o : game.scene().objects()) {
    if (o->name == "NewWaveDialog") dialog = o->GetComponent<Dialog>();
  }
  ASSERT_NE(dialog, nullptr);
  dialog->Show();
  Picture open = Shoot(game.engine, "game_dialog");
  // Outside the panel the game is still there, darker.
  EXPECT_LT(open.Mean(0, 0, 720, 160).brightness(), before.Mean(0, 0, 720, 160).brightness() * 0.7);
  EXPECT_LT(open.Mean(0, 1180, 720, 1280).brightness(),
            before.Mean(0, 1180, 720, 1280).brightness() * 0.7);
  ExpectDrawnInPlace(game, Named<Text>(game, {"NewWaveTitle", "EnemiesKilledText"}),
                     "dialog_texts");
}

TEST(GameScenes, TheWheelOpensWithItsPieces) {
  GameFixture game;
  game.Step(10);
  game.Tap("WheelButton");
  PrizeWheel* wheel = game.Get<PrizeWheel>("PrizeWheel");
  ASSERT_NE(wheel, nullptr) << "the wheel's dialog opened";
  Picture p = Shoot(game.engine, "game_wheel");
  Box b = BoxOf(game.scene(), wheel->gameObject());
  // One hue for every piece at least, saturated, inside the wheel's box.
  std::set<int> hues;
  for (int y = b.y0; y < b.y1; y += 6) {
    for (int x = b.x0; x < b.x1; x += 6) {
      Rgba c = p.At(x, y);
      if (c.saturation() < 120) continue;
      const int mx = std::max({c.r, c.g, c.b});
      hues.insert(mx == c.r ? (c.g > c.b ? 0 : 1) : mx == c.g ? 2 : 3);
    }
  }
  EXPECT_GE(hues.size(), std::min<std::size_t>(4, wheel->pieces.size()));
  ExpectDrawnInPlace(game, {wheel}, "wheel", 40);
}

// The battle's hits shake the camera; the board holds still under the player's finger. With
// the camera off its rest (as a shake leaves it in any frame), the board looks as it did, no
// edge shows, the battlefield has moved, and a press where a turret shows picks it up.
TEST(GameScenes, TheBoardHoldsStillWhileTheBattleShakes) {
  GameFixture::Options options;
  options.prepare = [](Prefs& p) { p.SetInt("Slot_0", 2); };
  GameFixture game(options);
  game.Step(10);
  Picture rest = Shoot(game.engine, "shake_rest");
  const Vector2 slot = content::CanvasOf(game.Find("Slot0")->transform().position().xy());
  game.scene().mainCamera()->transform().localPosition = {0.3f, 0.3f, -10};
  Picture shaken = Shoot(game.engine, "shake_moved");
  EXPECT_EQ(shaken.Differs(rest, 0, 700, 720, 1280), 0) << "the board moved with the battle";
  EXPECT_GT(shaken.Differs(rest, 0, 0, 720, 640), 0.05) << "the battlefield shakes";
  for (int x : {0, 719}) {  // its sides and top reach past the view: no dark edge
    for (int y : {0, 320, 630}) {
      EXPECT_GT(shaken.At(x, y).brightness(), 40) << x << "," << y;
    }
  }

  // Farther off than any shake goes (a slot's width), so a press read through the moving view
  // would land on the empty slot beside it.
  game.scene().mainCamera()->transform().localPosition = {1.0f, 0.5f, -10};
  game.engine.input.FeedPointerDown(slot);
  game.Step();
  EXPECT_TRUE(GameController::instance->carryingItem) << "the press landed beside the turret";
}

// Every dialog of the scenes that have them, one test each so they run side by side.
struct SceneDialog {
  const char* scene;
  const char* dialog;
};
constexpr SceneDialog kSceneDialogs[] = {
    {"Game", "DropRewardDialog"},  {"Game", "EndGameScreen"}, {"Game", "NewLevelDialog"},
    {"Game", "NewUnlockedDialog"}, {"Game", "NewWaveDialog"}, {"Game", "PauseDialog"},
    {"Game", "SettingsDialog"},    {"Game", "WheelDialog"},   {"Game", "WinScreen"},
    {"Menu", "LanguageDialog"},    {"Menu", "LoadingPanel"},
};
void PrintTo(const SceneDialog& d, std::ostream* os) {
  *os << d.scene << "/" << d.dialog;
}

std::set<std::string> DialogsOf(Scene& scene) {
  std::set<std::string> names;
  for (UiControl* c : scene.ui().controls()) {
    if (c->isDialog()) names.insert(c->gameObject().name);
  }
  return names;
}

// The table above names every dialog, so none is left out of the test below.
TEST(GameScenes, TheDialogTableNamesEveryDialogOfTheGameAndTheMenu) {
  for (const char* sceneName : {"Game", "Menu"}) {
    GameFixture game(SceneNamed(sceneName));
    game.Step();
    std::set<std::string> listed;
    for (const SceneDialog& d : kSceneDialogs) {
      if (std::string(d.scene) == sceneName) listed.insert(d.dialog);
    }
    EXPECT_EQ(DialogsOf(game.scene()), listed) << sceneName;
  }
}

// Every dialog's words, in every language, stand inside its panel, clear of the frame's gold
// line: a title too long for its panel is narrowed and shrunk, not drawn over the frame.
class EveryDialog : public ::testing::TestWithParam<SceneDialog> {};

TEST_P(EveryDialog, KeepsItsWordsInsideItsFrame) {
  constexpr int kFrameLine = 34;  // the panel art's gold line lies about 30 px inside its edge
  for (const std::string& language : EveryLanguage()) {
    for (const bool large : {false, true}) {  // the large-text setting acts in the game only
      if (large && std::string(GetParam().scene) != "Game") continue;
      SCOPED_TRACE(language + (large ? " large text" : ""));
      InLanguage in(language);
      GameFixture::Options options = SceneNamed(GetParam().scene);
      if (large) options.prepare = [](Prefs& p) { p.SetInt(Comfort::kLargeTextKey, 1); };
      GameFixture game(options);
      game.Step();
      Dialog* dialog = nullptr;
      for (UiControl* c : game.scene().ui().controls()) {
        if (c->isDialog() && c->gameObject().name == GetParam().dialog)
          dialog = static_cast<Dialog*>(c);
      }
      ASSERT_NE(dialog, nullptr);
      dialog->Show();
      GameObject* panel = dialog->gameObject().transform().Find("Panel");
      ASSERT_NE(panel, nullptr);
      std::vector<Text*> texts;
      dialog->gameObject().GetComponentsInChildren(texts);
      for (Text* t : texts) {
        if (t->text.empty()) t->text = Tr("Upgrade Fire Rate");  // the longest reward name
      }
      const std::string name =
          "frame_" + language + (large ? "_large_" : "_") + dialog->gameObject().name;
      Picture with = Shoot(game.engine, name);
      for (Text* t : texts) t->enabled = false;
      Picture without = Shoot(game.engine, name + "_bare");
      Box b = BoxOf(game.scene(), *panel, -kFrameLine);
      int ink = 0, outside = 0;
      for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
          if (with.Differs(without, x, y, x + 1, y + 1) == 0) continue;
          ++ink;
          outside += !b.Contains(x, y);
        }
      }
      EXPECT_GT(ink, 200) << "its words are drawn";
      EXPECT_EQ(outside, 0) << "words reach the frame";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(GameScenes, EveryDialog, ::testing::ValuesIn(kSceneDialogs),
                         [](const ::testing::TestParamInfo<SceneDialog>& info) {
                           return std::string(info.param.dialog);
                         });

bool Inside(const GameObject& o, const GameObject& root) {
  for (const GameObject* at = &o; at; at = at->transform().parent())
    if (at == &root) return true;
  return false;
}

// Every label of every button, in every language and in each state that changes its words,
// is drawn inside its button with a margin: no word runs past an end or touches an edge.
struct LabelCase {
  const char* scene;
  const char* dialog;  // shown first; "" for the scene's own buttons
};
constexpr LabelCase kLabelCases[] = {
    {"Game", ""},
    {"Menu", ""},
    {"Menu", "LanguageDialog"},
    {"Game", "DropRewardDialog"},
    {"Game", "EndGameScreen"},
    {"Game", "NewLevelDialog"},
    {"Game", "NewUnlockedDialog"},
    {"Game", "NewWaveDialog"},
    {"Game", "PauseDialog"},
    {"Game", "SettingsDialog"},
    {"Game", "WheelDialog"},
    {"Game", "WinScreen"},
};

TEST(GameScenes, EveryButtonsLabelFitsInsideItWithAMargin) {
  constexpr int kSide = 12, kTopBottom = 3;  // canvas pixels of the margin
  // The words a label shows in its other states, by label name.
  const std::map<std::string, std::vector<std::string>> states = {
      {"WheelButtonLabel", {"FREE SPIN", "WHEEL {0}"}},
      {"SpinButtonLabel", {"Spin", "Spinning", "Next {0}"}},
      {"BuyPriceText", {"100", "999K"}},
      {"ShieldCostText", {"2K", "512K", "MAX"}},
  };
  // The game screen's labels fit with the large-text setting too.
  std::vector<std::pair<LabelCase, bool>> cases;
  for (const LabelCase& c : kLabelCases) {
    cases.push_back({c, false});
    if (std::string(c.scene) == "Game") cases.push_back({c, true});
  }
  for (const std::string& language : EveryLanguage()) {
    for (const auto& [c, large] : cases) {
      SCOPED_TRACE(language + " " + c.scene + " " + c.dialog + (large ? " large text" : ""));
      InLanguage in(language);
      GameFixture::Options options = SceneNamed(c.scene);
      if (large) options.prepare = [](Prefs& p) { p.SetInt(Comfort::kLargeTextKey, 1); };
      GameFixture game(options);
      game.Step(2);
      if (*c.dialog) {
        Dialog* dialog = nullptr;
        for (UiControl* u : game.scene().ui().controls())
          if (u->isDialog() && u->gameObject().name == c.dialog) dialog = static_cast<Dialog*>(u);
        ASSERT_NE(dialog, nullptr);
        dialog->Show();
        game.Step();
      }
      const Dialog* shown = game.scene().ui().shownDialog();
      std::vector<std::pair<Button*, Text*>> labels;
      for (UiControl* u : game.scene().ui().controls()) {
        auto* button = dynamic_cast<Button*>(u);
        if (!button || !button->gameObject().activeInHierarchy()) continue;
        if (shown ? !Inside(button->gameObject(), shown->gameObject()) : *c.dialog != 0) continue;
        std::vector<Text*> texts;
        button->gameObject().GetComponentsInChildren(texts);
        for (Text* t : texts)
          if (t->enabled && !t->text.empty()) labels.push_back({button, t});
      }
      EXPECT_FALSE(labels.empty());
      for (auto& [button, text] : labels) text->enabled = false;
      Picture bare = Shoot(game.engine, std::string("labels_bare_") + language + c.dialog);
      for (auto& [button, text] : labels) {
        std::vector<std::string> words{text->text};
        if (auto it = states.find(text->gameObject().name); it != states.end()) {
          words.clear();
          for (const std::string& w : it->second) words.push_back(Format(Tr(w), "2:53"));
        }
        const std::string own = text->text;
        text->enabled = true;
        const Box b = BoxOf(game.scene(), button->gameObject());
        for (const std::string& w : words) {
          text->text = w;
          Picture with =
              Shoot(game.engine, "label_" + language + "_" + text->gameObject().name + "_" + w);
          Box ink{720, 1280, 0, 0};
          for (int y = std::max(0, b.y0 - 40); y < std::min(1280, b.y1 + 40); ++y) {
            for (int x = std::max(0, b.x0 - 60); x < std::min(720, b.x1 + 60); ++x) {
              if (with.Differs(bare, x, y, x + 1, y + 1) == 0) continue;
              ink = {std::min(ink.x0, x), std::min(ink.y0, y), std::max(ink.x1, x + 1),
                     std::max(ink.y1, y + 1)};
            }
          }
          EXPECT_LT(ink.x0, ink.x1) << text->gameObject().name << " \"" << w << "\" is drawn";
          EXPECT_TRUE(ink.x0 >= b.x0 + kSide && ink.x1 <= b.x1 - kSide &&
                      ink.y0 >= b.y0 + kTopBottom && ink.y1 <= b.y1 - kTopBottom)
              << text->gameObject().name << " \"" << w << "\" [" << ink.x0 << "," << ink.y0 << " - "
              << ink.x1 << "," << ink.y1 << "] in " << button->gameObject().name << " [" << b.x0
              << "," << b.y0 << " - " << b.x1 << "," << b.y1 << "]";
        }
        text->text = own;
        text->enabled = false;
      }
    }
  }
}

// Every text the Loading, Menu and Game scenes show outside their dialogs (titles, the HUD, the
// guide, the slots' labels), in every language and in the game with large text too, is drawn
// inside its own box: a word too long is
// shrunk or wrapped, never drawn over its neighbours.
TEST(GameScenes, EverySceneTextStaysInsideItsBoxInEveryLanguage) {
  constexpr int kSlack = 4;  // canvas pixels: the outline and anti-aliasing round the letters
  for (const std::string& language : EveryLanguage()) {
    for (const char* sceneName : {"Loading", "Menu", "Game", "Game large text"}) {
      SCOPED_TRACE(language + " " + sceneName);
      InLanguage in(language);
      const bool large = std::string(sceneName) == "Game large text";
      GameFixture::Options options = SceneNamed(large ? "Game" : sceneName);
      if (large) options.prepare = [](Prefs& p) { p.SetInt(Comfort::kLargeTextKey, 1); };
      GameFixture game(options);
      game.Step(options.scene == "Game" ? 30 : 2);
      std::vector<Text*> texts;
      for (const auto& object : game.scene().objects()) {
        Text* t = object->GetComponent<Text>();
        if (!t || !t->enabled || t->text.empty() || !object->activeInHierarchy()) continue;
        // A text of the battlefield's world (a slot's tag) has no box on the canvas.
        const RectTransform* rect = object->GetComponent<RectTransform>();
        if (!rect || rect->scaledSize().x < 2) continue;
        texts.push_back(t);
      }
      ASSERT_FALSE(texts.empty());
      const Picture all = Shoot(game.engine, "scene_" + language + "_" + sceneName);
      for (Text* t : texts) {
        t->enabled = false;
        const Picture without =
            Shoot(game.engine, "scene_" + language + "_" + sceneName + "_" + t->gameObject().name);
        t->enabled = true;
        const Box b = BoxOf(game.scene(), t->gameObject(), kSlack);
        Box ink{720, 1280, 0, 0};
        for (int y = 0; y < 1280; ++y) {
          for (int x = 0; x < 720; ++x) {
            if (all.Differs(without, x, y, x + 1, y + 1) == 0) continue;
            ink = {std::min(ink.x0, x), std::min(ink.y0, y), std::max(ink.x1, x + 1),
                   std::max(ink.y1, y + 1)};
          }
        }
        if (ink.x0 >= ink.x1) continue;  // hidden under something drawn over it
        EXPECT_TRUE(ink.x0 >= b.x0 && ink.x1 <= b.x1 && ink.y0 >= b.y0 && ink.y1 <= b.y1)
            << t->gameObject().name << " \"" << t->text << "\" [" << ink.x0 << "," << ink.y0
            << " - " << ink.x1 << "," << ink.y1 << "] outside its box [" << b.x0 << "," << b.y0
            << " - " << b.x1 << "," << b.y1 << "]";
      }
    }
  }
}

// A wheel that waits for its next free spin does not look like one that is free: its button's
// gold turns grey while it counts down, and comes back when the spin is ready.
TEST(GameScenes, AWaitingWheelLooksDifferentFromAFreeOne) {
  GameFixture game;
  game.Step(10);
  const Box b = BoxOf(game.scene(), *game.Find("WheelButton"));
  // The button's art on either side of its words.
  auto gold = [&](const Picture& p) {
    const Rgba left = p.Mean(b.x0 + 4, b.y0 + 8, b.x0 + 12, b.y1 - 8);
    const Rgba right = p.Mean(b.x1 - 12, b.y0 + 8, b.x1 - 4, b.y1 - 8);
    return (left.saturation() + right.saturation()) / 2;
  };
  const int free = gold(Shoot(game.engine, "wheel_free"));
  game.Tap("WheelButton");
  game.Tap("SpinButton");
  game.RunFor(8);
  game.Tap("WheelCloseButton");
  game.Step();
  ASSERT_NE(game.Get<Text>("WheelButtonLabel")->text, "FREE SPIN");
  const int waiting = gold(Shoot(game.engine, "wheel_waiting"));
  EXPECT_GT(free, waiting + 40) << "free " << free << ", waiting " << waiting;
}

// The toast's panel, drawn with each message the game shows in it, in every language,
// covers no text, bar or control a player may want in the meantime: not the HUD's labels and
// bars (the coins, the level, the wave and the keep's health, the boss's name and bar, the
// speed-up badge, the countdown), no button or slot of the board and the battle, not the drop
// plane anywhere on its flight, nor a control of the dialogs that stand over the battlefield
// (the wave's doubling shows a toast while its dialog is open).
TEST(GameScenes, TheToastCoversNoTextBarOrControl) {
  for (const std::string& language : EveryLanguage()) {
    SCOPED_TRACE(language);
    InLanguage in(language);
    GameFixture game;
    game.Step(10);
    // What shows only at times is shown here: the countdown's label, a boss's name and bar, the
    // speed-up badge.
    for (const char* part : {"StartText", "BossHealth", "SpeedUpBadge"}) {
      GameObject* o = nullptr;
      for (const auto& object : game.scene().objects())
        if (object->name == part) o = object.get();
      ASSERT_NE(o, nullptr) << part;
      o->SetActive(true);
    }
    game.Get<Text>("BossNameText")->text = Tr("ARCHER KING");
    game.Get<Text>("SpeedUpText")->text = "\u00D72 10s";
    game.Get<Text>("StartText")->text = Format(Tr("BEGINS IN\n<size=150>{0}</size>"), "4");

    std::vector<std::pair<std::string, Box>> covered;
    for (const auto& object : game.scene().objects()) {
      const Text* t = object->GetComponent<Text>();
      if (!t || !t->enabled || t->text.empty() || object->name == "Toast") continue;
      if (!object->activeInHierarchy()) continue;
      covered.push_back({object->name, BoxOf(game.scene(), *object)});
    }
    for (UiControl* c : game.scene().ui().controls()) {
      const GameObject& o = c->gameObject();
      if (c->isDialog()) continue;
      const GameObject* dialog = &o;
      while (dialog && !dialog->GetComponent<Dialog>()) dialog = dialog->transform().parent();
      const bool overBattlefield =
          dialog && (dialog->name == "NewWaveDialog" || dialog->name == "DropRewardDialog");
      if (!o.activeInHierarchy() && !overBattlefield) continue;
      covered.push_back({o.name, BoxOf(game.scene(), c->gameObject())});
    }
    for (const TapTarget& t : TapTargets(game.scene())) {
      const Collider2D* shape = t.object->GetComponent<Collider2D>();
      if (!shape) continue;
      const Vector2 half = shape->size * 40;  // 80 canvas pixels a world unit
      covered.push_back({t.object->name, Box{int(t.canvas.x - half.x), int(t.canvas.y - half.y),
                                             int(t.canvas.x + half.x), int(t.canvas.y + half.y)}});
    }
    const auto& flight = *game.Get<content::DropPlaneFlight>("DropPlaneFlight");
    const Vector2 plane = flight.plane->GetComponent<Collider2D>()->size * 40;
    const Vector2 low = game.CanvasOf({0, flight.minY}), high = game.CanvasOf({0, flight.maxY});
    covered.push_back(
        {"DropPlane's flight", Box{0, int(high.y - plane.y), 720, int(low.y + plane.y)}});
    EXPECT_GE(covered.size(), 30u);
    for (const char* wanted : {"CoinText", "LevelText", "XPBar", "WaveText", "HealthBar",
                               "BuyButton", "WheelButton", "GuideText"}) {
      EXPECT_TRUE(std::any_of(covered.begin(), covered.end(),
                              [&](const auto& c) { return c.first == wanted; }))
          << wanted << " is on the list";
    }

    Picture bare = Shoot(game.engine, "toast_none_" + language);
    const std::string messages[] = {
        Tr("You've doubled your reward!"),
        Format(Tr("You got: {0}!"), Tr("x4 Reward Box")),
        SpeedUpNews(),
        Format(Tr("Next free spin in {0}"), "2:53"),
        Tr("You've merged to the maximum upgrade of Turret"),
        Tr("You don't have enough coins!"),
    };
    int shot = 0;
    for (const std::string& message : messages) {
      SCOPED_TRACE(message);
      Toast::Show(game.scene(), message);
      Picture shown = Shoot(game.engine, "toast_" + language + std::to_string(shot++));
      Toast::Of(game.scene()).Hide();
      Box toast{720, 1280, 0, 0};
      for (int y = 0; y < 1280; ++y) {
        for (int x = 0; x < 720; ++x) {
          if (shown.Differs(bare, x, y, x + 1, y + 1) == 0) continue;
          toast = {std::min(toast.x0, x), std::min(toast.y0, y), std::max(toast.x1, x + 1),
                   std::max(toast.y1, y + 1)};
        }
      }
      ASSERT_LT(toast.x0, toast.x1) << "the toast is drawn";
      for (const auto& [name, box] : covered) {
        EXPECT_FALSE(box.x0 < toast.x1 && toast.x0 < box.x1 && box.y0 < toast.y1 &&
                     toast.y0 < box.y1)
            << name << " [" << box.x0 << "," << box.y0 << " - " << box.x1 << "," << box.y1
            << "] under the toast [" << toast.x0 << "," << toast.y0 << " - " << toast.x1 << ","
            << toast.y1 << "]";
      }
    }
  }
}

}  // namespace
}  // namespace mf::test
