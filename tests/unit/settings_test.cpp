/*
 * Checks how the settings record is loaded, saved and repaired. The fixture starts the platform
 * without a window and with a temporary home folder, so settings.dat is written there and the
 * tests can prepare or read its raw bytes. The record is eleven 32-bit integers, 44 bytes, stored
 * in memory order. Loading starts from the defaults, lays the file's bytes over them and brings
 * damaged values back into range.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/settings.h"
#include "platform/platform.h"
#include "temp_folder.h"

namespace {
std::string Bytes(const std::vector<int32_t>& values) {
  std::string bytes(values.size() * 4, '\0');
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// In record order. The later tests show aiLevel at index 0, viewRange at 5, teamSizeIndex at 8 and
// moneyIndex at 10.
const std::vector<int32_t> kDefaults = {0, 60, 30, 70, 0, 2, 1, 1, 2, 0, 2};

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformOptions options;
    options.headless = true;
    options.homeDir = home.path;
    ASSERT_EQ(PlatformInit(options), 0);
  }
  void TearDown() override { PlatformShutdown(); }
  // Copies the global record as plain integers, so a comparison covers all eleven fields and their
  // order. A field added to the record needs both numbers here changed.
  std::vector<int32_t> Fields() const {
    std::vector<int32_t> fields(11);
    std::memcpy(fields.data(), &GameSettings, 44);
    return fields;
  }
  TempFolder home;
};

TEST_F(SettingsFile, FirstRunUsesDefaultsAndLeavesAnEmptyFile) {
  LoadSettings();
  EXPECT_EQ(Fields(), kDefaults);
  ASSERT_TRUE(home.Exists("settings.dat"));
  EXPECT_EQ(home.Read("settings.dat").size(), 0u);
}

TEST_F(SettingsFile, AShortFileReplacesOnlyItsLeadingFields) {
  // Twelve bytes cover three fields; the other eight must keep their defaults.
  home.Write("settings.dat", Bytes({2, 1, 7}));
  LoadSettings();
  std::vector<int32_t> expected = kDefaults;
  expected[0] = 2;
  expected[1] = 1;
  expected[2] = 7;
  EXPECT_EQ(Fields(), expected);
}

TEST_F(SettingsFile, OnlyTheFirst44BytesOfALongerFileCount) {
  // Thirteen values make 52 bytes, so 77 and 88 are ignored. The eleven that count are in range
  // and pass the repair unchanged.
  std::vector<int32_t> values = {1, 0, 5, 40, 1, 1, 9, 0, 4, 1, 3, 77, 88};
  home.Write("settings.dat", Bytes(values));
  LoadSettings();
  EXPECT_EQ(Fields(), std::vector<int32_t>(values.begin(), values.begin() + 11));
}

TEST_F(SettingsFile, SaveThenLoadGivesTheSameRecord) {
  LoadSettings();
  GameSettings.aiLevel = 1;
  GameSettings.detail = 45;
  GameSettings.moneyIndex = 4;
  GameSettings.soundMode = 0;
  std::vector<int32_t> saved = Fields();
  SaveSettings();
  EXPECT_EQ(home.Read("settings.dat"), Bytes(saved));
  EXPECT_FALSE(home.Exists("settings.dat.new"));
  // Puts other values into the record first, so the match below can only come from the file.
  SetDefaultSettings();
  LoadSettings();
  EXPECT_EQ(Fields(), saved);
}

TEST(SettingsRepair, DamagedValuesComeBackIntoRange) {
  struct Case {
    int32_t aiLevel, teamSizeIndex, moneyIndex, viewRange;
    int32_t wantAi, wantTeam, wantMoney, wantRange;
  };
  // Values are clamped to the nearest end: 0 to 2 for aiLevel and viewRange, 0 to 4 for the two
  // indexes. A money index of 1000 becomes 4, and -1 becomes 0.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 0},        {2, 4, 4, 2, 2, 4, 4, 2},
      {3, 5, 5, 3, 2, 4, 4, 2},        {-1, -1, -1, -1, 0, 0, 0, 0},
      {INT32_MAX, INT32_MIN, 1000, INT32_MAX, 2, 0, 4, 2},
  };
  for (const Case& c : cases) {
    GameSettingsRecord record = {};
    record.aiLevel = c.aiLevel;
    record.teamSizeIndex = c.teamSizeIndex;
    record.moneyIndex = c.moneyIndex;
    record.viewRange = c.viewRange;
    record.soundMode = 60;
    RepairSettings(&record);
    EXPECT_EQ(record.aiLevel, c.wantAi);
    EXPECT_EQ(record.teamSizeIndex, c.wantTeam);
    EXPECT_EQ(record.moneyIndex, c.wantMoney);
    EXPECT_EQ(record.viewRange, c.wantRange);
    EXPECT_EQ(record.soundMode, 60);  // every odd mode already plays as 2
  }
  struct Toggle {
    int32_t stored, repaired;
  };
  // Switches are clamped to 0 or 1 as well: 7 turns into 1, but -3 into 0, not into 1 as a test
  // for nonzero would give.
  for (const Toggle& t : {Toggle{0, 0}, Toggle{1, 1}, Toggle{7, 1}, Toggle{-3, 0}}) {
    GameSettingsRecord record = {};
    record.opponent = record.windOn = t.stored;
    RepairSettings(&record);
    EXPECT_EQ(record.opponent, t.repaired) << t.stored;
    EXPECT_EQ(record.windOn, t.repaired) << t.stored;
  }
}

TEST_F(SettingsFile, ADamagedFileIsRepairedWhenLoaded) {
  home.Write("settings.dat", Bytes({9, 2, 30, 70, 0, 50, 1, 1, 12, 0, -3}));
  LoadSettings();
  EXPECT_EQ(GameSettings.aiLevel, 2);
  EXPECT_EQ(GameSettings.viewRange, 2);
  EXPECT_EQ(GameSettings.teamSizeIndex, 4);
  EXPECT_EQ(GameSettings.moneyIndex, 0);
}

TEST(SettingsMoney, AmountsByIndex) {
  const int32_t expected[] = {100, 1000, 5000, 15000, 100000};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(MoneyForIndex(i), expected[i]);
  // An index outside 0 to 4 gives -1 rather than an amount.
  EXPECT_EQ(MoneyForIndex(5), -1);
  EXPECT_EQ(MoneyForIndex(-1), -1);
}
}  // namespace
