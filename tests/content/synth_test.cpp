// The synthesiser's notes against the plain formula they stand for (a per-sample sine, power
// and tanh): the fast loops must sound the same, sample for sample.
#include "content/synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mf::content::synth {
namespace {

// The note as written down: the frequency glides linearly, the phase is its running sum, the
// level halves `decay` times over the note after a 5 ms attack.
std::vector<float> PlainNote(Wave wave, float fromHz, float toHz, float seconds, float volume,
                             float decay) {
  const int n = std::max(1, static_cast<int>(seconds * kSampleRate));
  std::vector<float> out(static_cast<std::size_t>(n));
  const int attack = std::min(n / 4, kSampleRate / 200);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / n;
    phase += (fromHz + (double(toHz) - fromHz) * t) / kSampleRate;
    phase -= std::floor(phase);
    double v = 0;
    switch (wave) {
      case Wave::Sine:
        v = std::sin(phase * 6.283185307179586);
        break;
      case Wave::Square:
        v = phase < 0.5 ? 0.7 : -0.7;
        break;
      case Wave::Triangle:
        v = 4 * std::fabs(phase - 0.5) - 1;
        break;
      case Wave::Saw:
        v = 2 * phase - 1;
        break;
      case Wave::Noise:
        break;
    }
    double env = std::pow(0.5, decay * t);
    if (i < attack) env *= double(i) / attack;
    out[static_cast<std::size_t>(i)] = static_cast<float>(v * env * volume);
  }
  return out;
}

TEST(Synth, NotesMatchThePlainFormula) {
  struct Case {
    Wave wave;
    float from, to, seconds, decay;
  };
  // Steady, rising, falling; short and long (the music's notes run to half a second, the
  // longest jingle note to 1.1 s); the highest pitch the game uses.
  const Case cases[] = {
      {Wave::Sine, 440, 440, 0.5f, 3},         {Wave::Sine, 880, 2093, 0.22f, 3},
      {Wave::Sine, 240, 110, 0.1f, 3},         {Wave::Sine, 110, 110, 2.0f, 2},
      {Wave::Sine, 2637, 2637, 0.3f, 5},       {Wave::Square, 900, 380, 0.08f, 4},
      {Wave::Triangle, 392, 385, 0.24f, 1.5f}, {Wave::Saw, 130.8f, 98, 1.1f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.wave) << " " << c.from << "->" << c.to);
    const std::vector<float> fast = Note(c.wave, c.from, c.to, c.seconds, 0.6f, c.decay);
    const std::vector<float> plain = PlainNote(c.wave, c.from, c.to, c.seconds, 0.6f, c.decay);
    ASSERT_EQ(fast.size(), plain.size());
    float worst = 0;
    std::size_t edges = 0;
    for (std::size_t i = 0; i < fast.size(); ++i) {
      const float d = std::fabs(fast[i] - plain[i]);
      // A square, saw or triangle flips where the phase crosses its edge; rounding may put one
      // sample on the other side there.
      if (c.wave != Wave::Sine && d > 1e-3f) {
        ++edges;
        continue;
      }
      worst = std::max(worst, d);
    }
    EXPECT_LT(worst, 1e-6f);  // a float's rounding: they agree to the last bit or so
    EXPECT_LE(edges, fast.size() / 1000);
  }
}

TEST(Synth, SoftenFollowsTanh) {
  std::vector<float> in;
  for (float x = -8; x <= 8; x += 0.001f) in.push_back(x);
  const std::vector<float> out = Soften(in);
  for (std::size_t i = 0; i < in.size(); ++i) {
    const float tolerance = std::fabs(in[i]) < 3.5f ? 1e-5f : 1e-4f;
    ASSERT_NEAR(out[i], std::tanh(in[i]), tolerance) << "at " << in[i];
  }
}

}  // namespace
}  // namespace mf::content::synth
