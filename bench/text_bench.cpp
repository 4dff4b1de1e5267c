// The large font stretched as the menus draw it: the main menu's four entries
// at 11 x 13, by the stepped drawing the game uses and by the plain one that
// divides for every pixel, with the build's own font.
#include <benchmark/benchmark.h>

#include <vector>

#include "real_battlefield.h"
#include "resources/font.h"

namespace {

struct Entry {
  const char* text;
  int x, y;
};
const Entry kMenuEntries[] = {{"NEW GAME", 44, 115}, {"RESUME GAME", 27, 136}, {"ABOUT", 58, 156}, {"EXIT", 64, 176}};
constexpr int kGlyphWidth = 11;
constexpr int kGlyphHeight = 13;

// The game's fonts, loaded as for a battle.
bool OpenFont() { return BuildRealBattlefield(0, 1) && LargeFont != nullptr; }

template <bool kPlain>
void BM_MenuText(benchmark::State& state) {
  if (!OpenFont()) {
    state.SkipWithError("the build's Graph archives are missing");
    return;
  }
  std::vector<uint16_t> screen(176 * 220, 0x7BEF);
  for (auto _ : state) {
    for (const Entry& e : kMenuEntries) {
      for (int i = 0; e.text[i] != 0; ++i) {
        const int x = e.x + i * kGlyphWidth;
        if (kPlain) {
          DrawScaledGlyphPlain(e.text[i], kGlyphWidth, kGlyphHeight, x, e.y, screen.data());
        } else {
          DrawScaledGlyph(e.text[i], kGlyphWidth, kGlyphHeight, x, e.y, screen.data());
        }
      }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MenuText<false>)->Name("BM_MenuText/stepped")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuText<true>)->Name("BM_MenuText/plain")->Unit(benchmark::kMicrosecond);

}  // namespace
