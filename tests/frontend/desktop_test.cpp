// The desktop front end's dealings with the machine: the window and its remembered size, no
// display, no audio device, a missing font or art, and where screenshots cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "frontend/frontend.hpp"
#include "frontend/late_audio.hpp"
#include "frontend/mixer_audio.hpp"
#include "frontend/picture.hpp"
#include "frontend/renderer_choice.hpp"
#include "frontend/window_state.hpp"
#include "platform/audio.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text.hpp"
#include "support/env_guard.hpp"
#include "support/game_fixture.hpp"
#include "support/scene_fixture.hpp"

namespace mf::test {
namespace {

bool LogHas(const Log& log, const std::string& part) {
  for (const auto& line : log.lines()) {
    if (line.text.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(WindowState, IsKeptInTheStoreAndOddValuesGiveTheDefaults) {
  auto prefs = Prefs::InMemory();
  EXPECT_FALSE(frontend::WindowState::Load(*prefs).hasSize()) << "nothing kept yet";
  frontend::WindowState{540, 960, true}.Save(*prefs);
  EXPECT_EQ(prefs->GetInt("windowWidth"), 540);
  EXPECT_EQ(prefs->GetInt("windowHeight"), 960);
  EXPECT_EQ(prefs->GetInt("windowFullscreen"), 1);
  frontend::WindowState back = frontend::WindowState::Load(*prefs);
  EXPECT_EQ(back.width, 540);
  EXPECT_EQ(back.height, 960);
  EXPECT_TRUE(back.fullscreen);

  struct Case {
    int storedWidth, storedHeight;
    int width, height;
  } cases[] = {
      {600, 1000, 600, 1000}, {600, 0, 0, 0},  // half a size is no size
      {10, 20, 0, 0},                          // too small to use
      {600, 100000, 0, 0},                     // beyond any screen
      {-600, -1000, 0, 0},
  };
  for (const Case& c : cases) {
    auto store = Prefs::InMemory();
    store->SetInt("windowWidth", c.storedWidth);
    store->SetInt("windowHeight", c.storedHeight);
    frontend::WindowState got = frontend::WindowState::Load(*store);
    EXPECT_EQ(got.width, c.width) << c.storedWidth << "x" << c.storedHeight;
    EXPECT_EQ(got.height, c.height) << c.storedWidth << "x" << c.storedHeight;
  }
  auto text = Prefs::InMemory();
  text->SetString("windowWidth", "wide");
  text->SetInt("windowHeight", 900);
  EXPECT_FALSE(frontend::WindowState::Load(*text).hasSize()) << "a size that is no number";
}

TEST(Window, WithoutADisplayItSaysToUseHeadlessAndFails) {
  EnvGuard video("SDL_VIDEODRIVER", "no-such-display");
  SceneFixture game;
  EXPECT_EQ(frontend::RunWindowed(game.engine, {}), 1);
  EXPECT_TRUE(LogHas(game.engine.log, "no display to open a window on"));
  EXPECT_TRUE(LogHas(game.engine.log, "--headless"));
}

// Runs `command` through the shell; its standard error and output, the exit code, the seconds.
struct Ran {
  std::string out;
  int code = -1;
  double seconds = 0;
};
Ran RunShell(const std::string& command) {
  Ran r;
  const auto start = std::chrono::steady_clock::now();
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  std::array<char, 4096> line{};
  while (pipe && std::fgets(line.data(), line.size(), pipe)) r.out += line.data();
  const int status = pipe ? ::pclose(pipe) : -1;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
  return r;
}

// With nowhere to show a window the game must not run on hidden (SDL would pick its offscreen
// driver), holding the save: one line, exit 1, at once, and the save not even opened.
TEST(Window, TheProgramWithNoDisplayStopsAtOnceWithOneLine) {
  TempDir data;
  for (const char* mode : {"", "--autoplay"}) {
    const Ran r = RunShell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                           std::string(MERGEFORT_BINARY) + " " + mode + " --data-dir '" +
                           (data.path() / "save").string() + "'");
    EXPECT_EQ(r.code, 1) << mode << r.out;
    EXPECT_EQ(r.out,
              "mergefort: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are "
              "unset); use --headless or --screenshot\n")
        << mode;
    EXPECT_LT(r.seconds, 1.0) << mode;
    EXPECT_FALSE(std::filesystem::exists(data.path() / "save")) << "the save was opened";
  }
  // The ways that need no display still work there.
  const Ran shot = RunShell(
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(MERGEFORT_BINARY) +
      " --scene Menu --frames 1 --data-dir '" + (data.path() / "shot").string() +
      "' --screenshot '" + (data.path() / "menu.png").string() + "'");
  EXPECT_EQ(shot.code, 0) << shot.out;
  EXPECT_TRUE(std::filesystem::exists(data.path() / "menu.png"));
}

TEST(Window, OpenGLDriversThatDrawOnTheCpuAreToldApart) {
  struct Case {
    const char* glRenderer;
    bool cpu;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 swrast", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frontend::IsSoftwareRasteriser(c.glRenderer), c.cpu) << c.glRenderer;
  }
}

// Under Xvfb, OpenGL can only be Mesa's rasteriser on the CPU: the window takes SDL's software
// renderer there without trying OpenGL first, and says so. Needs xvfb-run (scripts/bootstrap.sh
// installs it); without it there is no X server to try, and the test is skipped.
TEST(Window, UnderXvfbTheSoftwareRendererIsChosenAndNamed) {
  if (RunShell("command -v xvfb-run").code != 0) GTEST_SKIP() << "no xvfb-run here";
  TempDir data;
  const Ran r = RunShell(
      "MERGEFORT_FRAME_STATS=1 SDL_AUDIODRIVER=dummy xvfb-run -a timeout -s TERM 0.8 " +
      std::string(MERGEFORT_BINARY) + " --scene Menu --data-dir '" + data.path().string() + "'");
  if (r.out.find("no display") != std::string::npos) GTEST_SKIP() << "Xvfb did not start";
  EXPECT_NE(r.out.find("Drawing with SDL's software renderer (the X server offers no direct "
                       "rendering, so OpenGL would draw on the CPU)"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("frame stats: renderer software"), std::string::npos) << r.out;
}

// Asks the engine to quit after a few frames, as the window's close button would.
class QuitSoon : public Component {
 public:
  int frames = 0;
  void Update() override {
    if (++frames == 5) engine().Quit();
  }
};

TEST(Window, RunsTheFirstSceneUntilQuitThenEndsTheEngine) {
  EnvGuard video("SDL_VIDEODRIVER", "offscreen");
  EnvGuard audio("SDL_AUDIODRIVER", "dummy");
  // The software renderer all the way: the GL drivers SDL would load otherwise keep memory
  // that the sanitizer build's leak check reports, and the loop is the same either way.
  EnvGuard renderer("SDL_RENDER_DRIVER", "software");
  EnvGuard framebuffer("SDL_FRAMEBUFFER_ACCELERATION", "0");
  TempDir dir;
  Prefs::OpenResult store = Prefs::Open(dir.path());
  ASSERT_NE(store.prefs, nullptr) << store.error;
  Engine engine(std::move(store.prefs));
  engine.log.echo = false;
  engine.resources.Add(std::make_unique<AudioClip>("Tune", std::vector<float>(2205, 0.25f)));
  engine.scenes().Register("Assets/Scenes/First.scene", [](Scene& s) {
    GameObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 0, -10};
    cam.AddComponent<Camera>();
    s.CreateObject("Hero").AddComponent<SpriteRenderer>(s.engine().sprites.Get("knight_0"));
    s.CreateObject("Quitter").AddComponent<QuitSoon>();
    auto& music = s.CreateObject("Music").AddComponent<AudioSource>();
    music.clip = s.engine().resources.Load<AudioClip>("Tune");
    music.loop = true;
    music.playOnAwake = true;
  });
  engine.scenes().Register("Assets/Scenes/Second.scene", [](Scene&) {});
  frontend::WindowOptions options;
  options.frameCap = 0;
  options.renderer = "software";
  EXPECT_EQ(frontend::RunWindowed(engine, options), 0);
  EXPECT_TRUE(engine.log.Contains(
      "Drawing with SDL's software renderer (asked for with --renderer software)"));
  EXPECT_EQ(engine.activeScene(), nullptr) << "the engine was shut down";
  // The music went to the mixer, not to the recording device that is back in place now.
  auto* recording = dynamic_cast<RecordingAudio*>(&engine.audio());
  ASSERT_NE(recording, nullptr);
  EXPECT_TRUE(recording->events.empty());
  // The window's size went into the store with the other settings, and is on disk.
  const Ran onDisk = RunShell("sqlite3 '" + (dir.path() / "prefs.sqlite3").string() +
                              "' \"SELECT value FROM prefs WHERE key IN ('windowWidth', "
                              "'windowHeight', 'windowFullscreen') ORDER BY key\"");
  const frontend::WindowState kept = frontend::WindowState::Load(engine.prefs());
  ASSERT_TRUE(kept.hasSize());
  EXPECT_EQ(onDisk.out,
            "0\n" + std::to_string(kept.height) + "\n" + std::to_string(kept.width) + "\n");
}

TEST(Sound, WithoutAnAudioDeviceTheGameIsSilentWithOneLine) {
  EnvGuard audio("SDL_AUDIODRIVER", "no-such-sound");
  Log log;
  log.echo = false;
  EXPECT_EQ(frontend::OpenMixerAudio(log), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, Log::Level::Info);
  EXPECT_NE(log.lines()[0].text.find("without sound"), std::string::npos);
}

// Where ALSA finds no card it prints a dozen lines of its own; the player sees ours alone.
TEST(Sound, ALSAsOwnComplaintsStayOffStandardError) {
  EnvGuard audio("SDL_AUDIODRIVER", "alsa");
  EnvGuard card("ALSA_CARD", "no-such-card");
  TempDir dir;
  const std::filesystem::path caught = dir.path() / "stderr.txt";
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  ::dup2(file, 2);
  Log log;
  log.echo = false;
  std::unique_ptr<frontend::MixerAudio> mixer = frontend::OpenMixerAudio(log);
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);
  std::ifstream in(caught);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
  if (!mixer) {
    EXPECT_TRUE(LogHas(log, "without sound"));
  }
}

TEST(Sound, StoppingAVoiceStopsOnlyThatVoice) {
  EnvGuard audio("SDL_AUDIODRIVER", "dummy");
  Log log;
  log.echo = false;
  auto mixer = frontend::OpenMixerAudio(log);
  ASSERT_NE(mixer, nullptr) << (log.lines().empty() ? "" : log.lines()[0].text);
  AudioClip blip("Blip", std::vector<float>(220, 0.5f)),
      tune("Tune", std::vector<float>(3 * 22050, 0.2f));
  AudioClip empty("Empty", {}), broken("Broken", {NAN, INFINITY, -3.0f, 0.5f});

  // A short voice ends by itself; a one-shot may take its channel; stopping the old voice
  // afterwards must not cut the one-shot.
  const int shortVoice = mixer->StartVoice(blip, 1, false);
  for (int i = 0; i < 100 && mixer->playingCount() > 0; ++i) SDL_Delay(10);
  ASSERT_EQ(mixer->playingCount(), 0) << "the short voice has ended";
  mixer->PlayOneShot(tune, 1);
  mixer->StopVoice(shortVoice);
  EXPECT_EQ(mixer->playingCount(), 1);

  const int music = mixer->StartVoice(tune, 0.5f, true);
  mixer->PlayOneShot(empty, 1);  // nothing to play, no harm
  EXPECT_EQ(mixer->playingCount(), 2);
  mixer->StopVoice(music + 100);  // an unknown voice
  mixer->StopVoice(music);
  mixer->StopVoice(music);  // twice
  EXPECT_EQ(mixer->playingCount(), 1);
  mixer->PlayOneShot(broken, 1);  // samples out of range are cleaned, not played as noise
  EXPECT_EQ(mixer->voiceCount(), 0u);
  // Far more one-shots than channels: the extra ones are dropped.
  for (int i = 0; i < 3 * frontend::MixerAudio::kChannels; ++i) mixer->PlayOneShot(blip, 1);
  EXPECT_LE(mixer->playingCount(), frontend::MixerAudio::kChannels);
}

TEST(Sound, VoicesStartedBeforeTheMixerOpensAreHeardOnceItIs) {
  EnvGuard audio("SDL_AUDIODRIVER", "dummy");
  Log log;
  log.echo = false;
  AudioClip tune("Tune", std::vector<float>(22050, 0.2f)),
      blip("Blip", std::vector<float>(2205, 0.5f));
  frontend::LateAudio late;
  late.SetClock(10.0);
  const int music = late.StartVoice(tune, 0.8f, true);
  const int stopped = late.StartVoice(tune, 1, true);
  late.StopVoice(stopped);
  late.StartVoice(blip, 1, false);  // a tenth of a second: over by the time the mixer opens
  late.PlayOneShot(blip, 1);        // dropped
  EXPECT_EQ(late.pendingCount(), 2u);
  late.Attach(frontend::OpenMixerAudio(log), 10.5);
  ASSERT_NE(late.mixer(), nullptr);
  EXPECT_EQ(late.mixer()->voiceCount(), 1u) << "only the music still sounds";
  EXPECT_EQ(late.mixer()->playingCount(), 1);
  late.StopVoice(music);
  EXPECT_EQ(late.mixer()->playingCount(), 0);
  // Without a mixer the game goes on silently.
  frontend::LateAudio silent;
  silent.StartVoice(tune, 1, true);
  silent.Attach(nullptr, 0);
  silent.StopVoice(silent.StartVoice(tune, 1, true));
  EXPECT_EQ(silent.pendingCount(), 0u);
}

TEST(Fonts, AMissingFontFileIsSaidAndTheSystemFontDrawsInstead) {
  SceneFixture f([](Scene& s) {
    GameObject& o = s.CreateObject("Title");
    o.transform().localPosition = {360, 640, 0};
    o.AddComponent<RectTransform>(Vector2{600, 100});
    o.AddComponent<Text>("MERGEFORT", 60);
  });
  Picture p = Shoot(f.engine, "missing_font", "/no/such/font.ttf");
  EXPECT_TRUE(LogHas(f.engine.log, "The font file \"/no/such/font.ttf\" could not be opened"));
  EXPECT_GT(p.Share(60, 590, 660, 690, [](Rgba c) { return c.brightness() > 200; }), 0.05);
}

TEST(Art, MissingArtIsReportedOnceAndDrawnAsAPlaceholder) {
  SceneFixture f([](Scene& s) {
    GameObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 0, -10};
    cam.AddComponent<Camera>();
    s.CreateObject("Ghost").AddComponent<SpriteRenderer>(
        s.engine().sprites.Get("no_such_art_here"));
  });
  Picture p = Shoot(f.engine, "missing_art");
  Shoot(f.engine, "missing_art");
  int reports = 0;
  for (const auto& line : f.engine.log.lines())
    reports += line.text.find("no_such_art_here") != std::string::npos;
  EXPECT_EQ(reports, 1);
  Rgba c = p.At(360, 640);
  EXPECT_GT(c.r, 100);
  EXPECT_GT(c.b, 100);
  EXPECT_LT(c.g, 60);
}

TEST(Screenshots, ProblemsAreReportedNotCrashed) {
  Engine bare;
  bare.log.echo = false;
  EXPECT_NE(frontend::SaveScreenshot(bare, ShotsFolder() / "none.png"), "") << "no scene to draw";
  SceneFixture f;
  const std::string error = frontend::SaveScreenshot(f.engine, "/no/such/folder/shot.png");
  EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace mf::test
