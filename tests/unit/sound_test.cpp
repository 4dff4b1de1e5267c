// Effect slots, music tracks and sound modes on the real mixer: headless,
// through the silent output or the wav writer, with tiny sounds of our own.
#include <gtest/gtest.h>

#include <mikmod.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "shell/startup.h"
#include "sound/sound.h"
#include "sound_fixtures.h"
#include "temp_folder.h"

namespace {
using namespace sound_fixtures;

constexpr size_t kBuffer = 32768;  // samples the wav writer renders per update

Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }

class SoundTest : public ::testing::Test {
 protected:
  // A headless run whose archive slot 2 holds the test sounds; `record`
  // mixes into home/out.wav, `audioPath` into any other file.
  void Start(bool record = false, const std::string& audioPath = {}) {
    PlatformOptions options;
    options.headless = true;
    options.homeDir = home.path;
    options.audioPath = record ? home.File("out.wav") : audioPath;
    ASSERT_EQ(PlatformInit(options), 0);
    std::vector<ArchiveEntryData> entries = {
        {"click.wav", TinyWav(4000)}, {"select.wav", TinyWav(2000)}, {"bad.wav", Text("RIFF????WAVE")},
        {"music0.mod", TinyMod(16)},  {"music1.mod", TinyMod(8)},     {"music6.mod", Text("not a module")},
    };
    ASSERT_EQ(WriteArchive(home.File("s.idx").c_str(), home.File("s.dat").c_str(), entries), 1);
    ResetArchives();
    OpenArchive(home.File("s.idx").c_str(), home.File("s.dat").c_str(), 2);
    SetSoundMode(1);
    InitSound();
  }
  void TearDown() override {
    ShutdownSound();
    CloseArchive(2);
    PlatformShutdown();
    SetSoundMode(1);
  }
  // Frames of `millis` each: the clock moves on, then the mixer is fed.
  static void Frames(int count, uint32_t millis = 30) {
    for (int i = 0; i < count; ++i) {
      PlatformSleep(millis);
      UpdateSound();
    }
  }
  Recording Finish() {
    ShutdownSound();
    return ReadRecording(home.Read("out.wav"));
  }
  static int Row() { return Sound.music ? Sound.music->sngpos * 64 + Sound.music->patpos : -1; }
  static size_t SoundingIn(const Recording& recording, size_t buffer) {
    return SoundingSamples(recording.samples, buffer * kBuffer, (buffer + 1) * kBuffer);
  }
  TempFolder home;
};

TEST_F(SoundTest, ModeTable) {
  struct Case {
    int32_t mode;
    int32_t acts;
  };
  const Case cases[] = {{INT32_MIN, 2}, {-1, 2}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {60, 2}, {INT32_MAX, 2}};
  Start();
  for (const Case& c : cases) {
    InitSound();  // no track yet
    std::filesystem::remove(home.File("temp.mod"));
    md_musicvolume = 77;
    SetSoundMode(c.mode);
    EXPECT_EQ(activeSoundMode, c.acts) << c.mode;
    EXPECT_EQ(md_musicvolume, c.acts == 2 ? 77 : 0) << c.mode;
    // Only mode 2 takes a track, loads it and remembers it.
    PlayMusic(0);
    EXPECT_EQ(Sound.musicTrack, c.acts == 2 ? 0 : -1) << c.mode;
    EXPECT_EQ(Sound.music != nullptr, c.acts == 2) << c.mode;
    EXPECT_EQ(home.Exists("temp.mod"), c.acts == 2) << c.mode;
  }
}

TEST_F(SoundTest, TheMixerRunsAtElevenKilohertzEightBitMono) {
  Start(true);
  EXPECT_TRUE(Sound.mixerRunning);
  EXPECT_EQ(md_mixfreq, 11025);
  EXPECT_EQ(md_reverb, 0);
  EXPECT_EQ(md_pansep, 128);
  Frames(1);
  Recording recording = Finish();
  ASSERT_TRUE(recording.valid);
  EXPECT_EQ(recording.rate, 11025u);
  EXPECT_EQ(recording.channels, 1u);
  EXPECT_EQ(recording.bits, 8u);
}

