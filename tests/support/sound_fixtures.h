// Tiny sounds for the sound tests: an 8-bit mono WAV, a four-channel "M.K."
// module whose one looping note sounds without a break, and a reader for
// the recordings the wav writer makes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_fixtures {

using Bytes = std::vector<uint8_t>;

inline void PutLe(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void PutBe16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

inline uint32_t Le(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

inline void PutText(Bytes& out, const char* text) {
  for (; *text; ++text) out.push_back(static_cast<uint8_t>(*text));
}

// A square wave of `samples` unsigned 8-bit samples at 11025 Hz.
inline Bytes TinyWav(uint32_t samples = 4000) {
  Bytes out;
  PutText(out, "RIFF");
  PutLe(out, 36 + samples, 4);
  PutText(out, "WAVEfmt ");
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, 11025, 4);
  PutLe(out, 11025, 4);
  PutLe(out, 1, 2);
  PutLe(out, 8, 2);
  PutText(out, "data");
  PutLe(out, samples, 4);
  for (uint32_t i = 0; i < samples; ++i) out.push_back((i / 8) % 2 ? 200 : 56);
  return out;
}

// One pattern of 64 rows, one note on row 0 of channel 1: instrument 1, a
// looping square wave of `halfPeriod` bytes high and low at full volume.
inline Bytes TinyMod(int halfPeriod = 16) {
  Bytes out(20, 0);  // title
  for (int instrument = 0; instrument < 31; ++instrument) {
    for (int i = 0; i < 22; ++i) out.push_back(0);  // name
    bool used = instrument == 0;
    PutBe16(out, used ? halfPeriod : 0);  // length in words
    out.push_back(0);                     // finetune
    out.push_back(used ? 64 : 0);         // volume
    PutBe16(out, 0);                      // loop start
    PutBe16(out, used ? halfPeriod : 1);  // loop length (1: no loop)
  }
  out.push_back(1);    // song length
  out.push_back(127);  // restart
  for (int i = 0; i < 128; ++i) out.push_back(0);
  PutText(out, "M.K.");
  Bytes pattern(64 * 4 * 4, 0);
  const int period = 428;
  uint8_t* cell = &pattern[0];
  cell[0] = static_cast<uint8_t>(period >> 8);
  cell[1] = static_cast<uint8_t>(period & 0xFF);
  cell[2] = 1 << 4;  // instrument 1, no effect
  out.insert(out.end(), pattern.begin(), pattern.end());
  for (int i = 0; i < 2 * halfPeriod; ++i) out.push_back(i < halfPeriod ? 100 : 156);  // signed 100, -100
  return out;
}

// What a recording holds: its format and its samples.
struct Recording {
  bool valid = false;  // RIFF/WAVE with a fmt and a data chunk whose sizes match the file
  uint32_t rate = 0;
  uint32_t channels = 0;
  uint32_t bits = 0;
  Bytes samples;
};

inline Recording ReadRecording(const std::string& file) {
  Recording recording;
  const uint8_t* b = reinterpret_cast<const uint8_t*>(file.data());
  if (file.size() < 44 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 8, "WAVEfmt ") != 0 ||
      file.compare(36, 4, "data") != 0) {
    return recording;
  }
  uint32_t dataSize = Le(b + 40, 4);
  recording.valid = Le(b + 4, 4) == file.size() - 8 && dataSize == file.size() - 44;
  recording.channels = Le(b + 22, 2);
  recording.rate = Le(b + 24, 4);
  recording.bits = Le(b + 34, 2);
  recording.samples.assign(b + 44, b + file.size());
  return recording;
}

// Samples in [begin, end) that differ from the 8-bit silence level.
inline size_t SoundingSamples(const Bytes& samples, size_t begin, size_t end) {
  size_t sounding = 0;
  for (size_t i = begin; i < end && i < samples.size(); ++i) sounding += samples[i] != 0x80;
  return sounding;
}

}  // namespace sound_fixtures
