/*
 * Builds sounds sample by sample at kRate and turns them into 16-bit samples at kOutRate. Curves
 * and envelopes shape oscillators, noise and filters; Voice chains these into a sung or shouted
 * tone, and MixInto layers finished parts. Finish comes last, since it lowers the rate and sets
 * the level. Phases, filters and wanderers carry state from one sample to the next, so each sound
 * needs its own, stepped once per sample in order.
 */
#include "art/sounds/synth.h"

#include <algorithm>
#include <cmath>

namespace sfx {

int SamplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
double TimeOf(size_t sample) { return static_cast<double>(sample) / kRate; }

// Straight lines between points, which must be non-empty and in time order; the end values hold
// outside them. With {0, 0} and {0.04, 1}, t = 0.01 gives 0.25. Two points at the same time make a
// jump, as the strict comparison skips the zero-length piece.
double Curve::At(double t) const {
  if (t <= points.front().first) return points.front().second;
  for (size_t i = 1; i < points.size(); ++i) {
    const auto& [t1, v1] = points[i];
    if (t < t1) {
      const auto& [t0, v0] = points[i - 1];
      return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
    }
  }
  return points.back().second;
}

// Like At, but in equal ratios, as the ear hears pitch: from 180 to 1800 the halfway value is 569,
// not 990. Values must be above zero, or the ratio and its power break down.
double Curve::Glide(double t) const {
  if (t <= points.front().first) return points.front().second;
  for (size_t i = 1; i < points.size(); ++i) {
    const auto& [t1, v1] = points[i];
    if (t < t1) {
      const auto& [t0, v0] = points[i - 1];
      return v0 * std::pow(v1 / v0, (t - t0) / (t1 - t0));
    }
  }
  return points.back().second;
}

double Decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }

// An attack of 0 is allowed: the division is then never reached, and the decay starts at once from
// 1.
double AttackDecay(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return Decay(t - attack, tau);
}

// Heads in a straight line for a random target, picking about `rate` of them a second. Dividing
// what remains by the samples left keeps the slope even, and the floor of 1 makes the last step
// land on the target instead of passing it.
double Wander::Next(double rate) {
  if (left <= 0) {
    target = noise.White();
    left = kRate / rate;
  }
  value += (target - value) / std::max(left, 1.0);
  left -= 1;
  return value;
}

double OnePole::Low(double x, double cutoff) {
  const double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
  z += a * (x - z);
  return z;
}

// Low moves the shared state, so calling both Low and High on one filter in the same sample would
// step it twice.
double OnePole::High(double x, double cutoff) { return x - Low(x, cutoff); }

namespace {
struct Shape {
  double cosW, alpha;
};
Shape Prepare(double freq, double q) {
  // The clamp keeps the angle between 0 and half the sampling rate, where the sine is positive and
  // the filter stays stable, whatever a sweep asks for.
  const double w = 2 * kPi * std::clamp(freq, 10.0, kRate * 0.45) / kRate;
  return {std::cos(w), std::sin(w) / (2 * q)};
}
}  // namespace

// Sets coefficients only and leaves the filter's memory alone, so the cutoff can be moved on every
// sample without restarting the sound.
void Biquad::LowPass(double freq, double q) {
  const Shape r = Prepare(freq, q);
  const double a0 = 1 + r.alpha;
  b0 = (1 - r.cosW) / 2 / a0;
  b1 = (1 - r.cosW) / a0;
  b2 = b0;
  a1 = -2 * r.cosW / a0;
  a2 = (1 - r.alpha) / a0;
}

void Biquad::HighPass(double freq, double q) {
  const Shape r = Prepare(freq, q);
  const double a0 = 1 + r.alpha;
  b0 = (1 + r.cosW) / 2 / a0;
  b1 = -(1 + r.cosW) / a0;
  b2 = b0;
  a1 = -2 * r.cosW / a0;
  a2 = (1 - r.alpha) / a0;
}

// The gain is 1 at `freq` whatever q is, so a higher q lets less noise through; callers make up
// the level themselves.
void Biquad::BandPass(double freq, double q) {
  const Shape r = Prepare(freq, q);
  const double a0 = 1 + r.alpha;
  b0 = r.alpha / a0;
  b1 = 0;
  b2 = -r.alpha / a0;
  a1 = -2 * r.cosW / a0;
  a2 = (1 - r.alpha) / a0;
}

