#include <gtest/gtest.h>
#include <mikmod.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "art/modules.h"
#include "registry.h"
#include "temp_folder.h"
#include "wav_writer.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes Encode(const std::vector<int16_t>& samples, int rate, int bits) {
  Bytes out;
  std::string error;
  EXPECT_EQ(EncodeWav(samples, rate, bits, &out, &error), 1) << error;
  return out;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(WavWriter, LaysOutTheHeaderAndSamples) {
  // 16-bit: little-endian two's complement words.
  const Bytes header16 = {'R', 'I', 'F', 'F', 42, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                          16, 0, 0, 0, 1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x22, 0x56, 0, 0,
                          2, 0, 16, 0, 'd', 'a', 't', 'a', 6, 0, 0, 0};
  EXPECT_EQ(Encode({1, -2, 0x1234}, 11025, 16), Concat(header16, {0x01, 0x00, 0xFE, 0xFF, 0x34, 0x12}));
  // 8-bit at 22050 Hz: an odd count of bytes is padded, and the pad counts in
  // the RIFF size but not in the data's.
  const Bytes header8 = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                         16, 0, 0, 0, 1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0,
                         1, 0, 8, 0, 'd', 'a', 't', 'a', 3, 0, 0, 0};
  EXPECT_EQ(Encode({0, 32767, -32768}, 22050, 8), Concat(header8, {128, 255, 0, 0}));
  EXPECT_EQ(Encode({0, 0}, 8000, 8).size(), 46u);  // even: no pad
}

TEST(WavWriter, RoundsToTheNearestUnsignedByte) {
  struct Case {
    int16_t value;
    uint8_t byte;
  };
  const Case cases[] = {{-32768, 0}, {-32641, 0},  {-32640, 1},   {-129, 127},  {-128, 128},
                        {0, 128},    {127, 128},   {128, 129},    {32639, 255}, {32767, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Bytes bytes = Encode({c.value}, 11025, 8);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kWavHeaderBytes + 2));
    EXPECT_EQ(bytes[kWavHeaderBytes], c.byte);
  }
}

TEST(WavWriter, RefusesWhatItCannotWrite) {
  struct Case {
    std::vector<int16_t> samples;
    int rate, bits;
  };
  const Case cases[] = {{{1}, 11025, 12}, {{1}, 11025, 0}, {{1}, 11025, 24}, {{1}, 0, 16},
                        {{1}, -5, 8},     {{1}, 192001, 16}, {{}, 11025, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.bits << " bits");
    Bytes out = {1, 2, 3};
    std::string error;
    EXPECT_EQ(EncodeWav(c.samples, c.rate, c.bits, &out, &error), 0);
    EXPECT_FALSE(error.empty());
  }
}

// The game's mixer: software, 8-bit mono at 11025 Hz, 4 effect voices,
// recording through the wav writer into `path`.
int StartMixer(const std::string& path) {
  MikMod_RegisterDriver(&drv_wav);
  md_device = MikMod_DriverFromAlias(const_cast<CHAR*>("wav"));
  md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
  md_mixfreq = 11025;
  if (MikMod_Init(("file=" + path).c_str()) != 0) return 0;
  MikMod_SetNumVoices(-1, 4);
  MikMod_EnableOutput();
  return 1;
}

// What the mixer makes of a sample played once: the recording's bytes
// after its header.
struct Played {
  bool loaded = false;
  unsigned length = 0, speed = 0, inflags = 0;
  std::string recording;
};

Played PlayOnce(const TempFolder& folder, const Bytes& wav, const std::string& name) {
  Played played;
  folder.Write("temp.wav", std::string(wav.begin(), wav.end()));
  if (!StartMixer(folder.File(name))) return played;
  SAMPLE* sample = Sample_Load(folder.File("temp.wav").c_str());
  if (sample) {
    played.loaded = true;
    played.length = sample->length;
    played.speed = sample->speed;
    played.inflags = sample->inflags;
    Sample_Play(sample, 0, 0);
    MikMod_Update();
    Sample_Free(sample);
  }
  MikMod_Exit();
  const std::string file = folder.Read(name);
  if (file.size() > 44) played.recording = file.substr(44);
  return played;
}

