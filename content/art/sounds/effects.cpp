#include "art/sounds/effects.h"

#include <cmath>

namespace sfx {

namespace {
// 1, falling to 0 over the last 5 ms of a part, so that no part stops with a click.
double Taper(double t, double seconds) { return std::fmin(1.0, (seconds - t) / 0.005); }

// An envelope struck at `start`: a linear rise over `attack`, then a decay.
auto Strike(double attack, double tau, double start = 0) {
  return [=](double t) { return AttackDecay(t - start, attack, tau); };
}

// A sine whose frequency follows `freq` (geometrically) under an envelope.
template <typename Envelope>
Signal Sweep(double seconds, const Curve& freq, Envelope envelope) {
  Signal s(SamplesFor(seconds));
  Phase phase;
  for (size_t n = 0; n < s.size(); ++n) {
    const double t = TimeOf(n);
    s[n] = Sine(phase.Step(freq.Glide(t))) * envelope(t) * Taper(t, seconds);
  }
  return s;
}

// A kick-like body: a falling sine, lightly driven for harmonics that small
// speakers can carry.
Signal Thump(double seconds, const Curve& freq, double attack, double tau, double drive) {
  Signal s = Sweep(seconds, freq, Strike(attack, tau));
  for (double& v : s) v = SoftClip(v, drive);
  return s;
}

// Filtered noise keeps about the same loudness (an RMS near 0.3) however
// narrow its band, so that a sweep changes colour, not level.
double BandGain(double width) { return 0.5 * std::sqrt(kRate / 2 / width); }

// White noise under a low-pass whose cutoff follows `cutoff`.
template <typename Envelope>
Signal LowNoise(double seconds, uint32_t seed, const Curve& cutoff, double q, Envelope envelope) {
  Signal s(SamplesFor(seconds));
  Noise noise(seed);
  Biquad filter;
  for (size_t n = 0; n < s.size(); ++n) {
    const double t = TimeOf(n);
    const double f = cutoff.Glide(t);
    filter.LowPass(f, q);
    s[n] = filter.Run(noise.White()) * BandGain(f) * envelope(t) * Taper(t, seconds);
  }
  return s;
}

template <typename Envelope>
Signal BandNoise(double seconds, uint32_t seed, const Curve& centre, double q, Envelope envelope) {
  Signal s(SamplesFor(seconds));
  Noise noise(seed);
  Biquad filter;
  for (size_t n = 0; n < s.size(); ++n) {
    const double t = TimeOf(n);
    const double f = centre.Glide(t);
    filter.BandPass(f, q);
    s[n] = filter.Run(noise.White()) * BandGain(1.57 * f / q) * envelope(t) * Taper(t, seconds);
  }
  return s;
}

// The first instant of a blast: broadband noise above `from` Hz, gone in
// a few milliseconds.
Signal Crack(double tau, double from, uint32_t seed) {
  Signal s(SamplesFor(tau * 8));
  Noise noise(seed);
  Biquad filter;
  filter.HighPass(from, 0.7);
  for (size_t n = 0; n < s.size(); ++n) s[n] = filter.Run(noise.White()) * Decay(TimeOf(n), tau);
  return s;
}

// Deep rumble: noise through two low-passes, its level wandering slowly
// like rolling thunder.
Signal Rumble(double seconds, uint32_t seed, double cutoff, double start, double attack, double tau) {
  Signal s(SamplesFor(seconds));
  Noise noise(seed);
  Wander roll(seed + 1);
  OnePole a, b;
  for (size_t n = 0; n < s.size(); ++n) {
    const double t = TimeOf(n);
    const double v = b.Low(a.Low(noise.White(), cutoff), cutoff);
    s[n] = v * 6 * (0.7 + 0.3 * roll.Next(7)) * AttackDecay(t - start, attack, tau);
  }
  return s;
}

// Scattered ticks of falling debris or flame crackle: each a short burst of
// band-passed noise, fewer as the sound dies away.
Signal Crackle(double seconds, uint32_t seed, double perSecond, double from, double to, double start, double tau) {
  Signal s(SamplesFor(seconds));
  Noise noise(seed);
  Biquad filter;
  double hit = 0, hitLevel = 0;
  for (size_t n = 0; n < s.size(); ++n) {
    const double t = TimeOf(n);
    const double density = AttackDecay(t - start, 0.02, tau);
    if (noise.Unit() < perSecond * density / kRate) {
      hit = 1;
      hitLevel = 0.4 + 0.6 * noise.Unit();
      filter.BandPass(from + (to - from) * noise.Unit(), 2.5);
    }
    hit *= std::exp(-1 / (0.003 * kRate));
    s[n] = filter.Run(noise.White() * hit * hitLevel);
  }
  return s;
}

void Drive(Signal* s, double drive) {
  for (double& v : *s) v = SoftClip(v, drive);
}

// A struck FM tone: carrier `freq`, modulator at `ratio`, brightness fading
// faster than the tone.
Signal Bell(double seconds, double freq, double ratio, double index, double tau) {
  Signal s(SamplesFor(seconds));
  Phase carrier, modulator;
  for (size_t n = 0; n < s.size(); ++n) {
    const double t = TimeOf(n);
    const double m = Sine(modulator.Step(freq * ratio)) * index * Decay(t, tau * 0.4);
    const double c = carrier.Step(freq);
    s[n] = Sine(c + m / (2 * kPi)) * AttackDecay(t, 0.002, tau) * Taper(t, seconds);
  }
  return s;
}
}  // namespace

Signal Click() {
  Signal s(SamplesFor(0.028));
  Noise noise(101);
  Biquad knock;
  knock.BandPass(2800, 1.5);
  Phase tone;
  for (size_t n = 0; n < s.size(); ++n) {
    const double t = TimeOf(n);
    const double body = Sine(tone.Step(1700 - 6000 * t)) * AttackDecay(t, 0.0004, 0.005);
    s[n] = 0.8 * body + 1.6 * knock.Run(noise.White()) * Decay(t, 0.0015);
  }
  return s;
}

Signal Select() {
  Signal s;
  MixInto(&s, Bell(0.09, 987.8, 2.0, 1.6, 0.03), 1.0, 0);        // B5
  MixInto(&s, Bell(0.18, 1318.5, 2.0, 1.8, 0.045), 1.0, 0.05);   // E6
  MixInto(&s, Bell(0.18, 2637.0, 1.0, 0.3, 0.025), 0.15, 0.05);  // its octave glint
  return s;
}

Signal Locker() {
  Signal s;
  const double notes[] = {1568.0, 2093.0};  // G6, C7
  for (int i = 0; i < 2; ++i) {
    Signal beep(SamplesFor(0.05));
    Phase phase;
    OnePole soften;
    for (size_t n = 0; n < beep.size(); ++n) {
      const double t = TimeOf(n);
      const double gate = std::fmin(1.0, std::fmin(t / 0.003, (0.05 - t) / 0.006));
      const double dt = notes[i] / kRate;
      beep[n] = soften.Low(Pulse(phase.Step(notes[i]), dt, 0.5), 3500) * gate;
    }
    MixInto(&s, beep, 1.0, i * 0.075);
  }
  return s;
}

Signal Bazooka() {
  const double length = 0.85;
  Signal s;
  MixInto(&s, Thump(0.15, {{0, 120}, {0.08, 55}}, 0.002, 0.035, 1.5), 0.8);
  MixInto(&s, LowNoise(0.08, 201, {{0, 2500}}, 0.7, [](double t) { return Decay(t, 0.012); }), 0.9);
  // The whoosh: band-passed noise rising as the rocket leaves, then fading
  // and darkening as it flies off.
  MixInto(&s, BandNoise(length, 202, {{0, 500}, {0.14, 2600}, {0.85, 800}}, 1.3, Strike(0.09, 0.26, 0.01)), 2.2);
  // The motor's roar under it, fluttering.
  Signal roar = LowNoise(length, 203, {{0, 900}, {0.85, 400}}, 0.8, Strike(0.04, 0.3));
  Wander flutter(204);
  for (double& v : roar) v *= 0.6 + 0.4 * flutter.Next(45);
  MixInto(&s, roar, 1.4);
  Drive(&s, 1.5);
  return s;
}

Signal Fireball() {
  const double length = 0.62;
  Signal s;
  MixInto(&s, Thump(0.2, {{0, 170}, {0.09, 60}}, 0.003, 0.05, 2.0), 0.6);
  // The flame: noise whose low-pass opens and closes, its level flickering.
  Signal flame = LowNoise(length, 301, {{0, 300}, {0.07, 2600}, {0.62, 450}}, 0.9, Strike(0.05, 0.17));
  Wander flicker(302);
  for (double& v : flame) v *= 0.55 + 0.45 * std::fabs(flicker.Next(55));
  MixInto(&s, flame, 2.4);
  MixInto(&s, Crackle(length, 303, 260, 1500, 4000, 0.02, 0.2), 1.5);
  Drive(&s, 2.0);
  return s;
}

Signal Bomb() {
  const double length = 1.4;
  Signal s;
  MixInto(&s, Crack(0.006, 1500, 401), 1.0);
  MixInto(&s, Thump(0.6, {{0, 110}, {0.25, 45}}, 0.002, 0.15, 2.5), 0.8);
  // The fireball's roar, with a long low afterglow.
  const Curve roar{{0, 4500}, {0.08, 1800}, {0.6, 300}, {1.4, 150}};
  const auto glow = [](double t) { return AttackDecay(t, 0.003, 0.2) + 0.2 * Decay(t, 0.6); };
  MixInto(&s, LowNoise(length, 402, roar, 0.7, glow), 3.2);
  MixInto(&s, Rumble(length, 403, 180, 0.03, 0.1, 0.42), 1.2);
  MixInto(&s, Crackle(length, 404, 90, 1800, 3600, 0.12, 0.3), 1.8);
  Drive(&s, 2.5);
  return s;
}

Signal Explode() {
  const double length = 1.25;
  Signal s;
  MixInto(&s, Crack(0.003, 2000, 501), 0.5);
  MixInto(&s, Thump(0.5, {{0, 140}, {0.12, 55}}, 0.001, 0.09, 2.0), 0.7);
  MixInto(&s, LowNoise(length, 502, {{0, 3500}, {0.25, 500}, {1.25, 180}}, 0.7, Strike(0.002, 0.15)), 3.0);
  MixInto(&s, Rumble(length, 503, 200, 0.02, 0.12, 0.38), 1.2);
  Drive(&s, 2.0);
  return s;
}

Signal Grenade() {
  const double length = 0.8;
  Signal s;
  MixInto(&s, Crack(0.01, 1000, 601), 1.0);
  MixInto(&s, BandNoise(length, 602, {{0, 1800}, {0.2, 500}}, 0.8, Strike(0.001, 0.07)), 2.0);
  MixInto(&s, Thump(0.3, {{0, 170}, {0.1, 70}}, 0.001, 0.06, 2.0), 0.55);
  MixInto(&s, LowNoise(length, 603, {{0, 600}, {0.8, 250}}, 0.7, Strike(0.01, 0.25)), 0.5);
  // Shrapnel: a few inharmonic rings, each struck a moment apart.
  const double rings[][2] = {{2350, 0.004}, {3170, 0.011}, {4050, 0.019}};
  for (const auto& ring : rings) MixInto(&s, Bell(0.3, ring[0], 1.41, 0.6, 0.08), 0.07, ring[1]);
  Drive(&s, 3.0);
  return s;
}

Signal Shotgun() {
  const double length = 0.45;
  Signal s;
  MixInto(&s, Crack(0.004, 2000, 901), 1.3);
  MixInto(&s, BandNoise(length, 902, {{0, 2200}, {0.1, 700}}, 0.7, Strike(0.0005, 0.04)), 2.2);
  MixInto(&s, Thump(0.2, {{0, 120}, {0.06, 70}}, 0.001, 0.035, 2.0), 0.4);
  MixInto(&s, LowNoise(length, 903, {{0, 1200}, {0.45, 500}}, 0.7, Strike(0.02, 0.11, 0.01)), 0.6);
  Drive(&s, 3.0);
  return s;
}

Signal Laser() {
  const double length = 0.5;
  Signal s(SamplesFor(length));
  Phase a, b, mod;
  const Curve pitch{{0, 2400}, {0.4, 380}};
  for (size_t n = 0; n < s.size(); ++n) {
    const double t = TimeOf(n);
    const double f = pitch.Glide(t);
    const double m = 1.5 * Sine(mod.Step(f * 0.5));
    const double tone = Sine(a.Step(f) + m / (2 * kPi)) + 0.6 * Sine(b.Step(f * 1.012) + m / (2 * kPi));
    s[n] = tone * (0.75 + 0.25 * Sine(45 * t)) * AttackDecay(t, 0.003, 0.17);
  }
  return s;
}

Signal Zap() {
  const double length = 0.6;
  Signal s(SamplesFor(length));
  Noise noise(1001);
  Wander hum(1002), resonance(1003);
  Phase buzz;
  Biquad body, sizzle;
  sizzle.HighPass(1500, 0.7);
  const Curve level{{0, 0}, {0.005, 1}, {0.3, 0.8}, {0.6, 0}};
  double arc = 0, arcLeft = 0;
  for (size_t n = 0; n < s.size(); ++n) {
    const double t = TimeOf(n);
    // The arc strikes and breaks at random: short on and off stretches.
    if (--arcLeft <= 0) {
      arc = noise.Unit() < 0.55 ? 0.5 + 0.5 * noise.Unit() : 0;
      arcLeft = (0.002 + 0.013 * noise.Unit()) * kRate;
    }
    const double f = 90 * (1 + 0.3 * hum.Next(30));
    body.BandPass(1600 * std::pow(2.0, 0.8 * resonance.Next(25)), 2.0);
    const double tone = body.Run(Saw(buzz.Step(f), f / kRate)) * 3;
    const double spark = sizzle.Run(noise.White()) * arc;
    s[n] = (tone * (0.5 + arc) + 0.8 * spark) * level.At(t);
  }
  Drive(&s, 4.0);
  return s;
}

Signal TeleShoot() {
  const double length = 0.6;
  Signal s(SamplesFor(length));
  Noise noise(1101);
  Biquad shimmer;
  Phase voices[3], mod;
  const double detune[3] = {1.0, 1.007, 0.993};
  const Curve pitch{{0, 180}, {0.5, 1800}};
  const Curve level{{0, 0}, {0.04, 1}, {0.45, 0.9}, {0.6, 0}};
  for (size_t n = 0; n < s.size(); ++n) {
    const double t = TimeOf(n);
    const double f = pitch.Glide(t);
    const double m = 0.8 * Sine(mod.Step(f * 2));
    double tone = 0;
    for (int v = 0; v < 3; ++v) tone += Sine(voices[v].Step(f * detune[v]) + m / (2 * kPi));
    shimmer.BandPass(f * 2, 6);
    const double air = shimmer.Run(noise.White()) * 2.0;
    s[n] = (tone / 3 * (0.55 + 0.45 * Sine(18 * t)) + 0.25 * air) * level.At(t);
  }
  return s;
}

Signal TeleLand() {
  Signal s;
  MixInto(&s, Sweep(0.14, {{0, 2600}, {0.1, 700}}, Strike(0.004, 0.05)), 0.6);
  MixInto(&s, BandNoise(0.14, 1201, {{0, 2600}, {0.1, 700}}, 3, Strike(0.004, 0.05)), 0.6);
  MixInto(&s, Bell(0.7, 880, 1.4, 2.0, 0.25), 0.8, 0.08);
  MixInto(&s, Bell(0.7, 1320, 1.4, 1.5, 0.22), 0.5, 0.08);
  // Sparkles: short high blips scattered over the chime.
  Noise noise(1202);
  for (int i = 0; i < 9; ++i) {
    const double at = 0.06 + 0.45 * noise.Unit();
    const double f = 2500 + 2000 * noise.Unit();
    MixInto(&s, Sweep(0.08, {{0, f}}, Strike(0.001, 0.012)), 0.18, at);
  }
  return s;
}

}  // namespace sfx