double Biquad::Run(double x) {
  const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

// A two-pole peak at `freq`. The factor on x makes the gain 1 at 0 Hz, so several can run in
// series without shifting the low end. The bandwidth must be positive to keep r below 1.
double Resonator::Run(double x, double freq, double bandwidth) {
  const double r = std::exp(-kPi * bandwidth / kRate);
  const double b = 2 * r * std::cos(2 * kPi * freq / kRate);
  const double c = -r * r;
  const double y = (1 - b - c) * x + b * y1 + c * y2;
  y2 = y1;
  y1 = y;
  return y;
}

// Returns the phase before the step, so a new oscillator's first sample uses its starting phase.
// The floor keeps it within one cycle however large the step.
double Phase::Step(double freq) {
  const double now = p;
  p += freq / kRate;
  p -= std::floor(p);
  return now;
}

double Sine(double phase) { return std::sin(2 * kPi * phase); }

namespace {
// The correction that rounds off a jump of 2 at phase 0.
double Blep(double t, double dt) {
  // Only the sample on either side of the jump is changed; dt is the phase step per sample. At t =
  // 0 the result is -1, which brings a saw or pulse to 0, midway through its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}
}  // namespace

double Saw(double phase, double dt) { return 2 * phase - 1 - Blep(phase, dt); }

double Pulse(double phase, double dt, double duty) {
  // This phase passes 0 where the pulse falls, at phase = duty, so the same correction serves that
  // edge with its sign reversed.
  double shifted = phase + (1 - duty);
  shifted -= std::floor(shifted);
  const double naive = phase < duty ? 1 : -1;
  return naive + Blep(phase, dt) - Blep(shifted, dt);
}

// The division keeps an input of 1 at 1 for any drive above 0, while quiet parts are raised: at
// drive 2 by about 2.07.
double SoftClip(double x, double drive) { return std::tanh(x * drive) / std::tanh(drive); }

namespace {
// Glottal flow over one cycle: a smooth opening, a quicker closing, then
// closed. The sharper the closing, the brighter the voice.
double GlottalFlow(double phase, double open) {
  // With open = 0.6 the flow rises until 0.45, falls to zero at 0.6 and stays there for the rest
  // of the cycle.
  const double rise = open * 0.75, fall = open * 0.25;
  if (phase < rise) return 0.5 * (1 - std::cos(kPi * phase / rise));
  if (phase < rise + fall) return std::cos(0.5 * kPi * (phase - rise) / fall);
  return 0;
}
}  // namespace

Signal Voice(const VoicePlan& plan) {
  Noise noise(plan.seed);
  Wander drift(plan.seed + 7);
  Signal out(SamplesFor(plan.seconds));
  Resonator r1, r2, r3, r4;
  OnePole breathTone;
  double phase = 0, lastFlow = 0, lastSource = 0;
  // Subtracting this share of the previous sample weakens the source below about liftFrom and so
  // brightens it; a higher liftFrom makes the share smaller.
  const double lift = std::exp(-2 * kPi * plan.liftFrom / kRate);
  double cycleJitter = 0, cycleGain = 1;
  bool weakCycle = false;
  for (size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    const double vibrato = 1 + plan.vibratoDepth * std::sin(2 * kPi * plan.vibratoHz * t);
    const double f0 = plan.pitch.Glide(t) * vibrato * (1 + 0.004 * drift.Next(5)) * (1 + cycleJitter);
    phase += f0 / kRate;
    // Jitter and shimmer change only as a cycle ends, so each cycle keeps one pitch offset and
    // gain. Weakening every other cycle adds a tone at half the pitch, for roughness.
    if (phase >= 1) {
      phase -= 1;
      cycleJitter = plan.jitter * noise.White();
      cycleGain = 1 + plan.shimmer * noise.White();
      weakCycle = !weakCycle;
    }
    const double flow = GlottalFlow(phase, plan.openness.At(t));
    // The flow's slope excites the tract; scaled by the period so that
    // loudness does not follow pitch.
    double source = (flow - lastFlow) * kRate / (f0 * 6);
    lastFlow = flow;
    source *= cycleGain * (weakCycle ? 1 - plan.subharmonic : 1);
    const double tilted = source - lift * lastSource;
    lastSource = source;
    // Breath noise swells as the flow opens, but the 0.4 keeps some of it while the flow is shut.
    const double aspiration = breathTone.High(noise.White(), 400) * (0.4 + flow);
    const double excitation = plan.loudness.At(t) * tilted + plan.breath.At(t) * aspiration;
    const double a = plan.f1.Glide(t), b = plan.f2.Glide(t), c = plan.f3.Glide(t);
    // The formants run in series, and their bandwidth grows with frequency: 116 Hz for a first
    // formant at 700 Hz.
    double y = r1.Run(excitation, a, 60 + 0.08 * a);
    y = r2.Run(y, b, 70 + 0.06 * b);
    y = r3.Run(y, c, 110 + 0.05 * c);
    y = r4.Run(y, plan.f4, 250);
    out[n] = y;
  }
  return out;
}

// Lengthens `into` with silence when the part runs past its end, and adds where they overlap. A
// 0.18 s part at 0.05 s gives at least 0.23 s. Nothing is limited here.
void MixInto(Signal* into, const Signal& part, double gain, double startSeconds) {
  const size_t start = static_cast<size_t>(SamplesFor(startSeconds));
  if (into->size() < start + part.size()) into->resize(start + part.size(), 0.0);
  for (size_t i = 0; i < part.size(); ++i) (*into)[start + i] += gain * part[i];
}

namespace {
double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

// A Kaiser-windowed low-pass that keeps what the mixer can play (below
// about 4.8 kHz) and removes what would fold back above 5.5 kHz.
const std::vector<double>& DecimationTaps() {
  static const std::vector<double> taps = [] {
    const int count = 255, middle = count / 2;
    const double cutoff = 4800.0 / kRate, beta = 8.0;
    std::vector<double> h(count);
    double sum = 0;
    for (int i = 0; i < count; ++i) {
      const double m = i - middle;
      // The centre tap takes the limit of the sinc, which would otherwise be 0 / 0.
      const double sinc = m == 0 ? 2 * cutoff : std::sin(2 * kPi * cutoff * m) / (kPi * m);
      const double ratio = m / middle;
      h[i] = sinc * BesselI0(beta * std::sqrt(1 - ratio * ratio)) / BesselI0(beta);
      sum += h[i];
    }
    // Taps that add up to 1 leave the level of low frequencies unchanged.
    for (double& v : h) v /= sum;
    return h;
  }();
  return taps;
}

std::vector<double> Decimate(const Signal& signal) {
  const std::vector<double>& h = DecimationTaps();
  const int middle = static_cast<int>(h.size()) / 2;
  const int count = static_cast<int>(signal.size());
  std::vector<double> out;
  for (int n = 0; n < count; n += kOversample) {
    double sum = 0;
    for (int k = 0; k < static_cast<int>(h.size()); ++k) {
      // Adding `middle` centres the filter on sample n, so the result is not delayed; places
      // beyond either end count as silence.
      const int i = n + middle - k;
      if (i >= 0 && i < count) sum += h[k] * signal[i];
    }
    out.push_back(sum);
  }
  return out;
}
}  // namespace

std::vector<int16_t> Finish(const Signal& signal, double peak) {
  std::vector<double> s = Decimate(signal);
  // DC and sub-bass the mixer's speakers cannot carry.
  const double pole = 1 - 2 * kPi * 25.0 / kOutRate;
  // A constant input cancels against its previous sample, so an offset dies away. This runs before
  // the peak search and the trim, because an offset would distort the first and hold the tail
  // above the second's threshold.
  double lastIn = 0, lastOut = 0;
  for (double& v : s) {
    const double y = v - lastIn + pole * lastOut;
    lastIn = v;
    lastOut = y;
    v = y;
  }
  double top = 0;
  for (double v : s) top = std::max(top, std::abs(v));
  // Silence returns early, since the scale below divides by the peak.
  if (top <= 0) return std::vector<int16_t>(s.size(), 0);
  // Cut what lies 50 dB below the peak at the end, then close with a 4 ms fade.
  size_t end = s.size();
  while (end > 1 && std::abs(s[end - 1]) < top * 0.00316) --end;
  s.resize(end);
  const size_t fade = std::min<size_t>(s.size(), kOutRate / 250);
  // i counts back from the end: the last sample is multiplied by 0, so the sound closes exactly on
  // zero.
  for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / fade);
  std::vector<int16_t> out(s.size());
  const double scale = peak * 32767 / top;
  for (size_t i = 0; i < s.size(); ++i) {
    out[i] = static_cast<int16_t>(std::lround(std::clamp(s[i] * scale, -32767.0, 32767.0)));
  }
  return out;
}

}  // namespace sfx
