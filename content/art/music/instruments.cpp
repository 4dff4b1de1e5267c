/*
 * Synthesises the tunes' instruments as 8-bit samples from sums of sines, frequency modulation and
 * filtered noise. Each maker computes its wave in doubles and passes it to Pitched or Drum, which
 * scale it through ToSamples and fill in how the note is to be played. Leads, organ, basses and
 * pads end in a loop of whole cycles whose shape has stopped changing, so it repeats without a
 * seam; bells and drums simply die away. Random numbers come from generators started with fixed
 * seeds inside each call, so the same arguments give the same bytes.
 */
#include "art/music/instruments.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRateAtC2 = 8363.0;

// The rate a drum made for this note is played back at.
double RateOfNote(int note) { return kRateAtC2 * 428.0 / ModPeriod(note); }

// Full scale, rounded; every instrument uses the whole 8-bit range.
std::vector<int8_t> ToSamples(const std::vector<double>& wave) {
  // The tiny floor keeps a silent wave from dividing by zero: its samples just come out as 0.
  double peak = 1e-9;
  for (double v : wave) peak = std::max(peak, std::fabs(v));
  std::vector<int8_t> out(wave.size());
  // The loudest point lands on 126 or -126, so rounding cannot push a value outside int8_t.
  for (size_t i = 0; i < wave.size(); ++i) out[i] = static_cast<int8_t>(std::lround(wave[i] / peak * 126.0));
  return out;
}

// A loopLength of 0, as Bell passes, marks a one-shot. midiAtC2 must match the cycle length of the
// wave: 32 samples give 8363 / 32 = 261 Hz, MIDI 60; 64 give 48 and 128 give 36.
TuneInstrument Pitched(const char* name, std::vector<double> wave, int loopStart, int loopLength, int midiAtC2,
                       int volume) {
  TuneInstrument t;
  t.mod.name = name;
  t.mod.samples = ToSamples(wave);
  t.mod.loopStart = loopStart;
  t.mod.loopLength = loopLength;
  t.mod.volume = volume;
  t.midiAtC2 = midiAtC2;
  return t;
}

// homeNote must be the note whose rate the wave was computed at, otherwise the drum plays back at
// another pitch and length. The fade scales the first four samples by 0.2, 0.4, 0.6 and 0.8 before
// the peak is measured.
TuneInstrument Drum(const char* name, const std::vector<double>& wave, int homeNote, int volume) {
  TuneInstrument t;
  t.mod.name = name;
  std::vector<double> shaped = wave;
  // A few samples of fade-in keep the hit from clicking on a loud output.
  for (size_t i = 0; i < shaped.size() && i < 4; ++i) shaped[i] *= (i + 1) / 5.0;
  t.mod.samples = ToSamples(shaped);
  t.mod.volume = volume;
  t.homeNote = homeNote;
  t.pitched = false;
  return t;
}

// Lanczos smoothing keeps band-limited edges from ringing.
double Sigma(int h, int top) {
  // For h from 1 to top, x stays strictly between 0 and pi, so the division is never by zero and
  // the factor stays positive. With top 9 the ninth harmonic is cut to about 0.11.
  double x = kPi * h / (top + 1);
  return std::sin(x) / x;
}

// The Fourier series of a pulse. Harmonics where h * duty is a whole number vanish: duty 0.5 drops
// the even ones, 0.25 each fourth. The result can be negative, which only flips that partial's
// phase.
double PulseHarmonic(int h, double duty) { return 2.0 / (kPi * h) * std::sin(kPi * h * duty); }

// Low and High both advance the same state, so one filter serves one signal and one of the two
// calls per sample. Samples must be fed in order, starting from the rest state of 0.
struct OnePole {
  double a, y = 0;
  OnePole(double cutoff, double rate) : a(1.0 - std::exp(-2.0 * kPi * cutoff / rate)) {}
  double Low(double x) { return y += a * (x - y); }
  double High(double x) { return x - Low(x); }
};

// Harmonics of a held tone: the ear hears their strengths, not their phases,
// but the 8-bit output's few levels go further when the peaks are low.
struct Partial {
  int cycles;  // within the period
  double amp;
  double phase = 0;
};

double PartialsAt(const std::vector<Partial>& partials, double x) {  // x: 0 … 1 over the period
  double v = 0;
  for (const Partial& p : partials) v += p.amp * std::sin(2.0 * kPi * p.cycles * x + p.phase);
  return v;
}

