#include "bot/autoplayer.hpp"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "bot/autoplay_bot.hpp"
#include "bot/game_names.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/scene.hpp"
#include "platform/tap_target.hpp"
#include "platform/ui_control.hpp"

namespace mf::bot {

namespace {

constexpr const char* kMaxMergeToast = "You've merged to the maximum upgrade of Turret";
// The keep's health is glanced at this often (a quarter of a second), whatever the hand does.
constexpr int kKeepEveryFrames = 15;

// The drop plane is worth a tap only where a person can see it: on the battlefield, inside
// the screen with a margin for a finger.
bool OnScreen(Vector2 canvas) {
  return canvas.x >= 40 && canvas.x <= 680 && canvas.y >= 40 && canvas.y <= 620;
}

bool IsTurret(int level) {
  return level >= 1;
}

// A price the balance certainly covers, or one it may cover that has not been refused at
// these very labels.
bool MayAfford(const ShortNumber& coins, const ShortNumber& cost, const std::string& coinText,
               const std::string& costText, const std::string& refusedCoins,
               const std::string& refusedCost) {
  if (!coins.valid || !cost.valid) return false;
  if (coins.low >= cost.high) return true;
  if (coins.high < cost.low) return false;
  return !(coinText == refusedCoins && costText == refusedCost);
}

}  // namespace

std::optional<BotSettings> BotSettings::Persona(const std::string& name) {
  BotSettings s;
  if (name == "expert") return s;
  if (name == "newcomer") {
    constexpr int kGestureFrames = 90;  // 1.5 s at 60 frames a second
    s.minPauseFrames = s.maxPauseFrames = s.idleFrames = kGestureFrames;
    s.buysShields = false;
    s.tapsDropPlane = false;
    s.doublesWaveReward = false;
    s.visitsWheel = false;
    return s;
  }
  if (name == "taught") {
    BotSettings t = *Persona("newcomer");
    t.buysShields = true;
    t.plansShields = false;
    t.healthAtRisk = 0.4f;
    t.visitsWheel = true;
    t.wheelOnlyWhenFree = true;
    return t;
  }
  return std::nullopt;
}

Autoplayer::Autoplayer(Engine& engine, BotSettings settings)
    : engine_(&engine),
      settings_(settings),
      // Its own generator, so that the bot's choices leave the game's random draws alone.
      random_(settings.seed ^ 0x9e3779b9u),
      hand_(engine.input),
      save_(engine.prefs()),
      clearsSeen_(save_.wavesCleared()) {}

Autoplayer::~Autoplayer() {
  engine_->scenes().onSceneLoaded = nullptr;
  if (foothold_) foothold_->autoplayer = nullptr;
}

void Autoplayer::Follow() {
  engine_->scenes().onSceneLoaded = [this](Scene& scene) { AttachTo(scene); };
  if (Scene* scene = engine_->activeScene()) AttachTo(*scene);
}

void Autoplayer::AttachTo(Scene& scene) {
  if (foothold_) foothold_->autoplayer = nullptr;
  hand_.Clear();  // the engine dropped the pointer with the old scene
  index_.Build(scene);
  layout_ = BoardLayout();
  if (restartAsked_ && scene.name() == "Game") ++restarts_;
  restartAsked_ = false;
  deathSeen_ = false;
  wheelSpun_ = false;
  check_ = Check::None;
  nextWheelAt_ = engine_->time.time + settings_.wheelEverySeconds;
  wait_ = settings_.idleFrames;

  AutoplayBot& bot = scene.CreateObject("AutoplayBot").AddComponent<AutoplayBot>();
  bot.autoplayer = this;
  foothold_ = &bot;
}

RunStats Autoplayer::Stats() const {
  RunStats s;
  s.wavesCleared = save_.wavesCleared();
  s.bossWavesWon = save_.bossWavesWon();
  s.lastClearedWave = save_.lastClearedWave();
  s.deaths = deaths_;
  s.restarts = restarts_;
  s.coinsEarned = save_.coinsEarned();
  s.coinsSpent = save_.coinsSpent();
  s.coins = save_.coins();
  s.level = save_.level();
  s.highestTurretLevel = save_.highestTurretLevel();
  s.closeCalls = keep_.closeCalls();
  s.longestDeathRun = keep_.longestDeathRun();
  s.longestFrozenMinutes = keep_.longestFrozenMinutes();
  s.highestCoins = save_.highestCoins();
  s.highestPrice = save_.highestPrice();
  s.highestPrize = save_.highestPrize();
  s.highestHealth = highestHealth_;
  s.deathWaves = keep_.deathWaves();
  s.closeCallWaves = keep_.closeCallWaves();
  s.closeCallMinutes = keep_.closeCallMinutes();
  return s;
}

double Autoplayer::Minute() const {
  return engine_->time.time / 60.0;
}

void Autoplayer::WatchKeep() {
  if (save_.wavesCleared() != clearsSeen_) {
    clearsSeen_ = save_.wavesCleared();
    keep_.Cleared();
  }
  if (++keepFrames_ < kKeepEveryFrames || !layout_.intact()) return;
  keepFrames_ = 0;
  GameSight sight;
  sight.ReadHealth(layout_);
  if (sight.maxHealth <= 0) return;
  highestHealth_ = std::max(highestHealth_, sight.maxHealth);
  keep_.Health(sight.healthFraction(), save_.lastClearedWave() + 2, Minute());
}

void Autoplayer::Frame(Scene& scene) {
  save_.Observe();
  if (!deathSeen_) WatchKeep();
  if (hand_.busy()) {
    hand_.Step();
    if (!hand_.busy()) {
      // Written out rather than left to a standard distribution, whose draws differ between
      // libraries: the same seed gives the same pace everywhere.
      const auto span = static_cast<std::uint32_t>(
          std::max(0, settings_.maxPauseFrames - settings_.minPauseFrames));
      wait_ = settings_.minPauseFrames + static_cast<int>(random_() % (span + 1));
    }
    return;
  }
  if (wait_ > 0) {
    --wait_;
    return;
  }
  if (Think(scene)) {
    ++actions_;
    if (settings_.trace) {
      std::ostringstream line;
      line << "  " << std::fixed << std::setprecision(2) << engine_->time.time << "s "
           << scene.name() << ": " << lastAction_ << "\n";
      *settings_.trace << line.str();
    }
    hand_.Step();  // the press goes in now, as the decision is made
  } else {
    wait_ = settings_.idleFrames;
  }
}

bool Autoplayer::Think(Scene& scene) {
  const std::string& name = scene.name();
  if (name == "Menu") return TapControl(scene, names::kPlayButton, "play");
  if (name == "Game") return ThinkGame(scene);
  return false;  // "Loading" goes on by itself
}

bool Autoplayer::TapControl(Scene& scene, const char* name, const char* action) {
  GameObject* object = index_.Get(name);
  if (!object) return false;
  std::optional<Vector2> at = TapPointOf(scene, *object);
  if (!at) return false;
  UiControl* reached = scene.ui().ControlAt(*at);
  if (!reached || &reached->gameObject() != object) return false;
  hand_.TapControl(*reached, *at);
  lastAction_ = action;
  return true;
}

bool Autoplayer::WorldReachable(Scene& scene, Vector2 canvas) const {
  return !scene.ui().AnyDialogOpen() && scene.ui().ControlAt(canvas, false) == nullptr;
}

void Autoplayer::TapWorld(Vector2 canvas, std::string action) {
  hand_.TapWorld(canvas);
  lastAction_ = std::move(action);
}

void Autoplayer::Drag(Vector2 from, Vector2 to, std::string action) {
  hand_.Drag(from, to);
  lastAction_ = std::move(action);
}

bool Autoplayer::ThinkGame(Scene& scene) {
  // A dialog is modal: only the one on top can be answered, and nothing else can be done.
  const auto& dialogs = index_.dialogs();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
    if (*it && (*it)->shown()) return HandleDialog(scene, **it);
  }
  if (!layout_.intact() && !layout_.Find(scene, index_)) return false;
  GameSight sight = GameSight::Look(layout_);
  if (sight.coins.exact()) save_.SetUnstoredBalance(static_cast<int>(sight.coins.low));
  Verify(scene, sight);
  return ThinkBoard(scene, sight);
}

