// The tunes' composer: a song is laid out as sections of bars with a chord
// progression each; the parts (melody, harmony, bass, drums) are written from
// the chords and the key into a score, which becomes a module's patterns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art/music/instruments.h"

enum : int { kLeadChannel = 0, kHarmonyChannel = 1, kBassChannel = 2, kDrumChannel = 3 };

struct Chord {
  int root = 0;   // pitch class, 0 = C
  int third = 4;  // 4 major, 3 minor, 0 a bare fifth
};

struct Meter {
  int rowsPerBar = 16;  // 16 for 4/4; 12 for 6/8 and 3/4
  int rowsPerBeat = 4;  // 6 for 6/8's dotted beat
  int patternRows = 64;  // 48: each pattern ends in a break
};

struct ScoreNote {
  int row = 0;
  int length = 1;  // rows it sounds; a rest after it is silenced
  int pitch = 0;   // MIDI note, or the module note for a drum
  int instrument = 0;
  int volume = -1;  // -1: the instrument's own
  int arpeggio = 0;  // 0xy on every row it sounds (chip chords)
  bool vibrato = false;  // from its third row on, about 5 Hz and 20 cents whatever the note
};

struct Tune {
  std::string title;
  Meter meter;
  int tonic = 0;                // pitch class
  std::vector<int> scale;       // 7 steps above the tonic
  int tempo = 125;              // beats per minute as the player counts them (rows of 6 ticks: 4 per beat)
  int speed = 6;
  bool swing = false;           // swung eighths: row pairs of 7 and 5 ticks
  std::vector<TuneInstrument> instruments;
  std::vector<Chord> chordAtRow;
  std::vector<ScoreNote> score[4];
  std::string error;  // the first thing written that cannot be played
  int Rows() const { return static_cast<int>(chordAtRow.size()); }
};

struct Span {
  int row = 0;   // first row
  int rows = 0;
};

extern const std::vector<int> kMajorScale;
extern const std::vector<int> kMinorScale;
extern const std::vector<int> kDorianScale;

// 1 … 31.
int AddInstrument(Tune* tune, const TuneInstrument& instrument);
// Appends bars with chords written as Roman numerals over the key, one a bar
// ("I vi IV V"; "ii-V" halves a bar; "bVII" is a flat seventh; "V5" a bare
// fifth), repeated to fill the bars. Returns where they are.
Span AddSection(Tune* tune, int bars, const char* progression);
Span Bars(const Tune& tune, const Span& span, int firstBar, int count);

// ---- melody -----------------------------------------------------------------
struct Onset {
  int row;     // within the bar
  int length;
};
using BarRhythm = std::vector<Onset>;

struct MelodyStyle {
  int instrument = 0;
  int low = 62, high = 81;         // MIDI range
  int center = 69;                 // where phrases start and end around
  std::vector<BarRhythm> rhythms;  // the vocabulary of bar rhythms
  BarRhythm cadence;               // the closing bar of a phrase
  bool vibrato = false;            // on notes of three rows or more
  int leap = 4;                    // how far phrases climb, in semitones
  bool arpeggiated = false;        // strong notes leap through the chord (fanfares)
};
// A phrase over the span's bars (4, 8 or 16): idea, answer, idea again, close;
// the same seed and span length give the same tune over the same chords.
void Melody(Tune* tune, const Span& span, const MelodyStyle& style, uint32_t seed, int channel = kLeadChannel);
// The lead's notes of the span played again `delay` rows later, softer.
void Echo(Tune* tune, const Span& span, int delay, int volume, int fromChannel, int toChannel);

// ---- harmony ----------------------------------------------------------------
struct PadSet {
  int major = 0, minor = 0, power = 0;  // chord instruments
  int low = 45;                          // lowest root (MIDI)
};
// Each chord held from where it changes; `hits` (rows of the bar, each
// sounding `length`) makes it rhythmic instead.
void Pads(Tune* tune, const Span& span, const PadSet& pads, const BarRhythm& hits = {});
// Chip chords: one instrument cycling root, third and fifth every tick.
void ArpChords(Tune* tune, const Span& span, int instrument, int low, const BarRhythm& hits, int volume = -1);
// Broken chords: `figure` walks chord tones (0 root, 1 third, 2 fifth, 3 the
// octave …), one every `step` rows.
void BrokenChords(Tune* tune, const Span& span, int instrument, int low, const std::vector<int>& figure, int step,
                  int volume = -1, int channel = kHarmonyChannel);

// ---- bass -------------------------------------------------------------------
enum class BassStyle { Eighths, Octaves, March, Walk, Funk, Gallop, Long };
void BassLine(Tune* tune, const Span& span, BassStyle style, int instrument, int low, uint32_t seed);

// ---- drums ------------------------------------------------------------------
struct DrumKit {
  int kick = 0, snare = 0, hat = 0, openHat = 0, crash = 0, tom = 0;
};
// Patterns are one character a row, a bar or more long, repeated: K kick,
// S snare, s ghost snare, H hat, h soft hat, O open hat, C crash, T M L toms
// high to low, '.' nothing. `fill` replaces every fourth bar's last bar and the
// span's last; a crash opens the span when `crash` is set.
void Drums(Tune* tune, const Span& span, const DrumKit& kit, const char* pattern, const char* fill = nullptr,
           bool crash = false);

// The module's bytes; an empty list, with a message on stderr, if the score
// breaks a rule.
std::vector<uint8_t> FinishTune(const Tune& tune);
