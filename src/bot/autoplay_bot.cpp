/*
 * Passes each scene update to the attached Autoplayer, if any.
 */
#include "bot/autoplay_bot.hpp"

#include "bot/autoplayer.hpp"

namespace mf::bot {

void AutoplayBot::Update() {
  if (autoplayer) autoplayer->Frame(scene());
}

}  // namespace mf::bot
