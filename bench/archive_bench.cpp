// Archive decoding throughput: the bit walk against the byte tables.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "resources/archive.h"

namespace {

// A 256-colour picture: dithered gradients, flat fields and hard edges, the
// kind of thing the archives mostly hold.
std::vector<uint8_t> PictureLike(uint32_t width, uint32_t height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
  uint32_t noise = 12345;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // The generator steps once for each pixel from a fixed seed, so each run gets the same
      // picture. Bits 16 and 17 give a dither of 0 to 3; the lowest bits of such a generator
      // repeat after a few steps.
      noise = noise * 1103515245u + 12345u;
      uint32_t dither = (noise >> 16) & 3;
      uint8_t value;
      // Blocks of 96 by 80 are tested before the 64 by 64 ones, so a keyed field wins where both
      // match. At x = 200, y = 90 the sums are 2 + 1 = 3 and 3 + 1 = 4, neither matches, and the
      // last branch gives 96 + 7 + dither, 103 to 106.
      if (((x / 96) + (y / 80)) % 5 == 0) {
        value = 0;  // a keyed field
      } else if ((x / 64 + y / 64) % 3 == 0) {
        // Stays within 16 to 63, clear of the keyed 0 and of the other gradient's 96 to 159.
        value = static_cast<uint8_t>(16 + ((x + y) / 24 + dither) % 48);
      } else {
        value = static_cast<uint8_t>(96 + (y / 12 + dither) % 64);
      }
      pixels[static_cast<size_t>(y) * width + x] = value;
    }
  }
  return pixels;
}

std::vector<uint8_t> Noise(size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t state = 99;
  for (uint8_t& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low byte of this generator repeats every 256 steps, which
    // would leave a pattern to pack.
    byte = static_cast<uint8_t>(state >> 24);
  }
  return bytes;
}

void Decode(benchmark::State& state, const std::vector<uint8_t>& bytes, DecodeMethod method) {
  // Packed once, outside the timed loop, so only decoding is measured.
  std::vector<uint8_t> stored = PackEntry(bytes);
  std::vector<uint8_t> out(bytes.size());
  for (auto _ : state) {
    // Zeroed on each pass so that the count of an earlier pass can't stand in for this one.
    uint32_t produced = 0;
    DecodeStoredEntry(stored.data(), stored.size(), 0, out.size(), out.data(), method, &produced);
    benchmark::DoNotOptimize(out.data());
    if (produced != bytes.size()) state.SkipWithError("short decode");
  }
  // Counts decoded bytes, not stored ones, so the rates compare however well the input packed.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  state.counters["ratio"] = static_cast<double>(stored.size()) / static_cast<double>(bytes.size());
  state.counters["nodes"] = stored[0];
}

const std::vector<uint8_t>& Picture() {
  // Built on the first call, which the benchmarks make before their timed loops, then shared by
  // them all.
  static const std::vector<uint8_t> picture = PictureLike(2048, 2048);  // 4 MB
  return picture;
}
const std::vector<uint8_t>& RandomBytes() {
  static const std::vector<uint8_t> bytes = Noise(4 << 20);
  return bytes;
}
// A piece of the picture of state.range(0) bytes: where the bit walk and the
// tables cross over for small entries.
std::vector<uint8_t> PicturePiece(size_t size) {
  const std::vector<uint8_t>& picture = Picture();
  // The start of row 1001, which leaves 2,144,256 bytes, far above the 65536 asked for at most.
  // The first keyed pixel of that row is at x = 288, so a 256-byte piece holds gradients only.
  size_t from = 2048 * 1001;
  return std::vector<uint8_t>(picture.begin() + from, picture.begin() + from + size);
}

void BM_PicturePlain(benchmark::State& state) { Decode(state, Picture(), DecodeMethod::Plain); }
void BM_PictureFast(benchmark::State& state) { Decode(state, Picture(), DecodeMethod::Fast); }
void BM_RandomPlain(benchmark::State& state) { Decode(state, RandomBytes(), DecodeMethod::Plain); }
void BM_RandomFast(benchmark::State& state) { Decode(state, RandomBytes(), DecodeMethod::Fast); }
void BM_SmallPlain(benchmark::State& state) {
  // The temporary piece lives until Decode returns, so the reference Decode takes stays valid
  // throughout.
  Decode(state, PicturePiece(static_cast<size_t>(state.range(0))), DecodeMethod::Plain);
}
void BM_SmallFast(benchmark::State& state) {
  Decode(state, PicturePiece(static_cast<size_t>(state.range(0))), DecodeMethod::Fast);
}
void BM_SmallAuto(benchmark::State& state) {
  Decode(state, PicturePiece(static_cast<size_t>(state.range(0))), DecodeMethod::Auto);
}

// The game's path: lookup, one read of the stored bytes, decode.
void BM_LoadEntryPicture(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "dravlens-bench-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so from here `folder` names the folder it made.
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::string index = folder + "/b.idx";
  std::string data = folder + "/b.dat";
  WriteArchive(index.c_str(), data.c_str(), {{"picture.tga", Picture()}});
  ResetArchives();
  OpenArchive(index.c_str(), data.c_str(), 0);
  std::vector<uint8_t> out(Picture().size());
  for (auto _ : state) {
    if (!LoadEntry("picture.tga", out.data(), out.size())) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
  // The archives are reset before the files they were opened on are deleted.
  ResetArchives();
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_PicturePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureFast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomFast)->Unit(benchmark::kMillisecond);
// Runs 256, 1024, 4096, 16384 and 65536 bytes; the three small benchmarks share these sizes so
// their times can be set side by side.
BENCHMARK(BM_SmallPlain)->RangeMultiplier(4)->Range(256, 65536);
BENCHMARK(BM_SmallFast)->RangeMultiplier(4)->Range(256, 65536);
BENCHMARK(BM_SmallAuto)->RangeMultiplier(4)->Range(256, 65536);
BENCHMARK(BM_LoadEntryPicture)->Unit(benchmark::kMillisecond);

}  // namespace