bool Autoplayer::HandleDialog(Scene& scene, Dialog& dialog) {
  const std::string& name = dialog.gameObject().name;
  if (name == names::kEndGameScreen) {
    if (!deathSeen_) {
      deathSeen_ = true;
      ++deaths_;
      // The wave played is the one after the last cleared (numbers rise by two a wave).
      keep_.Fell(save_.lastClearedWave() + 2);
    }
    if (TapControl(scene, names::kRestartButton, "restart")) {
      restartAsked_ = true;
      return true;
    }
    return false;
  }
  if (name == names::kWinScreen) {
    if (TapControl(scene, names::kWinRestartButton, "play again")) {
      restartAsked_ = true;
      return true;
    }
    return false;
  }
  if (name == names::kNewUnlockedDialog)
    return TapControl(scene, names::kNewUnlockedCloseButton, "close new turret");
  if (name == names::kNewLevelDialog)
    return TapControl(scene, names::kLevelUpCloseButton, "close level up");
  if (name == names::kDropRewardDialog) return TapControl(scene, names::kClaimButton, "claim drop");
  if (name == names::kPauseDialog) return TapControl(scene, names::kResumeButton, "resume");
  if (name == names::kNewWaveDialog) {
    // The doubling greys out once taken, so this takes it once per dialog.
    return (settings_.doublesWaveReward &&
            TapControl(scene, names::kDoubleRewardButton, "double reward")) ||
           TapControl(scene, names::kNewWaveCloseButton, "continue");
  }
  if (name == names::kWheelDialog) {
    if (!wheelSpun_) {
      if (TapControl(scene, names::kSpinButton, "spin")) {
        wheelSpun_ = true;
        return true;
      }
      // No free spin yet (its control waits, greyed): nothing to do here.
      return TapControl(scene, names::kWheelCloseButton, "close wheel");
    }
    // Once the wheel has stopped the prize has been handed out (the spin control stays greyed
    // for the wait before the next free spin).
    GameObject* disc = index_.Get(names::kPrizeWheel);
    const PrizeWheel* wheel = disc ? disc->GetComponent<PrizeWheel>() : nullptr;
    if (wheel && !wheel->isSpinning())
      return TapControl(scene, names::kWheelCloseButton, "close wheel");
    return false;
  }
  // Anything else (the sound settings, opened by a stray press): its close control, if it has
  // one; a loading panel has none and goes by itself.
  return CloseAnyway(scene, dialog);
}

