#pragma once
// AutoplayBot: the bot's foothold in a scene. The Autoplayer puts one on an object named
// "AutoplayBot" in every scene it rides along with; each update hands the frame to it.
// The object has no shape and no control, so no tap can reach it and it draws nothing.
#include "platform/component.hpp"

namespace mf::bot {

class Autoplayer;

class AutoplayBot : public Component {
 public:
  /// The player this foothold serves. The Autoplayer outlives the scenes it visits and clears
  /// this when it goes first, so the pointer never dangles.
  Autoplayer* autoplayer = nullptr;

  void Update() override;
};

}  // namespace mf::bot
