// The rewards of the "Game" scene: the reward list, the drop plane and its offer dialog, the
// free reward chest, and the prize wheel with its dialog.
#include <memory>
#include <string>

#include "content/game_content.hpp"
#include "content/layout.hpp"
#include "content/rewards_drop_plane_flight.hpp"
#include "content/scene_parts.hpp"
#include "content/synth.hpp"
#include "content/ui_kit.hpp"
#include "platform/audio.hpp"
#include "platform/catalogue.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/template.hpp"
#include "rewards/demo.hpp"
#include "rewards/drop_reward_manager.hpp"
#include "rewards/free_reward_manager.hpp"
#include "rewards/reward_system.hpp"

namespace mf::content {

namespace {

constexpr const char* kRewardSystem = "RewardSystem";
constexpr const char* kWheelTick = "WheelTick";
constexpr Color kGold{1.0f, 0.86f, 0.35f, 1};

// World size of the plane's picture: 128 art pixels at 80 px a unit.
constexpr Vector2 kPlaneSize{1.6f, 1.6f};

struct PieceData {
  const char* label;
  Tuning::Piece Tuning::Wheel::*numbers;  // its amount and chance in the tuning
  const char* icon;
};
// Every label the wheel's handler knows, each once. Boxes are the common prize, the stronger
// effects rarer (the chances are tuning).
constexpr PieceData kWheelPieces[] = {
    {TrMark("x1 Reward Box"), &Tuning::Wheel::box1, "icon_box"},
    {TrMark("Upgrade Fire Rate"), &Tuning::Wheel::fireRate, "icon_firerate"},
    {TrMark("Damage Upgrade"), &Tuning::Wheel::damage, "icon_damage"},
    {TrMark("x2 Reward Box"), &Tuning::Wheel::box2, "icon_box"},
    {TrMark("Speed Up"), &Tuning::Wheel::speedUp, "icon_speed"},
    {TrMark("x4 Reward Box"), &Tuning::Wheel::box4, "icon_box"},
};

// The picture each drop shows, by the drop's name.
const char* DropIcon(const std::string& name) {
  if (name == "Upgrade Fire Rate") return "icon_firerate";
  if (name == "Damage Upgrade") return "icon_damage";
  if (name == "Speed Up") return "icon_speed";
  return "icon_box";
}

void BuildDropRewards(Scene& scene) {
  Engine& engine = scene.engine();

  // The plane: a world object on the layer point queries see, so a tap reaches it.
  GameObject& route = scene.CreateObject("DropPlaneFlight");
  GameObject& plane = scene.CreateObject(DropRewardManager::kPlaneName, &route);
  auto& sprite = plane.AddComponent<SpriteRenderer>(engine.sprites.Get("drop_plane", kPlaneSize));
  sprite.sortingLayerName = "Effects";
  // A plain shape, not a trigger: point queries find it, and it starts no trigger pairs.
  auto& shape = plane.AddComponent<Collider2D>();
  shape.shape = Collider2D::Shape::Box;
  shape.size = {1.6f, 1.3f};
  auto& flight = route.AddComponent<DropPlaneFlight>();
  flight.plane = &plane;
  const Tuning::DropPlane& schedule = TuningOf(engine).dropPlane;
  flight.firstDelay = schedule.firstSeconds;
  flight.interval = schedule.intervalSeconds;
  flight.flightSeconds = schedule.flightSeconds;

  // The offer, over the battlefield where the plane was: a tap meant for the board below never
  // lands on its claim control.
  Dialog& dialog = MakeDialog(scene, "DropRewardDialog", {560, 600}, kOverBattlefield);
  GameObject* panel = &PanelOf(dialog);
  MakeText(scene, panel, "DropRewardTitle", {0, -215}, {480, 70}, Tr("REWARD!"), 54, kGold);
  Image& icon = MakeImage(scene, panel, "DropRewardIcon", {0, -65}, {200, 200}, "icon_box");
  Text& name = MakeText(scene, panel, "DropRewardText", {0, 85}, {480, 70}, "", 42);
  Button& claim = MakeButton(scene, panel, "ClaimButton", {0, 195}, {260, 96}, Tr("CLAIM"));

  auto& manager = scene.CreateObject("DropRewardManager").AddComponent<DropRewardManager>();
  manager.dropRewardDialog = &dialog.gameObject();
  manager.dropRewardText = &name;
  manager.dropRewardIcon = &icon;
  manager.rewardSystem = engine.wiring.Require<RewardSystem>("DropRewardManager", kRewardSystem);
  flight.offerDialog = &dialog.gameObject();
  Ref<DropRewardManager> drops(&manager);
  claim.AddListener([drops] {
    if (drops) drops->ClaimReward();
  });
}

void BuildChest(Scene& scene) {
  // The full chest dimmed behind, the filling part in colour over it.
  // Above the wheel control, clear of the shield panel at the bottom left.
  const Vector2 at{650, 500}, size{92, 92};
  MakeImage(scene, nullptr, "RewardChestBack", at, size, "chest", Color{0.25f, 0.25f, 0.3f, 0.7f});
  Image& icon = MakeImage(scene, nullptr, "RewardChestIcon", at, size, "chest");
  icon.fillMethod = FillMethod::Radial360;
  icon.SetFillAmount(0);

  auto& chest = scene.CreateObject("FreeRewardManager").AddComponent<FreeRewardManager>();
  chest.RewardChestIcon = &icon;
  const Tuning::Chest& timing = TuningOf(scene.engine()).chest;
  chest.fillDuration = timing.fillSeconds;
  chest.resetDuration = timing.restSeconds;
  chest.rewardBoxPrefab =
      scene.engine().wiring.Require<Template>("FreeRewardManager", FreeRewardManager::kBoxTemplate);
}

void BuildWheel(Scene& scene) {
  Engine& engine = scene.engine();
  Dialog& dialog = MakeDialog(scene, "WheelDialog", {660, 900});
  GameObject* panel = &dialog.gameObject();
  // Clear of the close control at its right: a long result line shrinks to fit between.
  Text& title =
      MakeText(scene, panel, "WheelTitle", {0, -380}, {440, 70}, Tr(Demo::kTitle), 52, kGold);

  GameObject& disc = MakeUiObject(scene, panel, "PrizeWheel", {0, -10}, {520, 520});
  auto& wheel = disc.AddComponent<PrizeWheel>();
  const Tuning::Wheel& tuning = TuningOf(engine).wheel;
  int index = 0;
  for (const PieceData& p : kWheelPieces) {
    const Tuning::Piece& n = tuning.*p.numbers;
    wheel.pieces.push_back({index++, p.label, n.amount, n.chance, engine.sprites.Get(p.icon)});
  }
  disc.AddComponent<AudioSource>();
  MakeImage(scene, panel, "WheelHub", {0, -10}, {110, 110}, "wheel_hub");
  // Its tip (the bottom of the art) rests on the wheel's rim.
  MakeImage(scene, panel, "WheelPointer", {0, -292}, {80, 80}, "wheel_pointer");

  Button& spin =
      MakeButton(scene, panel, "SpinButton", {0, 335}, {280, 100}, Tr("Spin"), "button_gold", 44);
  Button& close =
      MakeButton(scene, panel, "WheelCloseButton", {270, -390}, {80, 80}, "X", "button_red", 40);
  dialog.cancelControl = &close;
  dialog.defaultControl = &spin;

  auto& demo = scene.CreateObject("WheelHandler").AddComponent<Demo>();
  demo.freeSpinWait = tuning.freeSpinSeconds;
  demo.uiSpinButton = &spin;
  if (GameObject* label =
          engine.wiring.FindChild(spin.gameObject(), "WheelHandler", "SpinButtonLabel"))
    demo.uiSpinButtonText = label->GetComponent<Text>();
  demo.wheel = &wheel;
  demo.tickSFX = engine.wiring.Require<AudioClip>("WheelHandler", kWheelTick);

  Ref<Dialog> shown(&dialog);
  close.AddListener([shown] {
    if (shown) shown->Hide();
  });
  // The handler opens the wheel while a free spin is ready, and otherwise says when it will be.
  Button& open = MakeButton(scene, nullptr, "WheelButton", {636, 596}, {152, 64}, Tr("FREE SPIN"),
                            "button_gold", 28);
  demo.wheelDialog = &dialog;
  demo.wheelTitle = &title;
  demo.wheelButtonImage = open.gameObject().GetComponent<Image>();
  if (GameObject* label =
          engine.wiring.FindChild(open.gameObject(), "WheelHandler", "WheelButtonLabel"))
    demo.wheelButtonText = label->GetComponent<Text>();
  Ref<Demo> handler(&demo);
  open.AddListener([handler] {
    if (handler) handler->OpenWheel();
  });
}

}  // namespace

void RegisterRewardAssets(Engine& engine) {
  // The plane's world size is fixed here, before any canvas image asks for the same art.
  engine.sprites.Get("drop_plane", kPlaneSize);

  auto list = std::make_unique<RewardSystem>(engine, kRewardSystem);
  for (const std::string& name : TuningOf(engine).rewards.drops)
    list->rewards.push_back({name, engine.sprites.Get(DropIcon(name))});
  engine.resources.Add(std::move(list));

  // A short bright click, like a peg passing the wheel's pointer.
  engine.resources.Add(std::make_unique<AudioClip>(
      kWheelTick, synth::kSampleRate, synth::Cached(kWheelTick, [] {
        return synth::Note(synth::Wave::Square, 2200, 1400, 0.025f, 0.3f, 8);
      })));
}

void BuildRewards(Scene& scene) {
  BuildDropRewards(scene);
  BuildChest(scene);
  BuildWheel(scene);
}

}  // namespace mf::content
