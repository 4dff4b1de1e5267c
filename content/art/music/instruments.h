// The tunes' instruments, synthesised. The player plays a sample at 8363 Hz
// on C-2 (period 428), so a loop of N samples sounds 8363 / N Hz there; every
// pitched instrument is made of whole cycles of 32, 64 or 128 samples, and the
// drums are made at the rate of the note they are played on.
#pragma once

#include <cstdint>
#include <vector>

#include "mod_writer.h"

// A fixed-seed generator for noise and for the composer's choices.
struct MusicRng {
  uint32_t state;
  explicit MusicRng(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(n)) : 0; }
  bool Chance(int percent) { return Below(100) < percent; }
  double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }  // 0 … 1
  double Signed() { return Unit() * 2.0 - 1.0; }                 // -1 … 1
};

struct TuneInstrument {
  ModInstrument mod;
  int midiAtC2 = 60;  // pitched: the MIDI note heard when the module plays C-2
  int homeNote = 12;  // drums: the module note that plays them as made
  bool pitched = true;
};

// Leads (one 32-sample cycle, C-2 sounds middle C): a pulse of the given duty
// (0.5 square, 0.25, 0.125 thinner), brightness falling from attackBright to
// the loop over attackCycles, the loop at sustain of the attack's level.
struct LeadShape {
  double duty = 0.5;
  int harmonics = 9;
  double saw = 0.0;        // 0 pulse … 1 sawtooth (brass)
  double attackBright = 1.0;
  int attackCycles = 0;
  double sustain = 1.0;
  bool soft = false;       // a rounded, flute-like tone instead
};
TuneInstrument Lead(const char* name, const LeadShape& shape, int volume);
// Organ drawbars (fundamental, octave, twelfth, fifteenth), 32-sample cycle.
TuneInstrument Organ(const char* name, int volume);
// A struck, fading FM tone (no loop), 32-sample cycle.
TuneInstrument Bell(const char* name, double ratio, double index, double seconds, int volume);

// Basses (128-sample cycle: C-2 sounds C2, 65 Hz).
enum class BassKind { Pluck, Pulse, Sub };
TuneInstrument Bass(const char* name, BassKind kind, int volume);

// A whole chord in one loop (64-sample root cycle: C-2 sounds a C3 chord),
// its tones tuned in whole cycles of the loop, with a slow chorus.
enum class PadChord { Major, Minor, Power };
TuneInstrument Pad(const char* name, PadChord chord, int attackSamples, double brightness, int volume);

// Drums, one-shot.
TuneInstrument Kick(const char* name, double punch, int volume);
TuneInstrument Snare(const char* name, double tone, double seconds, int volume);
TuneInstrument Hat(const char* name, double seconds, int volume);
TuneInstrument Crash(const char* name, int volume);
TuneInstrument Tom(const char* name, int volume);