TEST(WavWriter, LibMikModLoadsBothDepthsAsTheSameSound) {
  TempFolder folder;
  // A square wave of 40-sample cycles, on steps that 8 bits hold exactly.
  std::vector<int16_t> square(400);
  for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 20) % 2 ? -16384 : 16384;
  const Played wide = PlayOnce(folder, Encode(square, 11025, 16), "wide.wav");
  const Played narrow = PlayOnce(folder, Encode(square, 11025, 8), "narrow.wav");
  ASSERT_TRUE(wide.loaded && narrow.loaded) << MikMod_strerror(MikMod_errno);
  EXPECT_EQ(wide.length, 400u);
  EXPECT_EQ(narrow.length, 400u);
  EXPECT_EQ(wide.speed, 11025u);
  EXPECT_EQ(narrow.speed, 11025u);
  EXPECT_EQ(wide.inflags, static_cast<unsigned>(SF_16BITS | SF_SIGNED));
  EXPECT_EQ(narrow.inflags, 0u);  // unsigned bytes
  ASSERT_GT(wide.recording.size(), 500u);
  EXPECT_EQ(wide.recording.substr(0, 500), narrow.recording.substr(0, 500));
  // Played at its own rate: high for 20 samples, low for 20, then silence.
  const auto at = [&](size_t i) { return static_cast<uint8_t>(wide.recording[i]); };
  EXPECT_GT(at(5), 140);
  EXPECT_LT(at(25), 116);
  EXPECT_GT(at(45), 140);
  EXPECT_NEAR(at(450), 128, 1);
}

// ---- the game's effects as the generator makes them ----------------------

struct EffectLimit {
  const char* name;
  double seconds;  // at most
};
// In slot order. Menu ticks are instant, blasts may roll on, cries are held.
const EffectLimit kEffects[] = {
    {"click.wav", 0.06},     {"select.wav", 0.3},    {"bazooka.wav", 1.0},  {"bomb.wav", 1.5},
    {"explode.wav", 1.5},    {"fireball.wav", 1.0},  {"grenade.wav", 1.5},  {"laser.wav", 1.0},
    {"locker.wav", 0.3},     {"shotgun.wav", 1.0},   {"zap.wav", 1.0},      {"teleshoot.wav", 1.0},
    {"teleland.wav", 1.0},   {"pain1.wav", 0.6},     {"pain2.wav", 0.6},    {"scream1.wav", 1.2},
    {"scream2.wav", 1.2},
};

const ContentEntry* FindEffect(const ContentRegistry& registry, const std::string& name) {
  for (const ContentEntry& entry : registry.entries) {
    if (entry.archive == "dravlen2" && entry.name == name) return &entry;
  }
  return nullptr;
}

TEST(SoundEffects, EveryEffectIsShortLoudUnclippedAndLoads) {
  ContentRegistry registry;
  RegisterSoundEffects(&registry);
  EXPECT_EQ(registry.entries.size(), std::size(kEffects));
  TempFolder folder;
  for (const EffectLimit& limit : kEffects) {
    SCOPED_TRACE(limit.name);
    const ContentEntry* entry = FindEffect(registry, limit.name);
    ASSERT_NE(entry, nullptr);
    const Bytes wav = entry->make();
    ASSERT_GT(wav.size(), static_cast<size_t>(kWavHeaderBytes));
    // 16-bit mono at the mixer's rate.
    EXPECT_EQ(Bytes(wav.begin() + 20, wav.begin() + 36),
              (Bytes{1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x22, 0x56, 0, 0, 2, 0, 16, 0}));
    const size_t count = (wav.size() - kWavHeaderBytes) / 2;
    EXPECT_LE(count, static_cast<size_t>(limit.seconds * 11025));
    int peak = 0;
    for (size_t i = 0; i < count; ++i) {
      const int16_t v = static_cast<int16_t>(wav[kWavHeaderBytes + 2 * i] | wav[kWavHeaderBytes + 2 * i + 1] << 8);
      peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    EXPECT_GT(peak, 16384);  // above half of full scale: it carries through the mixer
    EXPECT_LT(peak, 32600);  // and never hits the rails
    const Played played = PlayOnce(folder, wav, "out.wav");
    ASSERT_TRUE(played.loaded) << MikMod_strerror(MikMod_errno);
    EXPECT_EQ(played.length, count);
    ASSERT_GE(played.recording.size(), count);
    int low = 255, high = 0;
    for (size_t i = 0; i < count; ++i) {
      low = std::min<int>(low, static_cast<uint8_t>(played.recording[i]));
      high = std::max<int>(high, static_cast<uint8_t>(played.recording[i]));
    }
    EXPECT_GT(high, 128 + 20);  // audible in the game's mix
    EXPECT_GT(low, 0);          // and not clipped by it
    EXPECT_LT(high, 255);
  }
}

TEST(SoundEffects, AreMadeTheSameEveryTime) {
  ContentRegistry registry;
  RegisterSoundEffects(&registry);
  for (const char* name : {"zap.wav", "scream2.wav"}) {
    const ContentEntry* entry = FindEffect(registry, name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->make(), entry->make()) << name;
  }
}

}  // namespace