TEST_F(SoundTest, TheSameTrackAgainIsNeitherReloadedNorRestarted) {
  Start();
  SetSoundMode(2);
  PlayMusic(0);
  MODULE* playing = Sound.music;
  ASSERT_NE(playing, nullptr);
  Frames(60);
  int row = Row();
  EXPECT_GT(row, 0);
  std::filesystem::remove(home.File("temp.mod"));
  PlayMusic(0);
  EXPECT_EQ(Sound.music, playing);
  EXPECT_FALSE(home.Exists("temp.mod"));
  EXPECT_EQ(Row(), row);
  EXPECT_TRUE(Player_Active());
  EXPECT_EQ(md_musicvolume, kMusicVolume);
  Frames(60);
  EXPECT_GT(Row(), row);
}

TEST_F(SoundTest, ATuneStartsAgainFromTheTopWhenItEnds) {
  Start();
  SetSoundMode(2);
  PlayMusic(0);  // one pattern: 64 rows, 7.7 s
  Frames(4, 3000);
  EXPECT_TRUE(Player_Active());
  EXPECT_EQ(Sound.music->sngpos, 0);
  EXPECT_GT(Row(), 20);  // well into its second time
  EXPECT_LT(Row(), 64);
}

TEST_F(SoundTest, ModeTwoToOneAndBackMakesTheTrackAudibleAgain) {
  Start(true);
  SetSoundMode(2);
  PlayMusic(0);
  MODULE* playing = Sound.music;
  Frames(1, 1);  // buffer 0: the tune
  SetSoundMode(1);
  EXPECT_EQ(md_musicvolume, 0);
  PlayMusic(1);  // not in mode 1: the tune stays, nothing is extracted
  EXPECT_EQ(Sound.musicTrack, 0);
  EXPECT_EQ(Sound.music, playing);
  EXPECT_EQ(home.Read("temp.mod").size(), TinyMod(16).size());
  Frames(1, 2972);  // buffer 1: silent
  SetSoundMode(2);
  EXPECT_EQ(md_musicvolume, 0);  // the mode alone starts nothing
  PlayMusic(0);
  EXPECT_EQ(md_musicvolume, kMusicVolume);
  EXPECT_EQ(Sound.music, playing);
  Frames(1, 2972);  // buffer 2: the tune again
  Recording recording = Finish();
  ASSERT_TRUE(recording.valid);
  ASSERT_EQ(recording.samples.size(), 3 * kBuffer);
  EXPECT_GT(SoundingIn(recording, 0), kBuffer / 2);
  EXPECT_LE(SoundingIn(recording, 1), 64u);  // silent after the mixer's short fade-out
  EXPECT_GT(SoundingIn(recording, 2), kBuffer / 2);
}

TEST_F(SoundTest, EffectsPlayFromFilledSlotsOnlyAndNotInModeZero) {
  Start(true);
  EXPECT_EQ(LoadSoundEffect("click.wav", 0), 1);
  EXPECT_EQ(LoadSoundEffect("click.wav", 19), 1);
  for (int32_t slot : {-1, 20, 25}) EXPECT_EQ(LoadSoundEffect("click.wav", slot), 0) << slot;
  ASSERT_NE(Sound.slots[0], nullptr);
  ASSERT_NE(Sound.slots[19], nullptr);

  PlaySoundEffect(17);  // empty
  PlaySoundEffect(25);  // no such slot
  PlaySoundEffect(-1);
  Frames(1, 1);  // buffer 0
  PlaySoundEffect(0);
  Frames(1, 2972);  // buffer 1
  SetSoundMode(0);
  PlaySoundEffect(0);
  SetSoundMode(1);
  Frames(1, 2972);  // buffer 2
  PlaySoundEffect(19);
  Frames(1, 2972);  // buffer 3
  Recording recording = Finish();
  ASSERT_EQ(recording.samples.size(), 4 * kBuffer);
  EXPECT_EQ(SoundingIn(recording, 0), 0u);
  EXPECT_GT(SoundingIn(recording, 1), 3000u);  // the 4000-sample click, once
  EXPECT_LT(SoundingIn(recording, 1), 4100u);
  EXPECT_EQ(SoundingIn(recording, 2), 0u);
  EXPECT_GT(SoundingIn(recording, 3), 3000u);
}

