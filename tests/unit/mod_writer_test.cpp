/*
 * Checks the writer of four-channel MOD files against a tiny song whose bytes can be worked out by
 * hand. One test compares header, pattern cells and sample data at fixed offsets, another the note
 * periods, and a third breaks the song in one way at a time and expects a refusal with a message.
 * The last test hands the encoded song to libmikmod, so that the result is also judged by an
 * independent reader.
 */
#include <gtest/gtest.h>
#include <mikmod.h>

#include <cstring>
#include <string>
#include <vector>

#include "mod_writer.h"
#include "mikmod_silent.h"
#include "temp_folder.h"

namespace {
// One looped instrument as number 1, a one-shot as number 17, one pattern
// played twice.
ModSong TinySong() {
  ModSong song;
  song.title = "tiny";
  // Seventeen instruments, because number 17 no longer fits in the low four bits of a cell and so
  // exercises the split instrument number.
  song.instruments.resize(17);
  ModInstrument& tone = song.instruments[0];
  tone.name = "tone";
  // Seven samples, an odd count on purpose: sizes are stored in words of two bytes, so the writer
  // has to add a pad byte. The loop of 6 from 2 ends at 8 and takes that byte in.
  tone.samples = {0, 10, 20, -30, 40, 50, 60};
  tone.loopStart = 2;
  tone.loopLength = 6;
  tone.volume = 48;
  tone.finetune = -3;
  song.instruments[16].name = "hit";
  song.instruments[16].samples = {0, 0, 100, -100};
  ModPattern pattern;
  // The fields are channel, row, note, instrument, effect and effect value. Note 12 is the first
  // of the second octave.
  pattern.notes.push_back({1, 2, 12, 1, kModSetVolume, 0x20});
  pattern.notes.push_back({3, 0, kModNoNote, 0, kModSetSpeed, 0x7D});
  pattern.notes.push_back({0, 63, 35, 17, 0, 0});
  song.patterns.push_back(pattern);
  song.order = {0, 0};
  song.restart = 1;
  return song;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t at, size_t count) {
  return std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + count);
}

