#include "content/synth.hpp"

#include <algorithm>
#include <cmath>

namespace mf::content::synth {

std::vector<float> Note(Wave wave, float fromHz, float toHz, float seconds, float volume,
                        float decay, std::uint32_t seed) {
  const int n = std::max(1, static_cast<int>(seconds * kSampleRate));
  std::vector<float> out(static_cast<std::size_t>(n));
  double phase = 0;
  std::uint32_t noise = seed * 2654435761u + 1;
  const int attack = std::min(n / 4, kSampleRate / 200);  // 5 ms, no click
  for (int i = 0; i < n; ++i) {
    double t = double(i) / n;
    double hz = fromHz + (toHz - fromHz) * t;
    phase += hz / kSampleRate;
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
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        v = (noise / 4294967295.0) * 2 - 1;
        break;
    }
    double env = std::pow(0.5, decay * t);
    if (i < attack) env *= double(i) / attack;
    out[static_cast<std::size_t>(i)] = static_cast<float>(v * env * volume);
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

std::vector<float> Soften(std::vector<float> s) {
  for (float& v : s) v = std::tanh(v);
  return s;
}

}  // namespace mf::content::synth
