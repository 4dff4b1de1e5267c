// The "music-check" sheet: every tune as the archive holds it, its four
// channels as a piano roll over the time before it starts again (all at one
// scale, a line at one minute), with its length and tempo.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "art/music/check.h"
#include "cairo_canvas.h"
#include "mod_writer.h"
#include "registry.h"
#include "resources/archive.h"

namespace {
constexpr int kWidth = 1100, kLabelWidth = 170, kPlotWidth = 910;
// The plot's 910 pixels cover this many seconds, about 8.7 pixels each; a longer tune would run
// past the plot's right end.
constexpr double kSecondsAcross = 105;
constexpr int kLane = 40, kTuneHeight = 4 * kLane + 12, kTop = 34;
constexpr uint32_t kChannelColours[4] = {0xFF7060, 0x70E090, 0x70A0FF, 0xD0D0D0};

struct RollNote {
  double start, end;
  int channel, note, instrument;
};

struct Roll {
  std::string title;
  std::vector<RollNote> notes;
  double seconds = 0;
  int tempo = 125;
};

// The inverse of ModPeriod, by search through the notes; -1 for a period that matches none, which
// ReadRoll then leaves out of the roll.
int NoteOfPeriod(int period) {
  for (int n = 0; n < kModNotes; ++n) {
    if (ModPeriod(n) == period) return n;
  }
  return -1;
}

// Walks the order list as the player does (speed, tempo, breaks), noting
// when each note starts and when the next note or a silence ends it.
Roll ReadRoll(const std::vector<uint8_t>& mod) {
  Roll roll;
  // Title, 31 sample headers, order list and tag take 1084 bytes. Shorter data, such as the empty
  // vector of a tune that failed to load, gives an empty roll.
  if (mod.size() < 1084) return roll;
  // The title field is 20 bytes and need not end in a zero, so the length is bounded.
  roll.title.assign(reinterpret_cast<const char*>(mod.data()), strnlen(reinterpret_cast<const char*>(mod.data()), 20));
  int speed = 6, tempo = 125, position = 0, row = 0;
  bool tempoSeen = false;
  int open[4] = {-1, -1, -1, -1};
  while (position < mod[950]) {
    // Byte 950 holds the number of orders and 952 starts their list; a pattern is 64 rows of 16
    // bytes, four for each channel.
    const size_t base = 1084 + static_cast<size_t>(mod[952 + position]) * 1024 + row * 16;
    if (base + 16 > mod.size()) break;
    int breakTo = -1;
    for (int c = 0; c < 4; ++c) {
      const uint8_t* cell = &mod[base + c * 4];
      const int period = (cell[0] & 15) << 8 | cell[1], effect = cell[2] & 15, parameter = cell[3];
      if (effect == kModSetSpeed && parameter) (parameter < 32 ? speed : tempo) = parameter;
      if (effect == kModSetSpeed && parameter >= 32 && !tempoSeen) roll.tempo = parameter, tempoSeen = true;
      // The parameter holds two decimal digits in its nibbles: 0x12 breaks to row 12, not 18.
      if (effect == kModPatternBreak) breakTo = (parameter >> 4) * 10 + (parameter & 15);
      const bool silence = effect == kModSetVolume && parameter == 0;
      // A new note or a volume of 0 closes the channel's open note at this row's start, since the
      // row's time is added only after all four channels.
      if ((period || silence) && open[c] >= 0) roll.notes[open[c]].end = roll.seconds, open[c] = -1;
      if (period && NoteOfPeriod(period) >= 0) {
        open[c] = static_cast<int>(roll.notes.size());
        // The instrument number is split: high nibble in the cell's first byte, low nibble in the
        // third.
        roll.notes.push_back({roll.seconds, -1, c, NoteOfPeriod(period), (cell[0] & 0xF0) | cell[2] >> 4});
      }
    }
    // A tick lasts 2.5 / tempo seconds: speed 6 at tempo 125 gives 0.12 s a row. Effects read on
    // this row already count for it.
    roll.seconds += speed * 2.5 / tempo;
    if (breakTo >= 0) {
      ++position, row = breakTo;
    } else if (++row == kModRows) {
      ++position, row = 0;
    }
  }
  for (RollNote& note : roll.notes) {
    if (note.end < 0) note.end = roll.seconds;
  }
  return roll;
}

void Text(cairo_t* cr, double x, double y, double size, uint32_t colour, const std::string& text) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  SetColour(cr, colour);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

void DrawTune(cairo_t* cr, int top, const char* name, const Roll& roll) {
  static const char* const kLaneNames[4] = {"lead", "harmony", "bass", "drums"};
  char line[64];
  Text(cr, 8, top + 16, 14, 0xFFE070, name);
  Text(cr, 8, top + 34, 11, 0xD0D0D0, roll.title);
  std::snprintf(line, sizeof line, "%.1f s, tempo %d", roll.seconds, roll.tempo);
  Text(cr, 8, top + 50, 11, 0xD0D0D0, line);
  const double scale = kPlotWidth / kSecondsAcross;
  for (int lane = 0; lane < 4; ++lane) {
    const int y = top + lane * kLane;
    SetColour(cr, 0x182028);
    cairo_rectangle(cr, kLabelWidth, y, roll.seconds * scale, kLane - 2);
    cairo_fill(cr);
    Text(cr, kLabelWidth - 52, y + 24, 10, kChannelColours[lane], kLaneNames[lane]);
  }
  for (int s = 10; s < roll.seconds; s += 10) {
    SetColour(cr, s == 60 ? 0xC09040 : 0x304050);
    cairo_rectangle(cr, kLabelWidth + s * scale, top, 1, 4 * kLane - 2);
    cairo_fill(cr);
  }
  for (const RollNote& note : roll.notes) {
    const int laneBottom = top + note.channel * kLane + kLane - 3;
    SetColour(cr, kChannelColours[note.channel]);
    if (note.channel == 3) {  // drums: one mark a hit, a row for each instrument
      // Instrument numbers wrap at 12, so the marks rise at most 35 pixels and stay inside the
      // lane.
      cairo_rectangle(cr, kLabelWidth + note.start * scale, laneBottom - (note.instrument % 12) * 3 - 2, 1.5, 3);
    } else {
      // Half a pixel is left free so that repeated notes stay apart, and a very short note still
      // gets one pixel.
      const double width = std::max(1.0, (note.end - note.start) * scale - 0.5);
      cairo_rectangle(cr, kLabelWidth + note.start * scale, laneBottom - note.note - 1, width, 2);
    }
    cairo_fill(cr);
  }
}

Picture DrawMusicCheck() {
  CairoCanvas canvas(kWidth, kTop + 9 * kTuneHeight);
  cairo_t* cr = canvas.cr;
  SetColour(cr, 0x0C1014);
  cairo_paint(cr);
  Text(cr, 8, 20, 14, 0xFFFFFF, "Tunes of dravlen2: one row a semitone, a line every 10 s (gold: one minute)");
  for (int track = 0; track < 9; ++track) {
    char name[16];
    std::snprintf(name, sizeof name, "music%d.mod", track);
    std::vector<uint8_t> bytes(EntrySize(name));
    // An entry of size 0 or one that fails to load becomes empty data, so its strip still appears,
    // without notes.
    if (bytes.empty() || !LoadEntry(name, bytes.data(), bytes.size())) bytes.clear();
    DrawTune(cr, kTop + track * kTuneHeight, name, ReadRoll(bytes));
  }
  return canvas.ToPicture();
}
}  // namespace

void AddMusicCheck(ContentRegistry* registry) { AddPreview(registry, "music-check", DrawMusicCheck); }