bool Autoplayer::CloseAnyway(Scene& scene, const Dialog& dialog) {
  const UiControl* close = dialog.cancelControl.get();
  return close && TapControl(scene, close->gameObject().name.c_str(), "close");
}

void Autoplayer::Verify(Scene& scene, const GameSight& sight) {
  const Check check = std::exchange(check_, Check::None);
  switch (check) {
    case Check::None:
      break;
    case Check::Buy:
      // A purchase always puts a turret on the board.
      if (sight.occupied() <= checkOccupied_) {
        refusedBuyCoins_ = checkCoins_;
        refusedBuyPrice_ = checkCost_;
      }
      break;
    case Check::Shield:
      // An upgrade always raises the full health.
      if (sight.maxHealth >= 0 && sight.maxHealth <= checkMaxHealth_) {
        refusedShieldCoins_ = checkCoins_;
        refusedShieldCost_ = checkCost_;
      }
      break;
    case Check::Merge: {
      auto target = std::find_if(sight.slots.begin(), sight.slots.end(),
                                 [&](const SlotSight& s) { return s.name == checkSlot_; });
      if (target == sight.slots.end() || target->level != checkLevel_) break;
      GameObject* toast = index_.Get(names::kToast);
      if (!toast) toast = scene.Find(names::kToast);  // the toast is made on its first message
      if (LabelOf(toast) == kMaxMergeToast) lastLevel_ = std::min(lastLevel_, checkLevel_);
      break;
    }
  }
}

