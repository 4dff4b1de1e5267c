/*
 * Checks nine generated music modules by their bytes and through libmikmod. The suite's set-up
 * makes each tune once from the content registry and keeps it in a static array that the tests
 * read. A walk over the pattern data works out how long a tune runs before it repeats; that time
 * is held against the player's own clock, then against the length allowed for each track. The
 * other tests compare tempos and make the tunes again to see that the bytes repeat.
 */
#include <gtest/gtest.h>
#include <mikmod.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "art/modules.h"
#include "registry.h"
#include "mikmod_silent.h"
#include "temp_folder.h"

namespace {
class MusicContent : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ContentRegistry registry;
    RegisterMusic(&registry);
    for (int track = 0; track < 9; ++track) {
      for (const ContentEntry& entry : registry.entries) {
        if (entry.archive == "dravlen2" && entry.name == "music" + std::to_string(track) + ".mod")
          tunes_[track] = entry.make();
      }
    }
  }
  static std::vector<uint8_t> tunes_[9];
};
std::vector<uint8_t> MusicContent::tunes_[9];

// Plays the order list from the module's bytes as the player does (speed and
// tempo changes, breaks, jumps) and counts the time until it would start again.
double SecondsBeforeLoop(const std::vector<uint8_t>& mod) {
  // Needs a whole module, since the bytes are indexed without a size check. Byte 950 counts the
  // positions, the order table starts at 952 and the patterns at 1084, each 64 rows of 16 bytes.
  const int positions = mod[950];
  int speed = 6, tempo = 125, position = 0, row = 0;
  double seconds = 0;
  while (position < positions) {
    const int pattern = mod[952 + position];
    int breakTo = -1, jumpTo = -1;
    for (int channel = 0; channel < 4; ++channel) {
      const uint8_t* cell = &mod[1084 + pattern * 1024 + row * 16 + channel * 4];
      const int effect = cell[2] & 15, parameter = cell[3];
      if (effect == 0xF && parameter) (parameter < 32 ? speed : tempo) = parameter;
      // The two hex digits are read as decimal ones: 0x32 breaks to row 32, not 50.
      if (effect == 0xD) breakTo = (parameter >> 4) * 10 + (parameter & 15);
      if (effect == 0xB) jumpTo = parameter;
      if (effect == 0xE && ((parameter >> 4) == 0x6 || (parameter >> 4) == 0xE))
        ADD_FAILURE() << "pattern loops and delays are not counted here";
    }
    // Added after the four channels are read, so a new speed or tempo counts from its own row. At
    // 6 and 125 a row lasts 0.12 seconds.
    seconds += speed * 2.5 / tempo;
    if (jumpTo >= 0 && jumpTo <= position) break;  // back to where it was: the loop
    if (jumpTo >= 0 || breakTo >= 0) {
      // A jump wins over the step to the next position, while a break on the same row still picks
      // the row; a jump alone starts at row 0.
      position = jumpTo >= 0 ? jumpTo : position + 1;
      row = std::max(breakTo, 0);
    } else if (++row == 64) {
      row = 0;
      ++position;
    }
  }
  return seconds;
}

int FirstTempo(const std::vector<uint8_t>& mod) {
  // Searches pattern 0, whichever pattern the order plays first; 125 is the answer when no tempo
  // is set there.
  for (size_t cell = 1084; cell + 4 <= 1084 + 1024; cell += 4) {
    if ((mod[cell + 2] & 15) == 0xF && mod[cell + 3] >= 32) return mod[cell + 3];
  }
  return 125;
}

TEST_F(MusicContent, EveryTuneLoadsAndPlaysAsLongAsItsOrderSays) {
  TempFolder folder;
  UseSilentMikMod();
  ASSERT_EQ(MikMod_Init(""), 0) << MikMod_strerror(MikMod_errno);
  for (int track = 0; track < 9; ++track) {
    SCOPED_TRACE("music" + std::to_string(track));
    ASSERT_GT(tunes_[track].size(), 1084u);
    folder.Write("temp.mod", std::string(tunes_[track].begin(), tunes_[track].end()));
    MODULE* module = Player_Load(folder.File("temp.mod").c_str(), 4, 0);
    ASSERT_NE(module, nullptr) << MikMod_strerror(MikMod_errno);
    EXPECT_EQ(module->numchn, 4);
    // The player's own clock, up to where it would wrap, agrees with the count.
    module->wrap = 0;
    Player_Start(module);
    for (int updates = 0; Player_Active() && updates < 100000; ++updates) MikMod_Update();
    EXPECT_FALSE(Player_Active());
    EXPECT_NEAR(module->sngtime / 1024.0, SecondsBeforeLoop(tunes_[track]), 0.1);
    Player_Stop();
    Player_Free(module);
  }
  MikMod_Exit();
}

TEST_F(MusicContent, BattleTunesRunAMinuteAndFanfaresAreShort) {
  struct Case {
    int track;
    double least, most;
  };
  const Case cases[] = {{0, 45, 180}, {1, 60, 180}, {2, 60, 180}, {3, 60, 180}, {4, 60, 180},
                        {5, 60, 180}, {6, 60, 180}, {7, 6, 30},   {8, 6, 30}};
  for (const Case& c : cases) {
    double seconds = SecondsBeforeLoop(tunes_[c.track]);
    EXPECT_GE(seconds, c.least) << "music" << c.track;
    EXPECT_LE(seconds, c.most) << "music" << c.track;
  }
}

TEST_F(MusicContent, BattleTunesEachHaveTheirOwnTempo) {
  std::set<int> tempos;
  for (int track = 1; track <= 6; ++track) tempos.insert(FirstTempo(tunes_[track]));
  EXPECT_EQ(tempos.size(), 6u);
}

TEST_F(MusicContent, TheSameSourceMakesTheSameBytes) {
  ContentRegistry registry;
  RegisterMusic(&registry);
  // The entries must also stand in track order, because the loop uses one number for both.
  ASSERT_EQ(registry.entries.size(), 9u);
  for (int track = 0; track < 9; ++track) EXPECT_EQ(registry.entries[track].make(), tunes_[track]) << track;
}
}  // namespace
