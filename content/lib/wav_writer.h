// RIFF WAV files of mono PCM, the form the game's mixer loads its sound
// effects in: 16-bit signed or 8-bit unsigned samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kWavHeaderBytes = 44;

// The file's bytes for `samples` at `rate` Hz. With `bits` 16 the values are
// stored as they are; with 8 each is rounded to the nearest unsigned byte
// (128 silent). 0 with a message for another bit depth, a rate outside
// 1 … 192000 or no samples.
int EncodeWav(const std::vector<int16_t>& samples, int rate, int bits, std::vector<uint8_t>* out,
              std::string* error);
