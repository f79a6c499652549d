// The headless sound device over a long run: it keeps a window of the latest events, while the
// count of each clip's one-shots stays exact.
#include <gtest/gtest.h>

#include "platform/audio.hpp"

namespace mf {
namespace {

TEST(RecordingAudio, KeepsTheLatestEventsAndCountsEveryOneShot) {
  RecordingAudio audio;
  const AudioClip shot("Shot", {0.1f}), music("Music", {0.2f});
  const int voice = audio.StartVoice(music, 0.5f, true);
  constexpr int kShots = 3 * RecordingAudio::kKeptEvents;
  for (int i = 0; i < kShots; ++i) audio.PlayOneShot(shot, 0.25f + i % 2 * 0.5f);
  audio.StopVoice(voice);
  audio.PlayOneShot(music, 1);

  EXPECT_EQ(audio.OneShotCount("Shot"), kShots);
  EXPECT_EQ(audio.OneShotCount("Music"), 1);  // its voice is no one-shot
  EXPECT_EQ(audio.OneShotCount("Nothing"), 0);
  EXPECT_EQ(audio.recorded(), std::size_t(kShots + 3));
  ASSERT_EQ(audio.events.size(), RecordingAudio::kKeptEvents);
  EXPECT_EQ(audio.events.back().clip, "Music");
  EXPECT_EQ(audio.events[audio.events.size() - 2].kind, RecordingAudio::Event::Kind::Stop);
  EXPECT_FLOAT_EQ(audio.events[audio.events.size() - 3].volume, 0.75f);  // the last shot
}

}  // namespace
}  // namespace mf
