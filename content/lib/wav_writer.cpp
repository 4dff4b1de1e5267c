/*
 * Builds a whole WAV file in memory: arguments are checked first, then a 44-byte header is
 * written, then the samples, with a zero byte if their length is odd. A refused call leaves `out`
 * untouched.
 */
#include "wav_writer.h"

namespace {
void PutLe(std::vector<uint8_t>* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>* out, const char* tag) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(tag[i]));
}

// Shifts the range up to 0 … 65535 and adds half a step before dividing by 256. Thus 0 gives 128,
// while 32767 gives 256 and needs the clamp to avoid wrapping to silence's opposite, 0.
uint8_t ToUnsigned8(int16_t value) {
  const int rounded = (value + 32768 + 128) >> 8;
  return static_cast<uint8_t>(rounded > 255 ? 255 : rounded);
}
}  // namespace

int EncodeWav(const std::vector<int16_t>& samples, int rate, int bits, std::vector<uint8_t>* out,
              std::string* error) {
  if (bits != 8 && bits != 16) {
    *error = "wav: samples are 8 or 16 bits";
    return 0;
  }
  if (rate < 1 || rate > 192000) {
    *error = "wav: rate out of range";
    return 0;
  }
  if (samples.empty()) {
    *error = "wav: no samples";
    return 0;
  }
  const uint32_t bytesPerSample = static_cast<uint32_t>(bits / 8);
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * bytesPerSample;
  const uint32_t pad = dataBytes & 1;  // RIFF chunks start on even offsets
  out->clear();
  out->reserve(kWavHeaderBytes + dataBytes + pad);
  PutTag(out, "RIFF");
  // Counts everything after this field, hence 36 rather than 44. Three 8-bit samples give 36 + 3 +
  // 1 = 40, while the data chunk's own size stays 3, without the pad.
  PutLe(out, 36 + dataBytes + pad, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, static_cast<uint32_t>(rate), 4);
  PutLe(out, static_cast<uint32_t>(rate) * bytesPerSample, 4);
  PutLe(out, bytesPerSample, 2);
  PutLe(out, static_cast<uint32_t>(bits), 2);
  PutTag(out, "data");
  PutLe(out, dataBytes, 4);
  for (int16_t value : samples) {
    if (bits == 16) {
      PutLe(out, static_cast<uint16_t>(value), 2);
    } else {
      out->push_back(ToUnsigned8(value));
    }
  }
  if (pad) out->push_back(0);
  return 1;
}
