// The game's sound as a player's headless run records it with --audio: the
// menu tune from start-up in mode 2, silence in mode 1 (nothing plays an
// effect yet), nothing at all in mode 0; a player's pack of effects cut short
// plays silently.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "run_process.h"
#include "sound_fixtures.h"
#include "sound/sound.h"
#include "temp_folder.h"

namespace {
using namespace sound_fixtures;

constexpr size_t kBuffer = 32768;  // samples the wav writer renders per update
constexpr long kFrames = 200;

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The samples from the first one that sounds.
Bytes FromFirstSound(const Bytes& samples) {
  size_t first = 0;
  while (first < samples.size() && samples[first] == 0x80) ++first;
  return Bytes(samples.begin() + static_cast<std::ptrdiff_t>(first), samples.end());
}

class SoundRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // A data folder whose only archive holds the start-up effects and the menu tune.
    std::filesystem::create_directories(data.File("Graph"));
    // The game's own pictures and maps beside the sounds made here: it refuses
    // to start without all three of its archives.
    for (const char* file : {"dravlen1.idx", "dravlen1.dat", "dravlen3.idx", "dravlen3.dat"}) {
      std::filesystem::copy_file(std::string(DRAVLENS_BUILD_DIR) + "/Graph/" + file, data.File(std::string("Graph/") + file),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<std::string> args = {DRAVLENS_PACK, "create", data.File("Graph/dravlen2.idx")};
    for (const char* name : {"click.wav", "select.wav", "teleland.wav"}) {
      sounds.Write(name, AsText(TinyWav()));
      args.push_back(sounds.File(name));
    }
    sounds.Write("music0.mod", AsText(TinyMod()));
    args.push_back(sounds.File("music0.mod"));
    ProcessResult pack = RunProcess(args);
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
  }
  void WriteSettings(const TempFolder& folder, int32_t soundMode) {
    const int32_t settings[11] = {0, soundMode, 30, 70, 0, 2, 1, 1, 2, 0, 2};
    folder.Write("settings.dat", std::string(reinterpret_cast<const char*>(settings), sizeof settings));
  }
  // A run of kFrames frames with the sound mode in settings.dat.
  ProcessResult Game(int32_t soundMode, const std::string& audio) {
    WriteSettings(home, soundMode);
    return RunProcess({DRAVLENS_GAME, "--headless", "--home", home.path, "--data", data.path, "--audio", audio,
                       "--frames", std::to_string(kFrames)});
  }
  TempFolder data;
  TempFolder sounds;
  TempFolder home;
};

TEST_F(SoundRun, EachModeRecordsWhatItLetsThrough) {
  struct Case {
    int32_t mode;
    bool music;
  };
  const Case cases[] = {{2, true}, {60, true}, {1, false}, {0, false}};
  for (const Case& c : cases) {
    ProcessResult run = Game(c.mode, home.File("out.wav"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Recording recording = ReadRecording(home.Read("out.wav"));
    ASSERT_TRUE(recording.valid) << c.mode;
    EXPECT_EQ(recording.rate, 11025u);
    EXPECT_EQ(recording.channels, 1u);
    EXPECT_EQ(recording.bits, 8u);
    size_t length = recording.samples.size();
    size_t sounding = SoundingSamples(recording.samples, 0, length);
    if (c.mode == 0) {
      EXPECT_EQ(length, 0u);
      continue;
    }
    // Whole buffers covering the run's own time: frames of 10 ... 30 ms
    // after a start-up of well under a second.
    EXPECT_EQ(length % kBuffer, 0u) << c.mode;
    EXPECT_GE(length, kFrames * 10 * 11025 / 1000) << c.mode;
    EXPECT_LE(length, (kFrames * 30 + 1000) * 11025 / 1000 + kBuffer) << c.mode;
    if (c.music) {
      EXPECT_GT(sounding, length / 2) << c.mode;
      EXPECT_GT(SoundingSamples(recording.samples, 0, 1000), 900u) << "the tune plays from the start";
    } else {
      EXPECT_EQ(sounding, 0u) << c.mode;
    }
  }
}

TEST_F(SoundRun, AnOutputThatCannotBeMadeFailsTheSilentRun) {
  ProcessResult run = Game(2, home.File("missing/out.wav"));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("cannot write the audio " + home.File("missing/out.wav")), std::string::npos)
      << run.output;
  EXPECT_FALSE(std::filesystem::exists(home.File("missing")));
}

// A window (SDL's stand-in video, no display needed) on sound set-ups the
// machine cannot give: the game starts, runs silently and ends normally when
// interrupted, and the sound libraries' complaints stay out of the terminal.
TEST_F(SoundRun, AWindowStartsOnAnySoundSetUpAndSaysNothing) {
  for (const char* driver : {"pulseaudio", "pipewire", "alsa", "no-such-output"}) {
    TempFolder own;
    const std::string prefix = std::string("env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=") + driver +
                               " timeout --preserve-status -s INT 3";
    ProcessResult run = RunProcess({DRAVLENS_GAME, "--home", own.path}, prefix);
    EXPECT_EQ(run.exitCode, 0) << driver << ": " << run.output;
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << driver << ": " << run.output;
    EXPECT_EQ(run.output.find("Assertion"), std::string::npos) << driver;
    EXPECT_TRUE(own.Exists("settings.dat")) << driver;  // it ran to its normal end
  }
}
// A window that opens no sound device says so in one line, once; one whose
// device opens, a muted one and a headless run (no device by design) say
// nothing of it.
TEST_F(SoundRun, AWindowWithoutASoundDeviceSaysSoOnce) {
  struct Case {
    const char* audio;  // SDL_AUDIODRIVER
    std::vector<std::string> options;
    size_t lines;
  };
  const Case cases[] = {
      {"no-such-output", {}, 1},
      {"disk", {}, 0},
      {"no-such-output", {"--mute"}, 0},
      {"no-such-output", {"--headless", "--frames", "200"}, 0},
  };
  const std::string line = "dravlens: no sound device could be opened; playing without sound\n";
  for (const Case& c : cases) {
    TempFolder own;
    std::vector<std::string> args = {DRAVLENS_GAME, "--home", own.path};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const std::string prefix = std::string("env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=") + c.audio +
                               " SDL_DISKAUDIOFILE=" + own.File("device.raw") + " timeout --preserve-status -s INT 3";
    const ProcessResult run = RunProcess(args, prefix);
    EXPECT_EQ(run.exitCode, 0) << c.audio << ": " << run.output;
    size_t lines = 0;
    for (size_t at = run.output.find(line); at != std::string::npos; at = run.output.find(line, at + 1)) ++lines;
    EXPECT_EQ(lines, c.lines) << c.audio << " " << c.options.size() << ": " << run.output;
    EXPECT_TRUE(own.Exists("settings.dat")) << c.audio;  // it ran to its normal end
  }
}
// A window's own sound, SDL's disk writer standing in for a sound card: the
// tune comes out byte for byte as a headless recording of the same start
// holds it.
TEST_F(SoundRun, AWindowPlaysWhatARecordingHolds) {
  ProcessResult recorded = Game(2, home.File("out.wav"));
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const Bytes expected = FromFirstSound(ReadRecording(home.Read("out.wav")).samples);
  TempFolder own;
  WriteSettings(own, 2);
  const std::string prefix = "env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                             own.File("device.raw") + " timeout --preserve-status -s INT 2";
  ProcessResult run = RunProcess({DRAVLENS_GAME, "--home", own.path, "--data", data.path}, prefix);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(own.Exists("device.raw")) << run.output;
  const std::string device = own.Read("device.raw");
  const Bytes played = FromFirstSound(Bytes(device.begin(), device.end()));
  // Two seconds of a window: at least half of one plays at 11025 bytes a second.
  ASSERT_GT(played.size(), 11025u / 2) << run.output;
  ASSERT_GE(expected.size(), played.size());
  EXPECT_TRUE(std::equal(played.begin(), played.end(), expected.begin()));
}
// A player's pack whose effects replace the game's own: a battle with them,
// effects only, recorded. A WAV whose data chunk claims more bytes than the
// file holds is an effect the mixer could not load: it stays silent, and the
// game neither plays nor frees what was never loaded.
class PackedEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(data.File("Graph"));
    for (const char* file : {"dravlen1.idx", "dravlen1.dat", "dravlen2.idx", "dravlen2.dat", "dravlen3.idx",
                             "dravlen3.dat"}) {
      std::filesystem::copy_file(std::string(DRAVLENS_BUILD_DIR) + "/Graph/" + file,
                                 data.File(std::string("Graph/") + file));
    }
    const int32_t settings[11] = {2, 1, 0, 70, 0, 2, 0, 0, 0, 0, 2};  // effects only, two people
    home.Write("settings.dat", std::string(reinterpret_cast<const char*>(settings), sizeof settings));
    // From the shop to a bazooka shot that bursts on the landscape.
    home.Write("play.txt", "4 tap B\n10 tap B\n40 down START\n52 up START\n400 quit\n");
  }
  // Packs the game's own effects, each cut to `part` of its size, as the
  // player's pack, and plays the battle; the recording's samples.
  Bytes PlayWithEffects(double part) {
    TempFolder effects;
    std::vector<std::string> args = {DRAVLENS_PACK, "create", data.File("Graph/dravlen.idx")};
    for (const char* name : kSoundEffectNames) {
      const std::string whole = effects.File(std::string("whole-") + name);
      ProcessResult extract = RunProcess({DRAVLENS_PACK, "extract", data.File("Graph/dravlen2.idx"), name, whole});
      EXPECT_EQ(extract.exitCode, 0) << name << ": " << extract.output;
      const std::string bytes = effects.Read(std::string("whole-") + name);
      effects.Write(name, bytes.substr(0, static_cast<size_t>(static_cast<double>(bytes.size()) * part)));
      args.push_back(effects.File(name));
    }
    ProcessResult pack = RunProcess(args);
    EXPECT_EQ(pack.exitCode, 0) << pack.output;
    ProcessResult run = RunProcess({DRAVLENS_GAME, "--headless", "--home", home.path, "--data", data.path,
                                    "--audio", home.File("out.wav"), "--seed", "3", "--battle", "1", "--script",
                                    home.File("play.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    Recording recording = ReadRecording(home.Read("out.wav"));
    EXPECT_TRUE(recording.valid);
    return recording.samples;
  }
  TempFolder data;
  TempFolder home;
};

TEST_F(PackedEffects, EffectsCutShortAreSilentWhereWholeOnesSound) {
  const Bytes whole = PlayWithEffects(1.0);
  ASSERT_FALSE(HasFailure());
  EXPECT_GT(SoundingSamples(whole, 0, whole.size()), 1000u);
  const Bytes cut = PlayWithEffects(0.5);
  ASSERT_FALSE(HasFailure());
  EXPECT_GT(cut.size(), 0u);
  EXPECT_EQ(SoundingSamples(cut, 0, cut.size()), 0u);
}
}  // namespace