// Tries `tries` sets of phases, judging each at up to 1024 points of the period.
void FlattenPeaks(std::vector<Partial>* partials, int period, int tries, uint32_t seed) {
  // Phases already in the partials are ignored. The first trial has them all at zero and later
  // ones are random, so the winner is no peakier than the plain sum at the points judged. A period
  // of 4096 is judged at each fourth sample, one of 32 at all of them.
  MusicRng rng(seed);
  std::vector<Partial> best = *partials;
  double bestPeak = 1e18;
  const int step = std::max(1, period / 1024);
  for (int t = 0; t < tries; ++t) {
    std::vector<Partial> trial = *partials;
    for (Partial& p : trial) p.phase = t == 0 ? 0.0 : rng.Unit() * 2.0 * kPi;
    double peak = 0;
    for (int i = 0; i < period; i += step) peak = std::max(peak, std::fabs(PartialsAt(trial, i / double(period))));
    if (peak < bestPeak) bestPeak = peak, best = trial;
  }
  *partials = best;
}

std::vector<double> Noise(size_t count, uint32_t seed) {
  MusicRng rng(seed);
  std::vector<double> out(count);
  for (double& v : out) v = rng.Signed();
  return out;
}
}  // namespace

TuneInstrument Lead(const char* name, const LeadShape& shape, int volume) {
  const int cycle = 32;
  // A 32-sample cycle can hold harmonics below the 16th; anything higher would fold back as a
  // wrong pitch.
  const int top = std::min(shape.harmonics, 15);
  std::vector<Partial> partials;
  for (int h = 1; h <= top; ++h) {
    double amp = ((1.0 - shape.saw) * PulseHarmonic(h, shape.duty) + shape.saw / h) * Sigma(h, top);
    // A soft tone ignores duty and saw and takes four fixed strengths; harmonics above the fourth
    // stay in the list at zero.
    if (shape.soft) amp = h == 1 ? 1.0 : h == 2 ? 0.22 : h == 3 ? 0.1 : h == 4 ? 0.04 : 0.0;
    partials.push_back({h, amp});
  }
  FlattenPeaks(&partials, cycle, 64, 3);
  // The extra cycle is the loop. With attackCycles 12 the wave has 13 * 32 = 416 samples and loops
  // from 384.
  const int cycles = shape.attackCycles + 1;
  std::vector<double> wave(static_cast<size_t>(cycles) * cycle);
  MusicRng breath(7);
  for (size_t i = 0; i < wave.size(); ++i) {
    // t reaches 1 exactly where the loop begins, so fall is 0 throughout the loop and neither
    // brightness nor level moves there. Without attack cycles t is 1 from the start, and
    // attackBright has no effect.
    double t = shape.attackCycles ? std::min(1.0, i / double(shape.attackCycles * cycle)) : 1.0;
    double fall = (std::exp(-4.0 * t) - std::exp(-4.0)) / (1.0 - std::exp(-4.0));  // 1 … 0
    double bright = 1.0 + (shape.attackBright - 1.0) * fall;
    double level = shape.sustain + (1.0 - shape.sustain) * fall;
    double x = static_cast<double>(i % cycle) / cycle;
    double v = 0;
    for (const Partial& p : partials) {
      // The fundamental is left alone and the top harmonic gets the full brightness, the rest in
      // proportion. An attackBright below 1 starts the tone dull and lets it open up. The max
      // avoids dividing by zero when there is a single harmonic.
      double tilt = 1.0 + (bright - 1.0) * (p.cycles - 1) / std::max(1, top - 1);
      v += p.amp * tilt * std::sin(2.0 * kPi * p.cycles * x + p.phase);
    }
    // Breath noise fades over the first 96 samples. A soft lead needs at least three attack
    // cycles, or the noise would fall inside the loop and be repeated with it.
    if (shape.soft && i < 3u * cycle) v += 0.12 * breath.Signed() * (1.0 - i / (3.0 * cycle));
    wave[i] = v * level;
  }
  int loopStart = shape.attackCycles * cycle;
  return Pitched(name, wave, loopStart, cycle, 60, volume);
}

TuneInstrument Organ(const char* name, int volume) {
  const int cycle = 32;
  std::vector<Partial> partials = {{1, 1.0}, {2, 0.55}, {3, 0.4}, {4, 0.22}, {6, 0.12}, {8, 0.08}};
  FlattenPeaks(&partials, cycle, 64, 5);
  std::vector<double> wave(cycle);
  for (int i = 0; i < cycle; ++i) wave[i] = PartialsAt(partials, i / double(cycle));
  return Pitched(name, wave, 0, cycle, 60, volume);
}

