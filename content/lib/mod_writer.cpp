/*
 * Checks a song against the limits of the module format and lays it out as bytes. EncodeMod runs
 * CheckSong first, and the Put functions then cast and index without tests, relying on the ranges
 * checked there. The bytes go out strictly in file order: title, instrument headers, order list,
 * tag, patterns and sample data. A new field in the song needs its check as well as its place in
 * that order.
 */
#include "mod_writer.h"

namespace {
// The Amiga's periods for C-1 … B-3 at finetune 0.
constexpr int kPeriods[kModNotes] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// The header holds the length as a 16-bit count of two-byte words.
constexpr size_t kMaxSampleBytes = 65535 * 2;

// Fills exactly width bytes, with NULs after a short text; a text of full width gets no NUL at its
// end.
void PutText(std::vector<uint8_t>* out, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) out->push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// High byte first, and anything above 16 bits is dropped, so callers must pass at most 65535.
void PutWord(std::vector<uint8_t>* out, size_t value) {
  out->push_back(static_cast<uint8_t>(value >> 8));
  out->push_back(static_cast<uint8_t>(value));
}

// Rounds up to an even count: 5 samples take 6 bytes, 6 stay 6.
size_t StoredBytes(const ModInstrument& instrument) { return (instrument.samples.size() + 1) & ~size_t{1}; }

int Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return 0;
}

int CheckInstrument(const ModInstrument& instrument, int number, std::string* error) {
  std::string which = "instrument " + std::to_string(number) + ": ";
  if (instrument.name.size() > 22) return Fail(error, which + "name longer than 22 characters");
  if (StoredBytes(instrument) > kMaxSampleBytes) return Fail(error, which + "more than 131070 samples");
  if (instrument.volume < 0 || instrument.volume > 64) return Fail(error, which + "volume outside 0 … 64");
  if (instrument.finetune < -8 || instrument.finetune > 7) return Fail(error, which + "finetune outside -8 … 7");
  if (instrument.loopStart < 0 || instrument.loopLength < 0 || instrument.loopStart % 2 || instrument.loopLength % 2)
    return Fail(error, which + "loop start and length must be even and not negative");
  // Measured against the padded length, so a loop may take in the 0 appended to an odd sample.
  if (instrument.loopLength > 0 &&
      static_cast<size_t>(instrument.loopStart + instrument.loopLength) > StoredBytes(instrument))
    return Fail(error, which + "loop runs past the end of the sample");
  return 1;
}

int CheckNote(const ModNote& note, size_t pattern, size_t instruments, std::string* error) {
  std::string where = "pattern " + std::to_string(pattern) + ", note at channel " + std::to_string(note.channel) +
                      " row " + std::to_string(note.row) + ": ";
  if (note.channel < 0 || note.channel >= kModChannels || note.row < 0 || note.row >= kModRows)
    return Fail(error, where + "outside the pattern");
  if (note.note != kModNoNote && ModPeriod(note.note) == 0) return Fail(error, where + "no such semitone");
  // Instruments count from 1, so a number equal to the list size names the last one, and 0 passes
  // as no change.
  if (note.instrument < 0 || static_cast<size_t>(note.instrument) > instruments)
    return Fail(error, where + "no such instrument");
  if (note.effect < 0 || note.effect > 15 || note.parameter < 0 || note.parameter > 255)
    return Fail(error, where + "effect or parameter out of range");
  return 1;
}

int CheckSong(const ModSong& song, std::string* error) {
  if (song.title.size() > 20) return Fail(error, "title longer than 20 characters");
  if (song.instruments.size() > kModInstruments) return Fail(error, "more than 31 instruments");
  if (song.order.empty() || song.order.size() > kModOrders) return Fail(error, "order list needs 1 … 128 entries");
  if (song.restart < 0 || static_cast<size_t>(song.restart) >= song.order.size())
    return Fail(error, "restart position outside the order list");
  for (size_t i = 0; i < song.instruments.size(); ++i) {
    if (!CheckInstrument(song.instruments[i], static_cast<int>(i) + 1, error)) return 0;
  }
  // The file stores no count of patterns, and a reader usually takes it from the highest number in
  // the order list. An unplayed last pattern would then be read as sample data, so unplayed
  // patterns are refused.
  std::vector<bool> played(song.patterns.size(), false);
  for (int pattern : song.order) {
    if (pattern < 0 || static_cast<size_t>(pattern) >= song.patterns.size())
      return Fail(error, "order list names pattern " + std::to_string(pattern) + ", which does not exist");
    played[pattern] = true;
  }
  for (size_t p = 0; p < song.patterns.size(); ++p) {
    if (!played[p]) return Fail(error, "pattern " + std::to_string(p) + " is never played");
    bool taken[kModRows][kModChannels] = {};
    for (const ModNote& note : song.patterns[p].notes) {
      // Must come before the lookup below, since it proves that row and channel lie inside the
      // table.
      if (!CheckNote(note, p, song.instruments.size(), error)) return 0;
      if (taken[note.row][note.channel])
        return Fail(error, "pattern " + std::to_string(p) + ": two notes at channel " + std::to_string(note.channel) +
                               " row " + std::to_string(note.row));
      taken[note.row][note.channel] = true;
    }
  }
  return 1;
}

