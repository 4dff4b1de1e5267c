// Protracker modules: 31 instruments, "M.K.", four channels, patterns of 64
// rows, 8-bit signed samples. The game's music player reads exactly this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kModChannels = 4;
constexpr int kModRows = 64;
constexpr int kModInstruments = 31;
constexpr int kModOrders = 128;
constexpr int kModNotes = 36;  // C-1 … B-3, the three octaves of the period table
constexpr int kModNoNote = -1;

// Effects as the player numbers them (the parameter byte follows each).
enum ModEffect : int {
  kModArpeggio = 0x0,
  kModSlideUp = 0x1,
  kModSlideDown = 0x2,
  kModPortamento = 0x3,
  kModVibrato = 0x4,
  kModVolumeSlide = 0xA,
  kModPositionJump = 0xB,
  kModSetVolume = 0xC,
  kModPatternBreak = 0xD,
  kModExtended = 0xE,
  kModSetSpeed = 0xF,  // parameter 1 … 31 ticks per row, 32 … 255 beats per minute
};

struct ModInstrument {
  std::string name;             // at most 22 characters
  std::vector<int8_t> samples;  // at most 131070; an odd count gets a 0 appended
  int loopStart = 0;            // in samples, even
  int loopLength = 0;           // in samples, even; 0 plays the sample once (the game's
                                //   player also plays loops of 4 or fewer once)
  int volume = 64;              // 0 … 64
  int finetune = 0;             // -8 … 7, eighths of a semitone
};

struct ModNote {
  int channel = 0;          // 0 … 3
  int row = 0;              // 0 … 63
  int note = kModNoNote;    // 0 (C-1) … 35 (B-3), or kModNoNote
  int instrument = 0;       // 1 … 31, 0 keeps the channel's instrument
  int effect = 0;           // 0 … 15
  int parameter = 0;        // 0 … 255
};

// Cells not named stay empty; at most one note per channel and row.
struct ModPattern {
  std::vector<ModNote> notes;
};

struct ModSong {
  std::string title;                      // at most 20 characters
  std::vector<ModInstrument> instruments;  // instrument n is instruments[n - 1]
  std::vector<ModPattern> patterns;       // every one appears in the order list
  std::vector<int> order;                 // 1 … 128 pattern numbers, played in turn
  int restart = 0;                        // the restart byte (the game's player starts again from the top)
};

// The period of a semitone at finetune 0 (428 for C-2); 0 outside 0 … 35.
int ModPeriod(int note);

// The module's bytes. 0 with a message when the song breaks a rule above.
int EncodeMod(const ModSong& song, std::vector<uint8_t>* out, std::string* error);
