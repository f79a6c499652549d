#pragma once
// The names of the game's objects the bot looks for. The bot sees the game only through the
// engine, so it spells them itself; a test holds each to the name the game gives (a renamed
// control would leave the bot quietly waiting in front of it).
#include <array>

namespace mf::bot::names {

// The menu.
inline constexpr const char* kPlayButton = "PlayButton";

// The game's dialogs, and the controls the bot answers them with.
inline constexpr const char* kEndGameScreen = "EndGameScreen";
inline constexpr const char* kRestartButton = "RestartButton";
inline constexpr const char* kWinScreen = "WinScreen";
inline constexpr const char* kWinRestartButton = "WinRestartButton";
inline constexpr const char* kNewUnlockedDialog = "NewUnlockedDialog";
inline constexpr const char* kNewUnlockedCloseButton = "NewUnlockedCloseButton";
inline constexpr const char* kNewLevelDialog = "NewLevelDialog";
inline constexpr const char* kLevelUpCloseButton = "LevelUpCloseButton";
inline constexpr const char* kDropRewardDialog = "DropRewardDialog";
inline constexpr const char* kClaimButton = "ClaimButton";
inline constexpr const char* kPauseDialog = "PauseDialog";
inline constexpr const char* kResumeButton = "ResumeButton";
inline constexpr const char* kNewWaveDialog = "NewWaveDialog";
inline constexpr const char* kDoubleRewardButton = "DoubleRewardButton";
inline constexpr const char* kNewWaveCloseButton = "NewWaveCloseButton";
inline constexpr const char* kWheelDialog = "WheelDialog";
inline constexpr const char* kSpinButton = "SpinButton";
inline constexpr const char* kWheelCloseButton = "WheelCloseButton";
inline constexpr const char* kPrizeWheel = "PrizeWheel";

// The board and the battle.
/// The board's slots; the tenth, the use slot, has a name of its own.
inline constexpr std::array<const char*, 10> kSlots{
    "Slot0", "Slot1", "Slot2", "Slot3", "Slot4", "Slot5", "Slot6", "Slot7", "Slot8", "SlotForUse"};
inline constexpr const char* kUseSlot = "SlotForUse";
inline constexpr const char* kBin = "Destroy";
/// The picture of a reward box on the board (a copy of its template, so "(Clone)").
inline constexpr const char* kRewardBoxPicture = "Prefabs/RewardBox(Clone)";
inline constexpr const char* kBuyButton = "BuyButton";
inline constexpr const char* kWheelButton = "WheelButton";
inline constexpr const char* kShieldUpgradeButton = "ShieldUpgradeButton";
inline constexpr const char* kDropPlane = "DropPlane";
inline constexpr const char* kToast = "Toast";
inline constexpr const char* kCoinText = "CoinText";
inline constexpr const char* kBuyPriceText = "BuyPriceText";
inline constexpr const char* kShieldCostText = "ShieldCostText";
inline constexpr const char* kShieldHealthText = "ShieldHealthText";

/// Every object above that the Game scene makes when it is built (the slots aside).
inline constexpr std::array kInGame{kEndGameScreen,
                                    kRestartButton,
                                    kWinScreen,
                                    kWinRestartButton,
                                    kNewUnlockedDialog,
                                    kNewUnlockedCloseButton,
                                    kNewLevelDialog,
                                    kLevelUpCloseButton,
                                    kDropRewardDialog,
                                    kClaimButton,
                                    kPauseDialog,
                                    kResumeButton,
                                    kNewWaveDialog,
                                    kDoubleRewardButton,
                                    kNewWaveCloseButton,
                                    kWheelDialog,
                                    kSpinButton,
                                    kWheelCloseButton,
                                    kPrizeWheel,
                                    kBin,
                                    kBuyButton,
                                    kWheelButton,
                                    kShieldUpgradeButton,
                                    kDropPlane,
                                    kToast,
                                    kCoinText,
                                    kBuyPriceText,
                                    kShieldCostText,
                                    kShieldHealthText};

}  // namespace mf::bot::names
