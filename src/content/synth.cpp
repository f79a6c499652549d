#include "content/synth.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace mf::content::synth {

// Each sample costs a few multiplications: no pow(), sin() or floor() in the loop.
//  - The envelope 0.5^(decay * i / n) is a running product (one factor a sample).
//  - The phase advances by the note's glide, a linear sweep of the frequency; it stays in
//    [0, 1) by one subtraction, since no step reaches a whole turn below the sample rate.
//  - A sine is a unit phasor turned by each sample's step, the step itself a phasor turned by
//    the sweep's constant change: two complex products, renormalised now and then.
// The samples agree with the per-sample pow/sin formula to a float's rounding (under 1e-7).
std::vector<float> Note(Wave wave, float fromHz, float toHz, float seconds, float volume,
                        float decay, std::uint32_t seed) {
  const int n = std::max(1, static_cast<int>(seconds * kSampleRate));
  std::vector<float> out(static_cast<std::size_t>(n));
  constexpr double kTurn = 6.283185307179586;
  const double sweep = (double(toHz) - fromHz) / n;  // Hz more each sample
  double phase = 0;
  double env = 1;
  const double fall = std::pow(0.5, double(decay) / n);
  std::uint32_t noise = seed * 2654435761u + 1;
  const int attack = std::min(n / 4, kSampleRate / 200);  // 5 ms, no click
  // The sine's phasor (at phase 0) and its first step, of fromHz.
  double re = 1, im = 0;
  double stepRe = std::cos(kTurn * fromHz / kSampleRate),
         stepIm = std::sin(kTurn * fromHz / kSampleRate);
  const double turnRe = std::cos(kTurn * sweep / kSampleRate),
               turnIm = std::sin(kTurn * sweep / kSampleRate);
  for (int i = 0; i < n; ++i) {
    const double hz = fromHz + sweep * i;
    phase += hz / kSampleRate;
    if (phase >= 1) phase -= 1;
    double v = 0;
    switch (wave) {
      case Wave::Sine: {
        const double r = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = r;
        const double sr = stepRe * turnRe - stepIm * turnIm;
        stepIm = stepRe * turnIm + stepIm * turnRe;
        stepRe = sr;
        if ((i & 1023) == 1023) {  // rounding would slowly change the phasors' length
          const double k = 1 / std::sqrt(re * re + im * im);
          re *= k, im *= k;
          const double ks = 1 / std::sqrt(stepRe * stepRe + stepIm * stepIm);
          stepRe *= ks, stepIm *= ks;
        }
        v = im;
        break;
      }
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
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        v = (noise / 4294967295.0) * 2 - 1;
        break;
    }
    double level = env;
    if (i < attack) level *= double(i) / attack;
    out[static_cast<std::size_t>(i)] = static_cast<float>(v * level * volume);
    env *= fall;
  }
  return out;
}

std::vector<float> Rest(float seconds) {
  return std::vector<float>(static_cast<std::size_t>(std::max(0.0f, seconds) * kSampleRate), 0.0f);
}

std::vector<float> Then(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<float> Mix(std::vector<float> a, const std::vector<float>& b, float offsetSeconds) {
  std::size_t off = static_cast<std::size_t>(std::max(0.0f, offsetSeconds) * kSampleRate);
  if (a.size() < off + b.size()) a.resize(off + b.size(), 0.0f);
  for (std::size_t i = 0; i < b.size(); ++i) a[off + i] += b[i];
  return a;
}

float Pitch(float baseHz, float semitones) {
  return baseHz * std::pow(2.0f, semitones / 12.0f);
}

std::vector<float> Arpeggio(Wave wave, float baseHz, std::initializer_list<float> semitones,
                            float stepSeconds, float noteSeconds, float volume, float decay) {
  std::vector<float> out;
  float at = 0;
  for (float s : semitones) {
    const float hz = Pitch(baseHz, s);
    out = Mix(std::move(out), Note(wave, hz, hz, noteSeconds, volume, decay), at);
    at += stepSeconds;
  }
  return out;
}

// tanh by its (7, 6) Pade approximant, within 1e-5 of tanh up to |x| = 3.5 and 1e-4 beyond
// (-80 dB: nothing an ear tells apart), at a fraction of the libm call's cost.
std::vector<float> Soften(std::vector<float> s) {
  for (float& v : s) {
    const float x = std::clamp(v, -5.0f, 5.0f), x2 = x * x;
    const float t = x * (135135.0f + x2 * (17325.0f + x2 * (378.0f + x2))) /
                    (135135.0f + x2 * (62370.0f + x2 * (3150.0f + 28.0f * x2)));
    v = std::clamp(t, -1.0f, 1.0f);
  }
  return s;
}

AudioClip::Source Cached(std::string key, Recipe recipe) {
  return [key = std::move(key), recipe = std::move(recipe)]() -> AudioClip::Samples {
    // The process's one store of made sounds: many engines (tests, benchmarks) hold the same
    // clips, and a sound is the same pure function of its recipe each time.
    static std::mutex lock;
    static std::map<std::string, AudioClip::Samples, std::less<>> made;
    std::lock_guard<std::mutex> hold(lock);
    AudioClip::Samples& samples = made[key];
    if (!samples) samples = std::make_shared<const std::vector<float>>(recipe());
    return samples;
  };
}

}  // namespace mf::content::synth