void PutInstrumentHeader(std::vector<uint8_t>* out, const ModInstrument& instrument) {
  PutText(out, instrument.name, 22);
  PutWord(out, StoredBytes(instrument) / 2);
  // The low four bits hold the finetune in two's complement: -1 is stored as 15 and -8 as 8.
  out->push_back(static_cast<uint8_t>(instrument.finetune & 0x0F));
  out->push_back(static_cast<uint8_t>(instrument.volume));
  // A loop of 2 samples is one word, the same value that marks no loop, so only longer ones are
  // written as loops.
  bool looped = instrument.loopLength > 2;
  PutWord(out, looped ? instrument.loopStart / 2 : 0);
  PutWord(out, looped ? instrument.loopLength / 2 : 1);  // one word: no loop
}

void PutPattern(std::vector<uint8_t>* out, const ModPattern& pattern) {
  // Cells left at zero carry no note, instrument or effect.
  uint8_t cells[kModRows][kModChannels][4] = {};
  for (const ModNote& note : pattern.notes) {
    int period = note.note == kModNoNote ? 0 : ModPeriod(note.note);
    uint8_t* cell = cells[note.row][note.channel];
    // The instrument number is split over two bytes. Instrument 18 (0x12) playing period 428
    // (0x1AC) with effect 0xC and parameter 32 gives 0x11, 0xAC, 0x2C, 0x20.
    cell[0] = static_cast<uint8_t>((note.instrument & 0xF0) | (period >> 8));
    cell[1] = static_cast<uint8_t>(period & 0xFF);
    cell[2] = static_cast<uint8_t>(((note.instrument & 0x0F) << 4) | note.effect);
    cell[3] = static_cast<uint8_t>(note.parameter);
  }
  const uint8_t* bytes = &cells[0][0][0];
  out->insert(out->end(), bytes, bytes + sizeof(cells));
}
}  // namespace

// No entry in the table is 0, so CheckNote can take 0 as the sign of a bad semitone.
int ModPeriod(int note) { return note >= 0 && note < kModNotes ? kPeriods[note] : 0; }

int EncodeMod(const ModSong& song, std::vector<uint8_t>* out, std::string* error) {
  // A rejected song leaves *out as it was; it is cleared only after this check.
  if (!CheckSong(song, error)) return 0;
  out->clear();
  PutText(out, song.title, 20);
  // Fills the unused headers up to 31: no name, no samples, volume 0 and no loop.
  ModInstrument empty;
  empty.volume = 0;
  for (int i = 0; i < kModInstruments; ++i) {
    PutInstrumentHeader(out, static_cast<size_t>(i) < song.instruments.size() ? song.instruments[i] : empty);
  }
  out->push_back(static_cast<uint8_t>(song.order.size()));
  out->push_back(static_cast<uint8_t>(song.restart));
  for (int i = 0; i < kModOrders; ++i) {
    // Each pattern must be played and there are at most 128 orders, so pattern numbers stay below
    // 128 and fit the byte.
    out->push_back(static_cast<uint8_t>(static_cast<size_t>(i) < song.order.size() ? song.order[i] : 0));
  }
  PutText(out, "M.K.", 4);
  for (const ModPattern& pattern : song.patterns) PutPattern(out, pattern);
  // The file holds no sample offsets; a reader adds up the header lengths. The padding byte must
  // therefore agree with StoredBytes, or every later sample would shift.
  for (const ModInstrument& instrument : song.instruments) {
    for (int8_t s : instrument.samples) out->push_back(static_cast<uint8_t>(s));
    if (instrument.samples.size() % 2) out->push_back(0);
  }
  return 1;
}
