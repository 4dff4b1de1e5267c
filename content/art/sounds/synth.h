// The sound effects' synthesiser. Everything is made at four times the
// mixer's 11025 Hz and filtered down to it, so that pulse trains, FM and
// distortion do not fold back into the band the game plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace sfx {

constexpr int kOutRate = 11025;
constexpr int kOversample = 4;
constexpr double kRate = kOutRate * kOversample;
constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<double>;  // at kRate, full scale ±1

int SamplesFor(double seconds);
double TimeOf(size_t sample);

// Fixed-seed noise (xorshift), the same on every run.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed * 2654435761u ^ 0x5EED5EEDu) {
    if (!state) state = 1;
  }
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  double White() { return (Next() >> 8) * (2.0 / 16777216.0) - 1.0; }  // -1 … 1
  double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }         // 0 … 1
};

// A breakpoint curve over time: straight lines between (seconds, value)
// points, held before the first and after the last. `Glide` bends between
// points geometrically, for pitches and filter frequencies.
struct Curve {
  std::vector<std::pair<double, double>> points;
  Curve(std::initializer_list<std::pair<double, double>> list) : points(list) {}
  double At(double t) const;
  double Glide(double t) const;
};

// Envelope shapes.
double Decay(double t, double tau);                     // exp(-t / tau) from t = 0, 0 before
double AttackDecay(double t, double attack, double tau);  // linear rise, then Decay

// A slowly wandering value -1 … 1: noise smoothed to about `rate` Hz.
struct Wander {
  Noise noise;
  double value = 0, target = 0, left = 0;
  explicit Wander(uint32_t seed) : noise(seed) {}
  double Next(double rate);
};

// One-pole low- and high-pass, cutoff in Hz, may change every sample.
struct OnePole {
  double z = 0;
  double Low(double x, double cutoff);
  double High(double x, double cutoff);
};

// Biquads; band-pass has 0 dB at its centre. Set a response
// every sample for sweeps, then Run.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void LowPass(double freq, double q);
  void HighPass(double freq, double q);
  void BandPass(double freq, double q);
  double Run(double x);
};

// A formant resonance (unity gain at 0 Hz), for cascades of vowel formants.
struct Resonator {
  double y1 = 0, y2 = 0;
  double Run(double x, double freq, double bandwidth);
};

// Oscillator phase 0 … 1; Step advances by freq and returns the phase.
struct Phase {
  double p = 0;
  double Step(double freq);
};
double Sine(double phase);
// Band-limited saw and pulse (PolyBLEP); dt is freq / kRate.
double Saw(double phase, double dt);
double Pulse(double phase, double dt, double duty);

double SoftClip(double x, double drive);  // tanh(x * drive) / tanh(drive)

// A voice: a glottal pulse train (with breath, jitter and shimmer) through
// a cascade of four formant resonances whose frequencies follow the curves.
struct VoicePlan {
  double seconds = 0.5;
  Curve pitch{{0, 140}};         // Hz
  Curve loudness{{0, 1}};        // of the voicing, 0 … 1
  Curve breath{{0, 0.05}};       // aspiration noise, 0 … 1
  Curve f1{{0, 700}}, f2{{0, 1200}}, f3{{0, 2500}};
  double f4 = 3400;
  Curve openness{{0, 0.6}};      // open share of each glottal cycle (smaller: pressed, brighter)
  double liftFrom = 600;          // Hz above which the source rises 6 dB an octave: lower is brighter, a shout
  double vibratoHz = 0, vibratoDepth = 0;  // depth as a pitch ratio, 0.03 = 3 %
  double jitter = 0.01, shimmer = 0.05;     // cycle-to-cycle roughness
  double subharmonic = 0;                   // 0 … 1: every other cycle weaker (a strained voice)
  uint32_t seed = 1;
};
Signal Voice(const VoicePlan& plan);

// Mixing helpers.
void MixInto(Signal* into, const Signal& part, double gain, double startSeconds = 0);

// The finished effect at kOutRate: filtered down from kRate, DC removed,
// trailing near-silence cut, a short fade at the end, scaled so that its
// peak is `peak` of full scale.
std::vector<int16_t> Finish(const Signal& signal, double peak);

}  // namespace sfx