bool Autoplayer::MoveOffered(const GameSight& sight) const {
  for (std::size_t i = 0; i < sight.slots.size(); ++i) {
    const int level = sight.slots[i].level;
    if (level == kRewardBox) return true;  // opening it is a move, and it may pair up
    if (!IsTurret(level) || level >= lastLevel_) continue;
    for (std::size_t j = i + 1; j < sight.slots.size(); ++j) {
      if (sight.slots[j].level == level) return true;
    }
  }
  return sight.anyEmpty() && sight.coins.valid && sight.price.valid &&
         sight.coins.low >= sight.price.high;
}

bool Autoplayer::WheelIsFree() const {
  // A waiting wheel shows its clock ("2:53"); a free one has no clock on its button.
  const std::string label = LabelOf(index_.Get(names::kWheelButton));
  return !label.empty() && label.find(':') == std::string::npos;
}

bool Autoplayer::ThinkBoard(Scene& scene, const GameSight& sight) {
  keep_.Board(MoveOffered(sight), Minute());
  const float health = sight.healthFraction();
  const bool atRisk = health < settings_.healthAtRisk;

  // 1. The shield: when hurt badly, or when hurt and rich enough not to miss the price.
  const bool rich = settings_.plansShields && sight.coins.valid && sight.shieldCost.valid &&
                    sight.coins.low >= 3 * sight.shieldCost.high;
  if (settings_.buysShields && (atRisk || (rich && health < 0.9f)) &&
      MayAfford(sight.coins, sight.shieldCost, sight.coinText, sight.shieldCostText,
                refusedShieldCoins_, refusedShieldCost_) &&
      TapControl(scene, names::kShieldUpgradeButton, "shield")) {
    check_ = Check::Shield;
    checkMaxHealth_ = sight.maxHealth;
    checkCoins_ = sight.coinText;
    checkCost_ = sight.shieldCostText;
    return true;
  }
  // Saving for the shield while it is within reach: no turrets bought meanwhile.
  const bool saving = settings_.plansShields && settings_.buysShields && atRisk &&
                      sight.shieldCost.valid && sight.coins.valid &&
                      sight.shieldCost.low <= 4 * sight.coins.high;

  // 2. The drop plane, while it flies where a person can see it.
  if (GameObject* plane = settings_.tapsDropPlane ? index_.Get(names::kDropPlane) : nullptr) {
    if (std::optional<Vector2> at = TapPointOf(scene, *plane);
        at && OnScreen(*at) && WorldReachable(scene, *at)) {
      TapWorld(*at, "drop plane");
      return true;
    }
  }

  // The board is worked only where a press reaches it.
  auto reachable = [&](const SlotSight& s) { return WorldReachable(scene, s.tap); };

  // 3. Reward boxes: a press opens one (and picks up its turret, put back by the release).
  for (const SlotSight& s : sight.slots) {
    if (s.level == kRewardBox && reachable(s)) {
      TapWorld(s.tap, "open box");
      return true;
    }
  }

  // 4. The use slot holds the strongest turret.
  const int use = sight.use;
  int best = -1;  // the strongest turret outside the use slot
  for (std::size_t i = 0; i < sight.slots.size(); ++i) {
    const SlotSight& s = sight.slots[i];
    if (s.use || !IsTurret(s.level)) continue;
    if (best < 0 || s.level > sight.slots[best].level) best = static_cast<int>(i);
  }
  auto drag = [&](int from, int to, std::string action) {
    if (!reachable(sight.slots[from])) return false;
    Drag(sight.slots[from].tap, sight.slots[to].tap, std::move(action));
    return true;
  };
  auto merge = [&](int from, int to) {
    const int level = sight.slots[from].level;
    if (!drag(from, to, "merge " + std::to_string(level))) return false;
    check_ = Check::Merge;
    checkSlot_ = sight.slots[to].name;
    checkLevel_ = level;
    return true;
  };

  if (use >= 0) {
    const int u = sight.slots[use].level;
    if (u == kEmptySlot && best >= 0 &&
        drag(best, use, "arm " + std::to_string(sight.slots[best].level)))
      return true;
    if (IsTurret(u) && u < lastLevel_) {
      for (std::size_t i = 0; i < sight.slots.size(); ++i) {
        if (static_cast<int>(i) != use && sight.slots[i].level == u &&
            merge(static_cast<int>(i), use))
          return true;
      }
    }
    if (IsTurret(u) && best >= 0 && sight.slots[best].level > u) {
      // No swap on the board: the weaker turret steps aside first, then the stronger moves in.
      const int empty = sight.emptyOutsideUse();
      if (empty >= 0 && drag(use, empty, "disarm " + std::to_string(u))) return true;
    }
  }

  // 5. Equal pairs outside the use slot, lowest first: cheap merges chain into better ones.
  int pairFrom = -1, pairTo = -1;
  for (std::size_t i = 0; i < sight.slots.size(); ++i) {
    const SlotSight& a = sight.slots[i];
    if (a.use || !IsTurret(a.level) || a.level >= lastLevel_) continue;
    for (std::size_t j = i + 1; j < sight.slots.size(); ++j) {
      const SlotSight& b = sight.slots[j];
      if (b.use || b.level != a.level) continue;
      if (pairFrom < 0 || a.level < sight.slots[pairTo].level) {
        pairFrom = static_cast<int>(j);
        pairTo = static_cast<int>(i);
      }
      break;
    }
  }
  if (pairFrom >= 0 && merge(pairFrom, pairTo)) return true;

  // 6. Buy while a slot is free and the coins allow.
  const bool mayBuy = MayAfford(sight.coins, sight.price, sight.coinText, sight.priceText,
                                refusedBuyCoins_, refusedBuyPrice_);
  if (sight.anyEmpty() && !saving && mayBuy && TapControl(scene, names::kBuyButton, "buy")) {
    check_ = Check::Buy;
    checkOccupied_ = sight.occupied();
    checkCoins_ = sight.coinText;
    checkCost_ = sight.priceText;
    return true;
  }

  // 7. Now and then, the prize wheel (or as soon as its spin is free).
  const bool wheelDue =
      settings_.wheelOnlyWhenFree ? WheelIsFree() : engine_->time.time >= nextWheelAt_;
  if (settings_.visitsWheel && wheelDue && TapControl(scene, names::kWheelButton, "wheel")) {
    nextWheelAt_ = engine_->time.time + settings_.wheelEverySeconds;
    wheelSpun_ = false;
    return true;
  }

  // 8. A full board with nothing to merge: make room, either for the stronger turret to move
  // into the use slot, or for a purchase.
  if (!sight.anyEmpty() && sight.slots.size() > 1) {
    const bool strongerWaiting = use >= 0 && IsTurret(sight.slots[use].level) && best >= 0 &&
                                 sight.slots[best].level > sight.slots[use].level;
    if ((strongerWaiting || (mayBuy && !saving)) && DiscardWeakest(scene, sight, !strongerWaiting))
      return true;
  }
  return false;
}

bool Autoplayer::DiscardWeakest(Scene& scene, const GameSight& sight, bool spareSingles) {
  GameObject* bin = index_.Get(names::kBin);
  std::optional<Vector2> binAt = bin ? TapPointOf(scene, *bin) : std::nullopt;
  if (!binAt) return false;
  // With a level-1 turret on the board, the next purchase pairs with it; sparing it (and
  // dropping the next weakest) lets the purchases chain into merges again.
  bool haveSingle = false;
  for (const SlotSight& s : sight.slots) haveSingle |= !s.use && s.level == 1;
  int weakest = -1;
  for (std::size_t i = 0; i < sight.slots.size(); ++i) {
    const SlotSight& s = sight.slots[i];
    if (s.use || !IsTurret(s.level) || !WorldReachable(scene, s.tap)) continue;
    if (spareSingles && haveSingle && s.level == 1) continue;
    if (weakest < 0 || s.level < sight.slots[weakest].level) weakest = static_cast<int>(i);
  }
  if (weakest < 0) return false;
  Drag(sight.slots[weakest].tap, *binAt, "discard " + std::to_string(sight.slots[weakest].level));
  return true;
}

}  // namespace mf::bot