TEST_F(SoundTest, AMissingOrDamagedEffectLeavesItsSlotEmpty) {
  Start();
  ASSERT_EQ(LoadSoundEffect("click.wav", 3), 1);
  ASSERT_NE(Sound.slots[3], nullptr);
  EXPECT_EQ(LoadSoundEffect("nothing.wav", 3), 1);
  EXPECT_EQ(Sound.slots[3], nullptr);  // the old sample is gone too
  EXPECT_EQ(LoadSoundEffect("bad.wav", 4), 1);
  EXPECT_EQ(Sound.slots[4], nullptr);
  PlaySoundEffect(3);
  PlaySoundEffect(4);
}

TEST_F(SoundTest, AMissingOrUnloadableTrackLeavesSilenceUntilAnotherIsAsked) {
  Start(true);
  SetSoundMode(2);
  PlayMusic(0);
  Frames(1, 1);  // buffer 0: track 0
  PlayMusic(5);  // no such entry
  EXPECT_EQ(Sound.music, nullptr);
  EXPECT_EQ(Sound.musicTrack, 5);
  std::filesystem::remove(home.File("temp.mod"));
  PlayMusic(5);  // asked again: nothing
  EXPECT_FALSE(home.Exists("temp.mod"));
  Frames(1, 2972);  // buffer 1
  PlayMusic(6);  // not a module
  EXPECT_EQ(Sound.music, nullptr);
  EXPECT_EQ(Sound.musicTrack, 6);
  Frames(1, 2972);  // buffer 2
  PlayMusic(1);
  EXPECT_NE(Sound.music, nullptr);
  Frames(1, 2972);  // buffer 3
  Recording recording = Finish();
  ASSERT_EQ(recording.samples.size(), 4 * kBuffer);
  EXPECT_GT(SoundingIn(recording, 0), kBuffer / 2);
  EXPECT_EQ(SoundingIn(recording, 1), 0u);
  EXPECT_EQ(SoundingIn(recording, 2), 0u);
  EXPECT_GT(SoundingIn(recording, 3), kBuffer / 2);
}

TEST_F(SoundTest, ModeZeroLeavesTheMixerAloneAndItsTimeIsNotMadeUp) {
  Start(true);
  SetSoundMode(2);
  PlayMusic(0);
  SetSoundMode(0);
  Frames(300);  // 9 s
  EXPECT_EQ(Row(), 0);  // never fed
  SetSoundMode(1);
  Frames(1, 1);
  EXPECT_GT(Row(), 0);
  Recording recording = Finish();
  ASSERT_TRUE(recording.valid);
  EXPECT_EQ(recording.samples.size(), kBuffer);
}

TEST_F(SoundTest, TheRecordingFollowsTheClockInWholeBuffers) {
  struct Case {
    int frames;
    uint32_t millis;
    size_t buffers;
  };
  // 11025 samples a second, 32768 a buffer, rounded up.
  const Case cases[] = {{0, 30, 0}, {1, 1, 1}, {1, 2972, 1}, {1, 2973, 2}, {333, 30, 4}, {100, 10, 1}};
  for (const Case& c : cases) {
    Start(true);
    Frames(c.frames, c.millis);
    Recording recording = Finish();
    ASSERT_TRUE(recording.valid) << c.frames << " x " << c.millis;
    EXPECT_EQ(recording.samples.size(), c.buffers * kBuffer) << c.frames << " x " << c.millis;
    EXPECT_EQ(SoundingSamples(recording.samples, 0, recording.samples.size()), 0u);
    TearDown();
  }
}

TEST_F(SoundTest, AnOutputThatCannotBeOpenedLeavesTheGameSilent) {
  Start(false, home.File("no-such-folder/out.wav"));
  uint32_t before = GetTicks();
  InitSound();
  EXPECT_FALSE(Sound.mixerRunning);
  // Tried once: a driver that failed may be half open, and a second start
  // of it can abort inside the system's sound library.
  EXPECT_LT(GetTicks() - before, 10u);
  EXPECT_EQ(LoadSoundEffect("click.wav", 0), 1);
  EXPECT_EQ(Sound.slots[0], nullptr);
  SetSoundMode(2);
  PlayMusic(0);
  EXPECT_EQ(Sound.musicTrack, 0);
  EXPECT_EQ(Sound.music, nullptr);
  PlaySoundEffect(0);
  Frames(10);
  ShutdownSound();
  EXPECT_FALSE(std::filesystem::exists(home.File("no-such-folder")));
}