TuneInstrument Bell(const char* name, double ratio, double index, double seconds, int volume) {
  const int cycle = 32;
  // Module sample lengths are counted in 16-bit words, so the count is rounded down to even: 0.45
  // s gives 3763, kept as 3762.
  size_t count = static_cast<size_t>(seconds * kRateAtC2) & ~size_t{1};
  std::vector<double> wave(count);
  for (size_t i = 0; i < count; ++i) {
    double t = i / kRateAtC2;
    double phase = 2.0 * kPi * static_cast<double>(i) / cycle;
    // The modulation dies faster than the envelope, 0.18 against 0.3 of the length, so the strike
    // is bright and the tail close to a pure sine. By the last sample the envelope is down to
    // about 4%.
    double depth = index * std::exp(-t / (seconds * 0.18));
    double env = std::min(1.0, t / 0.002) * std::exp(-t / (seconds * 0.3));
    wave[i] = env * std::sin(phase + depth * std::sin(ratio * phase));
  }
  return Pitched(name, wave, 0, 0, 60, volume);
}

TuneInstrument Bass(const char* name, BassKind kind, int volume) {
  const int cycle = 128;
  // Attack length in cycles of 128 samples; one more cycle follows as the loop.
  const int attack = kind == BassKind::Pluck ? 20 : kind == BassKind::Pulse ? 12 : 6;
  std::vector<double> wave(static_cast<size_t>(attack + 1) * cycle);
  for (size_t i = 0; i < wave.size(); ++i) {
    double t = std::min(1.0, i / double(attack * cycle));
    double fall = (std::exp(-4.0 * t) - std::exp(-4.0)) / (1.0 - std::exp(-4.0));
    double phase = 2.0 * kPi * static_cast<double>(i % cycle) / cycle;
    double v = 0;
    if (kind == BassKind::Pluck) {
      double depth = 0.7 + 2.0 * fall;
      v = (0.5 + 0.5 * fall) * std::sin(phase + depth * std::sin(phase));
    } else if (kind == BassKind::Pulse) {
      // The harmonic count falls from 22 to 8 during the attack, like a closing filter, and is
      // steady at 8 in the loop.
      int top = 8 + static_cast<int>(14 * fall);
      for (int h = 1; h <= top; ++h) v += PulseHarmonic(h, 0.3) * Sigma(h, top) * std::cos(h * phase);
      v *= 0.7 + 0.3 * fall;
    } else {
      v = (0.85 + 0.15 * fall) * (std::sin(phase) + 0.32 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase));
    }
    wave[i] = v;
  }
  return Pitched(name, wave, attack * cycle, cycle, 36, volume);
}

TuneInstrument Pad(const char* name, PadChord chord, int attackSamples, double brightness, int volume) {
  const int loop = 4096;  // 64 cycles of the root: every tone a whole number of cycles
  std::vector<int> tones;
  // Cycles per loop for root, third, fifth and octave. 81 / 64 = 1.266 is a major third, 76 / 64 =
  // 1.188 a minor one, 96 / 64 = 1.5 the fifth. They must stay integers for the loop to close.
  if (chord == PadChord::Major) tones = {64, 81, 96, 128};
  if (chord == PadChord::Minor) tones = {64, 76, 96, 128};
  if (chord == PadChord::Power) tones = {64, 96, 128};
  const int top = 5;
  std::vector<Partial> partials;
  for (size_t k = 0; k < tones.size(); ++k) {
    double weight = k + 1 == tones.size() ? 0.5 : 1.0;  // the octave above, softer
    for (int h = 1; h <= top; ++h) {
      // Brightness flattens the fall-off: at 0.3 the second harmonic has 2^-1.4 = 0.38 of the
      // first before smoothing, at 0.8 it has 0.54.
      double amp = weight * std::pow(1.0 / h, 1.7 - brightness) * Sigma(h, top);
      partials.push_back({h * tones[k], amp});
      partials.push_back({h * (tones[k] + 1), 0.35 * amp});  // a chorus a beat a loop apart
    }
  }
  FlattenPeaks(&partials, loop, 12, 9);
  std::vector<double> wave(static_cast<size_t>(attackSamples + loop));
  for (size_t i = 0; i < wave.size(); ++i) {
    double rise = i < static_cast<size_t>(attackSamples) ? i / double(attackSamples) : 1.0;
    // The loop may begin anywhere in the period, because any 4096 samples in a row hold whole
    // cycles of all the partials. The swell is a smoothstep, level at both ends, so it reaches the
    // loop without a kink.
    wave[i] = PartialsAt(partials, static_cast<double>(i % loop) / loop) * rise * rise * (3 - 2 * rise);
  }
  return Pitched(name, wave, attackSamples, loop, 48, volume);
}