TEST(ModWriter, LaysOutHeaderPatternsAndSamples) {
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_EQ(EncodeMod(TinySong(), &bytes, &error), 1) << error;
  // Header, one pattern of 64 rows with 4 channels of 4 bytes, then 8 and 4 bytes of samples. The
  // pattern is stored once although the order plays it twice. ASSERT, since the slices below do
  // not check their range.
  ASSERT_EQ(bytes.size(), 1084u + 1024u + 8u + 4u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), std::string("tiny\0", 5));
  EXPECT_EQ(bytes[19], 0);
  // Instrument 1: name, 4 words (7 samples and a pad byte), finetune -3,
  // volume 48, loop from word 1 for 3 words.
  EXPECT_EQ(std::string(bytes.begin() + 20, bytes.begin() + 24), "tone");
  // The entry starts at 20 and its numbers follow the 22 bytes of the name. The finetune is a
  // signed four-bit value, so -3 is stored as 16 - 3 = 0x0D.
  EXPECT_EQ(Slice(bytes, 42, 8), (std::vector<uint8_t>{0, 4, 0x0D, 48, 0, 1, 0, 3}));
  // Instrument 17 plays once: volume 64 by default, a loop of one word (none).
  EXPECT_EQ(Slice(bytes, 20 + 16 * 30 + 22, 8), (std::vector<uint8_t>{0, 2, 0, 64, 0, 0, 0, 1}));
  // Instrument 18, beyond the song's, is empty and silent.
  EXPECT_EQ(Slice(bytes, 20 + 17 * 30, 30), std::vector<uint8_t>(Slice(bytes, 20 + 30 * 30, 30)));
  EXPECT_EQ(Slice(bytes, 20 + 17 * 30 + 22, 8), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(bytes[950], 2);  // song length
  EXPECT_EQ(bytes[951], 1);  // restart
  EXPECT_EQ(Slice(bytes, 952, 3), (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");
  // A cell packs the high half of the instrument and the period into two bytes, then the low half
  // of the instrument and the effect into the third. Instrument 17 is 0x11 and period 113 is
  // 0x071, which gives 10 71 10.
  auto cell = [&](int row, int channel) { return Slice(bytes, 1084 + row * 16 + channel * 4, 4); };
  EXPECT_EQ(cell(2, 1), (std::vector<uint8_t>{0x01, 0xAC, 0x1C, 0x20}));   // C-2 (428), instrument 1, C20
  EXPECT_EQ(cell(0, 3), (std::vector<uint8_t>{0x00, 0x00, 0x0F, 0x7D}));   // no note, F7D
  EXPECT_EQ(cell(63, 0), (std::vector<uint8_t>{0x10, 0x71, 0x10, 0x00}));  // B-3 (113), instrument 17
  EXPECT_EQ(cell(2, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
  // The samples follow the pattern at 1084 + 1024 = 2108, as signed bytes: -30 is 0xE2 and -100 is
  // 0x9C. The 0 after 60 is the pad byte.
  EXPECT_EQ(Slice(bytes, 2108, 12), (std::vector<uint8_t>{0, 10, 20, 0xE2, 40, 50, 60, 0, 0, 0, 100, 0x9C}));
}

TEST(ModWriter, PeriodsFollowTheAmigaTable) {
  // Notes outside 0 to 35 have no period and give 0, the value that an empty cell holds.
  const int cases[][2] = {{0, 856}, {1, 808}, {9, 508}, {11, 453}, {12, 428}, {21, 254},
                          {24, 214}, {33, 127}, {35, 113}, {-1, 0}, {36, 0}};
  for (const auto& c : cases) EXPECT_EQ(ModPeriod(c[0]), c[1]) << "note " << c[0];
  for (int note = 0; note + 12 < kModNotes; ++note) {
    // The tolerance of 1 is needed because the periods are whole numbers: 453 for note 11 is odd
    // and cannot be exactly twice another one.
    EXPECT_NEAR(ModPeriod(note), 2 * ModPeriod(note + 12), 1) << "an octave halves the period, note " << note;
  }
}

TEST(ModWriter, RefusesSongsThatBreakTheFormat) {
  struct Case {
    const char* what;
    void (*spoil)(ModSong*);
  };
  // Many cases go just one step past a limit: 21 characters of title, volume 65, finetune 8, note
  // 36, row 64. The long sample has 131071 bytes, which need 65536 words with the pad byte, one
  // more than a 16-bit length can hold.
  const Case cases[] = {
      {"title", [](ModSong* s) { s->title = "a title of twenty-one"; }},
      {"32 instruments", [](ModSong* s) { s->instruments.resize(32); }},
      {"no order", [](ModSong* s) { s->order.clear(); }},
      {"129 orders", [](ModSong* s) { s->order.assign(129, 0); }},
      {"missing pattern", [](ModSong* s) { s->order.push_back(1); }},
      {"unplayed pattern", [](ModSong* s) { s->patterns.push_back(ModPattern{}); }},
      {"restart", [](ModSong* s) { s->restart = 2; }},
      {"odd loop", [](ModSong* s) { s->instruments[0].loopStart = 1; }},
      {"loop past the end", [](ModSong* s) { s->instruments[0].loopLength = 8; }},
      {"volume", [](ModSong* s) { s->instruments[0].volume = 65; }},
      {"finetune", [](ModSong* s) { s->instruments[0].finetune = 8; }},
      {"long name", [](ModSong* s) { s->instruments[0].name = std::string(23, 'x'); }},
      {"long sample", [](ModSong* s) { s->instruments[0].samples.assign(131071, 0); }},
      {"note", [](ModSong* s) { s->patterns[0].notes[0].note = 36; }},
      {"instrument", [](ModSong* s) { s->patterns[0].notes[0].instrument = 18; }},
      {"channel", [](ModSong* s) { s->patterns[0].notes[0].channel = 4; }},
      {"row", [](ModSong* s) { s->patterns[0].notes[0].row = 64; }},
      {"effect", [](ModSong* s) { s->patterns[0].notes[0].effect = 16; }},
      {"two in a cell", [](ModSong* s) { s->patterns[0].notes.push_back({1, 2, 13, 1, 0, 0}); }},
  };
  for (const Case& c : cases) {
    // A fresh valid song for each case, so that the one change made to it is the sole reason for
    // the refusal.
    ModSong song = TinySong();
    c.spoil(&song);
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_EQ(EncodeMod(song, &bytes, &error), 0) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(ModWriter, LibMikModLoadsTheModule) {
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_EQ(EncodeMod(TinySong(), &bytes, &error), 1) << error;
  TempFolder folder;
  // Built from iterators, the string keeps the zero bytes. A conversion from a C string would stop
  // at the first one.
  folder.Write("tiny.mod", std::string(bytes.begin(), bytes.end()));
  // Has to come before MikMod_Init, which picks its driver from those registered by then.
  UseSilentMikMod();
  ASSERT_EQ(MikMod_Init(""), 0) << MikMod_strerror(MikMod_errno);
  MODULE* module = Player_Load(folder.File("tiny.mod").c_str(), 4, 0);
  ASSERT_NE(module, nullptr) << MikMod_strerror(MikMod_errno);
  EXPECT_STREQ(module->songname, "tiny");
  EXPECT_EQ(module->numchn, 4);
  EXPECT_EQ(module->numpos, 2);
  EXPECT_EQ(module->numpat, 1);
  EXPECT_EQ(module->samples[0].length, 8u);
  EXPECT_EQ(module->samples[0].loopstart, 2u);
  // The reader counts in bytes again: loop start 2 plus length 6 is 8, the padded length.
  EXPECT_EQ(module->samples[0].loopend, 8u);
  EXPECT_TRUE(module->samples[0].flags & SF_LOOP);
  EXPECT_EQ(module->samples[0].volume, 48);
  EXPECT_FALSE(module->samples[16].flags & SF_LOOP);
  EXPECT_EQ(module->samples[16].length, 4u);
  // The module has to be freed before MikMod_Exit shuts the library down.
  Player_Free(module);
  MikMod_Exit();
}
}  // namespace
