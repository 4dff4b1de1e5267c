// The soldiers' voices: a glottal source through moving formants. Formant
// frequencies are a man's vowels; the cries pitch up into a shout.
#include <cmath>

#include "art/sounds/effects.h"

namespace sfx {

namespace {
// A soldier falling away from the camera: his cry dulls as he goes.
void Recede(Signal* s, const Curve& cutoff) {
  Biquad air;
  for (size_t n = 0; n < s->size(); ++n) {
    air.LowPass(cutoff.Glide(TimeOf(n)), 0.7);
    (*s)[n] = air.Run((*s)[n]);
  }
}
}  // namespace

// "Ugh": a pressed grunt, pitch jumping up on the blow and falling away
// into a creak, the vowel closing toward the throat at the end.
Signal Pain1() {
  VoicePlan plan;
  plan.seconds = 0.34;
  plan.pitch = {{0, 150}, {0.04, 185}, {0.16, 165}, {0.26, 118}, {0.34, 80}};
  plan.loudness = {{0, 0}, {0.012, 1}, {0.2, 0.85}, {0.27, 0.4}, {0.31, 0}};
  plan.breath = {{0, 0.2}, {0.03, 0.05}, {0.3, 0.06}};
  plan.f1 = {{0, 500}, {0.04, 650}, {0.2, 620}, {0.3, 380}};
  plan.f2 = {{0, 1100}, {0.04, 1200}, {0.2, 1250}, {0.3, 1700}};
  plan.f3 = {{0, 2400}, {0.3, 2250}};
  plan.openness = {{0, 0.4}, {0.2, 0.5}, {0.3, 0.3}};
  plan.jitter = 0.02;
  plan.shimmer = 0.1;
  plan.subharmonic = 0.12;
  plan.liftFrom = 500;
  plan.seed = 1301;
  return Voice(plan);
}

// "Oof": the breath knocked out, a rounded vowel sliding down, ending in
// the lips' "f".
Signal Pain2() {
  VoicePlan plan;
  plan.seconds = 0.35;
  plan.pitch = {{0, 230}, {0.03, 215}, {0.18, 160}, {0.24, 140}};
  plan.loudness = {{0, 0}, {0.01, 1}, {0.16, 0.8}, {0.22, 0}};
  plan.breath = {{0, 0.3}, {0.03, 0.1}, {0.2, 0.15}, {0.24, 0}};
  plan.f1 = {{0, 450}, {0.05, 420}, {0.2, 330}};
  plan.f2 = {{0, 1050}, {0.05, 950}, {0.2, 800}};
  plan.f3 = {{0, 2350}};
  plan.openness = {{0, 0.45}};
  plan.jitter = 0.015;
  plan.shimmer = 0.08;
  plan.liftFrom = 500;
  plan.seed = 1401;
  Signal s = Voice(plan);
  // The "f": breath through the lips, high and soft.
  Signal f(SamplesFor(plan.seconds));
  Noise noise(1402);
  Biquad lips, hiss;
  lips.BandPass(3200, 0.8);
  hiss.HighPass(1500, 0.7);
  const Curve level{{0.17, 0}, {0.21, 1}, {0.34, 0}};
  for (size_t n = 0; n < f.size(); ++n) f[n] = hiss.Run(lips.Run(noise.White())) * level.At(TimeOf(n));
  double voiced = 0, fricative = 0;
  for (size_t n = 0; n < s.size(); ++n) voiced = std::fmax(voiced, std::fabs(s[n]));
  for (size_t n = 0; n < f.size(); ++n) fricative = std::fmax(fricative, std::fabs(f[n]));
  MixInto(&s, f, 0.3 * voiced / fricative);
  return s;
}

// A long open "aaah": up into the shout, a shaking hold, then down and
// away as the soldier falls.
Signal Scream1() {
  VoicePlan plan;
  plan.seconds = 1.15;
  plan.pitch = {{0, 380}, {0.07, 520}, {0.3, 540}, {0.6, 440}, {1.1, 230}};
  plan.loudness = {{0, 0}, {0.05, 1}, {0.7, 0.9}, {1.1, 0}};
  plan.breath = {{0, 0.08}};
  plan.f1 = {{0, 700}, {0.1, 850}, {0.7, 800}, {1.1, 600}};
  plan.f2 = {{0, 1200}, {0.1, 1300}, {0.8, 1100}, {1.1, 950}};
  plan.f3 = {{0, 2600}, {1.1, 2400}};
  plan.openness = {{0, 0.45}};
  plan.vibratoHz = 5.5;
  plan.vibratoDepth = 0.025;
  plan.jitter = 0.015;
  plan.shimmer = 0.06;
  plan.subharmonic = 0.1;
  plan.liftFrom = 300;
  plan.seed = 1501;
  Signal s = Voice(plan);
  Recede(&s, {{0, 5000}, {0.5, 4000}, {1.15, 1500}});
  return s;
}

// "Eeyaaah": higher and strained (every other cycle weaker), opening from
// "ee" to "ah" and wavering down.
Signal Scream2() {
  VoicePlan plan;
  plan.seconds = 1.0;
  plan.pitch = {{0, 560}, {0.06, 680}, {0.2, 640}, {0.45, 560}, {0.95, 280}};
  plan.loudness = {{0, 0}, {0.03, 1}, {0.6, 0.85}, {0.98, 0}};
  plan.breath = {{0, 0.12}};
  plan.f1 = {{0, 320}, {0.08, 350}, {0.18, 700}, {0.3, 820}, {0.95, 650}};
  plan.f2 = {{0, 2200}, {0.08, 2100}, {0.2, 1500}, {0.3, 1300}, {0.95, 1050}};
  plan.f3 = {{0, 2900}, {0.2, 2600}, {0.95, 2400}};
  plan.openness = {{0, 0.4}};
  plan.vibratoHz = 7;
  plan.vibratoDepth = 0.04;
  plan.jitter = 0.025;
  plan.shimmer = 0.1;
  plan.subharmonic = 0.3;
  plan.liftFrom = 250;
  plan.seed = 1601;
  Signal s = Voice(plan);
  Recede(&s, {{0, 5000}, {0.4, 4000}, {1.0, 1400}});
  return s;
}

}  // namespace sfx
