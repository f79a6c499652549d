#pragma once
// A tiny synthesiser for the game's sounds: every clip is made by code from these pieces.
// Samples are mono floats in [-1, 1] at kSampleRate.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/audio.hpp"

namespace mf::content::synth {

inline constexpr int kSampleRate = 22050;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// A note gliding from `fromHz` to `toHz` over `seconds`, with a short attack and an
/// exponential decay (`decay` = how many times the level halves over the note).
std::vector<float> Note(Wave wave, float fromHz, float toHz, float seconds, float volume = 0.6f,
                        float decay = 3.0f, std::uint32_t seed = 1);
/// Silence.
std::vector<float> Rest(float seconds);
/// `b` appended to `a`.
std::vector<float> Then(std::vector<float> a, const std::vector<float>& b);
/// `b` mixed over `a` starting at `offsetSeconds` (the result is as long as needed).
std::vector<float> Mix(std::vector<float> a, const std::vector<float>& b, float offsetSeconds = 0);
/// The pitch `semitones` above `baseHz` (below it when negative).
float Pitch(float baseHz, float semitones);
/// Notes at the pitches `semitones` above `baseHz`, one starting every `stepSeconds`, each
/// `noteSeconds` long (longer than the step, they ring over each other).
std::vector<float> Arpeggio(Wave wave, float baseHz, std::initializer_list<float> semitones,
                            float stepSeconds, float noteSeconds, float volume = 0.5f,
                            float decay = 3.0f);
/// Clips the samples into [-1, 1] with a soft curve.
std::vector<float> Soften(std::vector<float> s);

/// A sound's recipe: the synthesis of its samples.
using Recipe = std::function<std::vector<float>()>;
/// A clip source (see AudioClip) that runs `recipe` the first time any clip of any engine in
/// this process asks for the sound named `key`, and shares those samples from then on. One
/// key stands for one recipe: the first recipe given under a key is the one that is used.
/// Safe to call from several threads.
AudioClip::Source Cached(std::string key, Recipe recipe);

}  // namespace mf::content::synth