TuneInstrument Kick(const char* name, double punch, int volume) {
  const double rate = RateOfNote(12);
  size_t count = static_cast<size_t>(0.2 * rate) & ~size_t{1};
  std::vector<double> noise = Noise(count, 11);
  std::vector<double> wave(count);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    double t = i / rate;
    double f = 46.0 + 130.0 * std::exp(-t / 0.022);
    // The phase is summed step by step because the pitch is falling, from 176 Hz towards 46;
    // multiplying the current frequency by the time would bend it wrongly.
    phase += 2.0 * kPi * f / rate;
    double body = std::sin(phase) * std::exp(-t / 0.1);
    double click = noise[i] * std::exp(-t / 0.0025) * 0.35 * punch;
    // tanh rounds off the peaks, so more punch means a denser hit as well as a louder click.
    wave[i] = std::tanh((1.0 + punch) * (body + click));
  }
  return Drum(name, wave, 12, volume);
}

TuneInstrument Snare(const char* name, double tone, double seconds, int volume) {
  const double rate = RateOfNote(24);
  size_t count = static_cast<size_t>(seconds * rate) & ~size_t{1};
  std::vector<double> noise = Noise(count, 23);
  OnePole low(6500, rate), high(900, rate);
  std::vector<double> wave(count);
  for (size_t i = 0; i < count; ++i) {
    double t = i / rate;
    double body = (std::sin(2 * kPi * 185 * t) * std::exp(-t / 0.045) +
                   0.5 * std::sin(2 * kPi * 330 * t) * std::exp(-t / 0.03)) * tone;
    // Low-pass at 6500 Hz, then high-pass at 900, leave a band of noise. It fades with the
    // requested length, while the two drum tones keep their own short decays.
    double hiss = high.High(low.Low(noise[i])) * std::exp(-t / (seconds * 0.3)) * 1.6;
    wave[i] = std::tanh(1.3 * (body + hiss));
  }
  return Drum(name, wave, 24, volume);
}

TuneInstrument Hat(const char* name, double seconds, int volume) {
  const double rate = RateOfNote(24);
  size_t count = static_cast<size_t>(seconds * rate) & ~size_t{1};
  std::vector<double> noise = Noise(count, 31);
  // Made at note 24, an octave above C-2, because at 8363 Hz a sample holds nothing above about
  // 4200 Hz and this cutoff is 5200.
  OnePole high(5200, rate);
  std::vector<double> wave(count);
  for (size_t i = 0; i < count; ++i) {
    double t = i / rate;
    wave[i] = high.High(noise[i]) * std::exp(-t / (seconds * 0.28));
  }
  return Drum(name, wave, 24, volume);
}

TuneInstrument Crash(const char* name, int volume) {
  const int home = 19;  // G-2: a long cymbal at a modest rate
  const double rate = RateOfNote(home);
  size_t count = static_cast<size_t>(0.55 * rate) & ~size_t{1};
  std::vector<double> noise = Noise(count, 43);
  OnePole high(3500, rate);
  std::vector<double> wave(count);
  for (size_t i = 0; i < count; ++i) {
    double t = i / rate;
    // Two faint unrelated tones give the noise a metallic ring; both lie below half the playback
    // rate of note 19.
    double ring = std::sin(2 * kPi * 3130 * t) * 0.15 + std::sin(2 * kPi * 4470 * t) * 0.1;
    wave[i] = (high.High(noise[i]) + ring) * std::exp(-t / 0.17) * std::min(1.0, t / 0.003);
  }
  return Drum(name, wave, home, volume);
}

TuneInstrument Tom(const char* name, int volume) {
  const double rate = RateOfNote(12);
  size_t count = static_cast<size_t>(0.26 * rate) & ~size_t{1};
  std::vector<double> noise = Noise(count, 53);
  std::vector<double> wave(count);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    double t = i / rate;
    // The pitch drops from about 160 Hz to 110, again through a summed phase.
    phase += 2.0 * kPi * (110.0 * (1.0 + 0.45 * std::exp(-t / 0.04))) / rate;
    wave[i] = std::tanh(1.4 * (std::sin(phase) * std::exp(-t / 0.11) + noise[i] * 0.2 * std::exp(-t / 0.01)));
  }
  return Drum(name, wave, 12, volume);
}