// Start-up with every effect and the menu tune in the second archive, and
// settings.dat asking for a sound mode.
class StartupSound : public ::testing::Test {
 protected:
  void Run(int32_t soundMode) {
    std::filesystem::create_directories(data.File("Graph"));
    // The game's own pictures and maps beside the sounds made here: it refuses
    // to start without all three of its archives.
    for (const char* file : {"dravlen1.idx", "dravlen1.dat", "dravlen3.idx", "dravlen3.dat"}) {
      std::filesystem::copy_file(std::string(DRAVLENS_BUILD_DIR) + "/Graph/" + file, data.File(std::string("Graph/") + file),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<ArchiveEntryData> entries = {{"music0.mod", TinyMod(16)}};
    for (int slot = 0; slot < kStartupEffectCount; ++slot) {
      entries.push_back({kSoundEffectNames[slot], TinyWav(1000 + 10 * slot)});
    }
    ASSERT_EQ(WriteArchive(data.File("Graph/dravlen2.idx").c_str(), data.File("Graph/dravlen2.dat").c_str(),
                           entries),
              1);
    const int32_t settings[11] = {0, soundMode, 30, 70, 0, 2, 1, 1, 2, 0, 2};
    home.Write("settings.dat", std::string(reinterpret_cast<const char*>(settings), sizeof settings));
    PlatformOptions options;
    options.headless = true;
    options.homeDir = home.path;
    options.dataDir = data.path;
    ASSERT_EQ(PlatformInit(options), 0);
    ASSERT_EQ(OpenGameWindow(), 1);
    ResetQuitState();
    SetSoundMode(1);
    FindFolders();
    StartupLoad();
    running = true;
    ASSERT_EQ(LowMemory, 0);
  }
  void Stop() {
    if (!running) return;
    Shutdown();
    CloseGameWindow();
    PlatformShutdown();
    SetSoundMode(1);
    running = false;
  }
  void TearDown() override { Stop(); }
  bool running = false;
  TempFolder data;
  TempFolder home;
};

TEST_F(StartupSound, LoadsEachEffectIntoItsSlotTelelandBeforeTeleshoot) {
  Run(1);
  ASSERT_TRUE(Sound.mixerRunning);
  for (int slot = 0; slot < kSoundSlotCount; ++slot) {
    ASSERT_EQ(Sound.slots[slot] != nullptr, slot < kStartupEffectCount) << slot;
    if (slot < kStartupEffectCount) {
      EXPECT_EQ(Sound.slots[slot]->length, 1000u + 10 * slot) << slot;
    }
  }
  // The mixer numbers samples in the order they arrive.
  const int order[kStartupEffectCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11, 13, 14, 15, 16};
  for (int i = 1; i < kStartupEffectCount; ++i) {
    EXPECT_LT(Sound.slots[order[i - 1]]->handle, Sound.slots[order[i]]->handle) << order[i];
  }
  EXPECT_EQ(Sound.slots[12]->handle + 1, Sound.slots[11]->handle);
}

TEST_F(StartupSound, AppliesTheSettingAndStartsTheMenuTuneInModeTwo) {
  struct Case {
    int32_t setting;
    int32_t mode;
    int32_t track;
  };
  const Case cases[] = {{2, 2, 0}, {60, 2, 0}, {1, 1, -1}, {0, 0, -1}};
  for (const Case& c : cases) {
    Run(c.setting);
    EXPECT_EQ(activeSoundMode, c.mode) << c.setting;
    EXPECT_EQ(Sound.musicTrack, c.track) << c.setting;
    EXPECT_EQ(Sound.music != nullptr, c.track == 0) << c.setting;
    EXPECT_EQ(md_musicvolume, c.track == 0 ? kMusicVolume : 0) << c.setting;
    Stop();
    EXPECT_FALSE(Sound.mixerRunning) << c.setting;
    EXPECT_EQ(Sound.music, nullptr) << c.setting;
    EXPECT_EQ(Sound.slots[0], nullptr) << c.setting;
  }
}
}  // namespace
