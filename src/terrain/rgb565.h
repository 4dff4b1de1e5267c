// Per-channel work on RGB565 colours: red in bits 15-11, green 10-5, blue 4-0.
#pragma once

#include <cstdint>

inline int RedOf(uint16_t c) { return c >> 11; }
inline int GreenOf(uint16_t c) { return (c >> 5) & 63; }
inline int BlueOf(uint16_t c) { return c & 31; }
inline uint16_t PackRgb(int red, int green, int blue) { return static_cast<uint16_t>(red * 2048 + green * 32 + blue); }
inline uint16_t HalveColour(uint16_t c) { return static_cast<uint16_t>((c >> 1) & 0x7BEF); }

// The mean of four colours, channel by channel, each sum shifted right by 2.
// The channels are spread over 32 bits with room for the carries, so the
// result is exactly that of working on each channel alone.
inline uint16_t MeanOfFour(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  auto spread = [](uint32_t v) { return (v | v << 16) & 0x07E0F81Fu; };
  uint32_t sum = (spread(a) + spread(b) + spread(c) + spread(d)) >> 2 & 0x07E0F81Fu;
  return static_cast<uint16_t>(sum | sum >> 16);
}
