/*
 * Checks how an eleven-field settings record survives damage, short files and a round trip through
 * settings.dat. The file tests start a headless platform on their own temporary folder, put raw
 * bytes there, call LoadSettings and compare the global GameSettings with a vector of eleven
 * integers. The repair tests need no platform, since they hand RepairSettings a local record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/platform.h"
#include "temp_folder.h"

namespace {
// Copies the integers in the host's byte order, four bytes each, so eleven values give the 44
// bytes of a full record.
std::string Bytes(const std::vector<int32_t>& values) {
  std::string bytes(values.size() * 4, '\0');
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// In the record's field order, which the Field enum below repeats. The repair test also relies on
// each of these values passing through RepairSettings unchanged.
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
  // Reads the global record as plain integers, so one comparison covers all eleven fields, the
  // reserved ones included.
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

// Three integers are 12 bytes, so fields 0 to 2 come from the file and fields 3 to 10 must hold
// their defaults.
TEST_F(SettingsFile, AShortFileReplacesOnlyItsLeadingFields) {
  home.Write("settings.dat", Bytes({2, 1, 7}));
  LoadSettings();
  std::vector<int32_t> expected = kDefaults;
  expected[0] = 2;
  expected[1] = 1;
  expected[2] = 7;
  EXPECT_EQ(Fields(), expected);
}

// Thirteen integers make 52 bytes; 77 and 88 lie past the record. The first eleven are already in
// range, so the repair on loading does not disturb the comparison.
TEST_F(SettingsFile, OnlyTheFirst44BytesOfALongerFileCount) {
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
  // Puts other values in the global first, so that the match below can only come from reading the
  // file.
  SetDefaultSettings();
  LoadSettings();
  EXPECT_EQ(Fields(), saved);
}

// Each row damages one field of the defaults; the repair brings it back as
// the game's screens can show and step it and leaves every other field be.
TEST(SettingsRepair, EveryFieldComesBackIntoRangeAtBothEnds) {
  // Each value doubles as an index into the eleven integers, so the order must match the record's
  // layout.
  enum Field { Ai, Sound, Reserved1, Detail, Follow, Range, Reserved2, Opponent, Team, Wind, Money };
  struct Case {
    Field field;
    int32_t stored, repaired;
  };
  // Most fields clamp to the nearest end, but a bad Sound falls back to 60, and Detail also rounds
  // down to a multiple of 5: 69 becomes 65, while 4 rises to the minimum 5. The reserved fields
  // keep even the extreme values.
  const Case cases[] = {
      {Ai, 0, 0},           {Ai, 2, 2},           {Ai, -1, 0},          {Ai, 3, 2},
      {Ai, INT32_MIN, 0},   {Ai, INT32_MAX, 2},   {Sound, 0, 0},        {Sound, 2, 2},
      {Sound, 60, 60},      {Sound, -1, 60},      {Sound, 3, 60},       {Sound, INT32_MIN, 60},
      {Sound, INT32_MAX, 60},                     {Reserved1, INT32_MIN, INT32_MIN},
      {Reserved1, INT32_MAX, INT32_MAX},          {Detail, 5, 5},       {Detail, 70, 70},
      {Detail, 4, 5},       {Detail, 71, 70},     {Detail, 69, 65},     {Detail, 11, 10},
      {Detail, INT32_MIN, 5},                     {Detail, INT32_MAX, 70},
      {Follow, 0, 0},       {Follow, 1, 1},       {Follow, -1, 0},      {Follow, 2, 1},
      {Follow, INT32_MIN, 0},                     {Follow, INT32_MAX, 1},
      {Range, 0, 0},        {Range, 2, 2},        {Range, -1, 0},       {Range, 3, 2},
      {Range, INT32_MIN, 0},                      {Range, INT32_MAX, 2},
      {Reserved2, INT32_MIN, INT32_MIN},          {Reserved2, INT32_MAX, INT32_MAX},
      {Opponent, 0, 0},     {Opponent, 1, 1},     {Opponent, -3, 0},    {Opponent, 7, 1},
      {Opponent, INT32_MIN, 0},                   {Opponent, INT32_MAX, 1},
      {Team, 0, 0},         {Team, 4, 4},         {Team, -1, 0},        {Team, 5, 4},
      {Team, INT32_MIN, 0}, {Team, INT32_MAX, 4}, {Wind, 0, 0},         {Wind, 1, 1},
      {Wind, -3, 0},        {Wind, 7, 1},         {Wind, INT32_MIN, 0}, {Wind, INT32_MAX, 1},
      {Money, 0, 0},        {Money, 4, 4},        {Money, -1, 0},       {Money, 5, 4},
      {Money, 1000, 4},     {Money, INT32_MIN, 0},
  };
  for (const Case& c : cases) {
    int32_t fields[11];
    std::memcpy(fields, kDefaults.data(), sizeof fields);
    fields[c.field] = c.stored;
    GameSettingsRecord record;
    std::memcpy(&record, fields, sizeof record);
    RepairSettings(&record);
    std::vector<int32_t> want = kDefaults;
    // Only this field may differ from the defaults, so a repair that touches a neighbour fails
    // too.
    want[c.field] = c.repaired;
    std::vector<int32_t> got(11);
    std::memcpy(got.data(), &record, sizeof record);
    EXPECT_EQ(got, want) << "field " << c.field << " stored as " << c.stored;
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

// Indexes 0 to 4 have an amount; one step outside at either end gives -1.
TEST(SettingsMoney, AmountsByIndex) {
  const int32_t expected[] = {100, 1000, 5000, 15000, 100000};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(MoneyForIndex(i), expected[i]);
  EXPECT_EQ(MoneyForIndex(5), -1);
  EXPECT_EQ(MoneyForIndex(-1), -1);
}
}  // namespace
