// The weapons' art as the generator makes it and the game loads it: flight
// pictures, blast sheets and crater masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "art/modules.h"
#include "art/weapons/weapons.h"
#include "battle/blast_sheets.h"
#include "battle/blasts.h"
#include "battle/weapon_catalogue.h"
#include "core/frame_clock.h"
#include "registry.h"
#include "resources/archive.h"
#include "shell/buffers.h"
#include "temp_folder.h"
#include "terrain/terrain_maps.h"

namespace {

// Flight pixels of this colour, full blue in RGB565, count as transparent in these tests. On blast
// sheets the same part is played by black, so there any pixel that is not 0 counts as lit.
constexpr uint16_t kFlightKey = 0x001F;
constexpr uint16_t kBlastKey = 0x0000;

// The module's entries, made once.
class WeaponsContent : public testing::Test {
 protected:
  // GoogleTest calls this once for a suite, before its first test. WeaponsInTheGame inherits it,
  // so it runs for that suite too and fills the same static made_.
  static void SetUpTestSuite() {
    ContentRegistry registry;
    RegisterWeaponArt(&registry);
    std::string error;
    ASSERT_EQ(GenerateContent(registry, &made_, &error), 1) << error;
  }

  // The pointer leads into made_ and holds only while that vector is unchanged. An unknown name
  // gives null, and the first match wins.
  static const GeneratedEntry* Find(const std::string& name) {
    for (const GeneratedEntry& entry : made_) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  }
  // The RGB565 pixels the game gets from a picture entry.
  static std::vector<uint16_t> Pixels(const std::string& name) {
    const GeneratedEntry* entry = Find(name);
    // A missing entry, or one that is not a picture, gives an empty vector instead of a crash; the
    // tests then fail on their size or pixel count checks.
    return entry && entry->isPicture ? DecodeIndexed(entry->picture) : std::vector<uint16_t>{};
  }
  static std::vector<uint8_t> Bytes(const std::string& name) {
    const GeneratedEntry* entry = Find(name);
    return entry ? entry->bytes : std::vector<uint8_t>{};
  }

  // Static, so the tests of a suite share one generation run and must only read the entries.
  static std::vector<GeneratedEntry> made_;
};
std::vector<GeneratedEntry> WeaponsContent::made_;

// ---- flight pictures ---------------------------------------------------------------

double Luma(uint16_t c) {
  uint8_t r, g, b;
  Expand565(c, &r, &g, &b);
  // The usual weights for perceived brightness. They add up to 1, so the result stays within 0 to
  // 255: (0, 255, 0) gives about 150, while (0, 0, 255) gives only about 29.
  return 0.299 * r + 0.587 * g + 0.114 * b;
}

bool Opaque(const std::vector<uint16_t>& p, int x, int y) {
  // Coordinates off the picture count as transparent, which lets callers ask for neighbours of
  // edge pixels. The bounds come first so that the pixel is not read outside the vector.
  return x >= 0 && y >= 0 && x < kFlightSize && y < kFlightSize && p[y * kFlightSize + x] != kFlightKey;
}

std::vector<std::string> FlightNames() {
  std::vector<std::string> names;
  for (const FlightSet& set : kFlightSets) {
    names.push_back(set.first);
    // A set with a single picture has a null second name and adds one entry to the list, not two.
    if (set.second) names.push_back(set.second);
  }
  return names;
}

TEST_F(WeaponsContent, SeventeenFlightPicturesOfThirtyTwoSquare) {
  const std::vector<std::string> names = FlightNames();
  EXPECT_EQ(names.size(), 17u);
  for (const std::string& name : names) {
    const GeneratedEntry* entry = Find(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->archive, "dravlen1") << name;
    EXPECT_EQ(entry->picture.width, kFlightSize) << name;
    EXPECT_EQ(entry->picture.height, kFlightSize) << name;
  }
}

// Bold shapes: they fill a good part of the square, stay off its edge, and a
// dark outline closes round them (every opaque pixel beside a transparent one
// is dark), so they read small and against any background.
TEST_F(WeaponsContent, FlightPicturesAreBoldOutlinedShapes) {
  for (const std::string& name : FlightNames()) {
    const std::vector<uint16_t> p = Pixels(name);
    ASSERT_EQ(p.size(), static_cast<size_t>(kFlightSize * kFlightSize)) << name;
    // The box starts inside out, so the first opaque pixel sets all four sides.
    int opaque = 0, left = kFlightSize, right = -1, top = kFlightSize, bottom = -1;
    for (int y = 0; y < kFlightSize; ++y) {
      for (int x = 0; x < kFlightSize; ++x) {
        if (!Opaque(p, x, y)) continue;
        ++opaque;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        // Only the four straight neighbours count. A pixel that touches transparency just at a
        // corner is not border and may be bright.
        const bool border =
            !Opaque(p, x - 1, y) || !Opaque(p, x + 1, y) || !Opaque(p, x, y - 1) || !Opaque(p, x, y + 1);
        if (border) {
          EXPECT_LE(Luma(p[y * kFlightSize + x]), 80) << name << " at " << x << ", " << y;
        }
      }
    }
    EXPECT_GE(opaque, kFlightSize * kFlightSize / 4) << name;
    // Both ends of the box are opaque pixels, hence the + 1: columns 5 to 26 span 22, which just
    // passes. Only the longer side has to reach this, so thin shapes are allowed.
    EXPECT_GE(std::max(right - left, bottom - top) + 1, 22) << name;
    EXPECT_GE(left, 1) << name;
    EXPECT_GE(top, 1) << name;
    // The last column is kFlightSize - 1, so this keeps one clear column at the right, as left >=
    // 1 does on the other side.
    EXPECT_LE(right, kFlightSize - 2) << name;
    EXPECT_LE(bottom, kFlightSize - 2) << name;
  }
}

// The two frames alternate in flight: they must differ enough to read as
// motion (a flicker, a spin, a pulse), but stay the same object.
TEST_F(WeaponsContent, EachPairsFramesDifferButStayOneObject) {
  for (const FlightSet& set : kFlightSets) {
    if (!set.second) continue;
    const std::vector<uint16_t> a = Pixels(set.first), b = Pixels(set.second);
    ASSERT_EQ(a.size(), b.size()) << set.first;
    int differ = 0, either = 0, both = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      const bool inA = a[i] != kFlightKey, inB = b[i] != kFlightKey;
      // These count the union and the overlap of the two outlines. A pixel opaque in just one
      // frame also counts as differing, since the other frame holds the key there.
      either += inA || inB;
      both += inA && inB;
      differ += (inA || inB) && a[i] != b[i];
    }
    // Two blank frames would pass both checks below as 0 >= 0, so they are stopped here.
    ASSERT_GT(either, 0) << set.first;
    // With 300 pixels in the union, at least 30 must change between the frames and at least 100
    // must be opaque in both.
    EXPECT_GE(differ, either / 10) << set.first << " and " << set.second << " look alike";
    EXPECT_GE(both, either / 3) << set.first << " and " << set.second << " are different objects";
  }
}

// Seen at a glance: any two sets differ in outline or in colour.
TEST_F(WeaponsContent, FlightSetsDifferFromEachOther) {
  struct Look {
    // One flag for each pixel, true where it is opaque; the means below cover the opaque pixels
    // alone, so the key's blue does not tint them.
    std::vector<bool> shape;
    double red = 0, green = 0, blue = 0;
  };
  std::vector<Look> looks;
  // The first frame stands for its set. One look is added per set, in order, so that an index into
  // looks also names the set in the failure message.
  for (const FlightSet& set : kFlightSets) {
    const std::vector<uint16_t> p = Pixels(set.first);
    Look look;
    int count = 0;
    for (uint16_t c : p) {
      look.shape.push_back(c != kFlightKey);
      if (c == kFlightKey) continue;
      uint8_t r, g, b;
      Expand565(c, &r, &g, &b);
      look.red += r, look.green += g, look.blue += b, ++count;
    }
    // Guards the divisions below against a picture with no opaque pixel.
    ASSERT_GT(count, 0) << set.first;
    look.red /= count, look.green /= count, look.blue /= count;
    looks.push_back(look);
  }
  for (size_t i = 0; i < looks.size(); ++i) {
    for (size_t j = i + 1; j < looks.size(); ++j) {
      int either = 0, one = 0;
      for (size_t k = 0; k < looks[i].shape.size(); ++k) {
        either += looks[i].shape[k] || looks[j].shape[k];
        one += looks[i].shape[k] != looks[j].shape[k];
      }
      // The straight-line distance between the mean colours: differences of 40, 40 and 20 give
      // exactly 60, the least that passes on colour alone.
      const double colour =
          std::hypot(looks[i].red - looks[j].red, looks[i].green - looks[j].green, looks[i].blue - looks[j].blue);
      // One kind of difference is enough. With 400 pixels in the union, 100 in only one outline
      // will do, however close the colours are.
      EXPECT_TRUE(one >= either / 4 || colour >= 60)
          << kFlightSets[i].first << " and " << kFlightSets[j].first << ": outlines differ in " << one << " of "
          << either << " pixels, mean colours by " << colour;
    }
  }
}

// ---- blast sheets ---------------------------------------------------------------------

struct FrameStats {
  int lit = 0;
  double cx = 0, cy = 0;  // centroid, pixel centres at + 0.5
  int left = kBlastFrameSize, right = -1, top = kBlastFrameSize, bottom = -1;
};

FrameStats Measure(const std::vector<uint16_t>& sheet, int frame) {
  FrameStats s;
  // Frames lie four to a row, left to right and then down: frame 6 starts at column 2 of row 1.
  // The sheet must be full size, since the reads below are not checked; callers assert that first.
  const int x0 = kBlastFrameSize * (frame % 4), y0 = kBlastFrameSize * (frame / 4);
  for (int y = 0; y < kBlastFrameSize; ++y) {
    for (int x = 0; x < kBlastFrameSize; ++x) {
      if (sheet[(y0 + y) * kBlastSheetSide + x0 + x] == kBlastKey) continue;
      ++s.lit;
      // The half puts the centroid on pixel centres, so a fully lit frame comes out at exactly
      // kBlastFrameSize / 2.
      s.cx += x + 0.5, s.cy += y + 0.5;
      s.left = std::min(s.left, x), s.right = std::max(s.right, x);
      s.top = std::min(s.top, y), s.bottom = std::max(s.bottom, y);
    }
  }
  // Both divisions hang on the test. An empty frame keeps a centroid of 0 and an inside-out box,
  // which is why callers look at lit before using them.
  if (s.lit) s.cx /= s.lit, s.cy /= s.lit;
  return s;
}

const char* const kSheetNames[] = {"explode.tga", "explode2.tga", "explode3.tga", "telestar.tga"};

TEST_F(WeaponsContent, BlastFramesAreCentredAndStayOffTheirEdges) {
  for (const char* name : kSheetNames) {
    const std::vector<uint16_t> sheet = Pixels(name);
    ASSERT_EQ(sheet.size(), static_cast<size_t>(kBlastSheetSide * kBlastSheetSide)) << name;
    for (int f = 0; f < kBlastFrames; ++f) {
      const FrameStats s = Measure(sheet, f);
      ASSERT_GT(s.lit, 0) << name << " frame " << f << " is empty";
      EXPECT_NEAR(s.cx, kBlastFrameSize / 2.0, 4) << name << " frame " << f;
      EXPECT_NEAR(s.cy, kBlastFrameSize / 2.0, 4) << name << " frame " << f;
      EXPECT_GE(s.left, 2) << name << " frame " << f;
      EXPECT_GE(s.top, 2) << name << " frame " << f;
      // Together with left >= 2 this leaves two unlit columns on each side of the frame.
      EXPECT_LE(s.right, kBlastFrameSize - 3) << name << " frame " << f;
      EXPECT_LE(s.bottom, kBlastFrameSize - 3) << name << " frame " << f;
    }
  }
}

// A burst grows, glows and fades: the lit pixels rise to one peak inside the
// sequence and fall after it (a twinkle of a few per cent aside), starting
// and ending far below it.
TEST_F(WeaponsContent, BlastsGrowThenFade) {
  for (const char* name : kSheetNames) {
    const std::vector<uint16_t> sheet = Pixels(name);
    ASSERT_EQ(sheet.size(), static_cast<size_t>(kBlastSheetSide * kBlastSheetSide)) << name;
    std::vector<int> lit;
    for (int f = 0; f < kBlastFrames; ++f) lit.push_back(Measure(sheet, f).lit);
    // Of equal maxima the first is taken; the later ones then fall under the fading check, which
    // accepts equal counts.
    const int peak = static_cast<int>(std::max_element(lit.begin(), lit.end()) - lit.begin());
    // Whole pixels, rounded down: a peak of 1000 allows steps of 30 the wrong way, while a peak
    // under 34 allows none.
    const int twinkle = lit[peak] * 3 / 100;
    EXPECT_GE(peak, 2) << name;
    // At least three frames must follow the peak, and the check above puts at least two before it.
    EXPECT_LE(peak, kBlastFrames - 4) << name;
    EXPECT_LE(lit.front(), lit[peak] / 4) << name;
    EXPECT_LE(lit.back(), lit[peak] / 4) << name;
    for (int f = 0; f + 1 < kBlastFrames; ++f) {
      // Each step is judged by its starting frame, so the step into the peak still counts as
      // growth and the one out of it as fading.
      if (f < peak) {
        EXPECT_GE(lit[f + 1], lit[f] - twinkle) << name << " shrinks at frame " << f + 1;
      } else {
        EXPECT_LE(lit[f + 1], lit[f] + twinkle) << name << " grows again at frame " << f + 1;
      }
    }
  }
}

// ---- crater masks ----------------------------------------------------------------------

struct MaskCase {
  const char* hole;
  const char* burn;
  // Side of the square mask in cells, one byte to a cell in both files.
  int size;
};
// Smallest first: BiggerCratersDigDeeperAndScorchDarker compares each mask with the one before it.
const MaskCase kMasks[] = {{"ws1hole.raw", "ws1burn.raw", 16},
                           {"ws2hole.raw", "ws2burn.raw", 32},
                           {"ws3hole.raw", "ws3burn.raw", 64},
                           {"ws4hole.raw", "ws4burn.raw", 128}};

// A round bowl: nothing outside the circle, the digging and the scorch
// ending on one rim, the impact cell the deepest and darkest.
TEST_F(WeaponsContent, CraterMasksAreRoundBowlsOnOneRim) {
  for (const MaskCase& m : kMasks) {
    const std::vector<uint8_t> hole = Bytes(m.hole), burn = Bytes(m.burn);
    ASSERT_EQ(hole.size(), static_cast<size_t>(m.size * m.size)) << m.hole;
    ASSERT_EQ(burn.size(), hole.size()) << m.burn;
    // An even side has no middle cell, so the cell just past the middle is the impact: for size 16
    // that is (8, 8), index 136, with eight cells before it and seven after.
    const int half = m.size / 2, centre = half * m.size + half;
    const int deepest = *std::max_element(hole.begin(), hole.end());
    // Scorch bytes run the other way from digging: 255 leaves the ground unmarked and lower is
    // darker.
    const int darkest = *std::min_element(burn.begin(), burn.end());
    EXPECT_EQ(hole[centre], deepest) << m.hole;
    EXPECT_EQ(burn[centre], darkest) << m.burn;
    EXPECT_GT(deepest, 0) << m.hole;
    EXPECT_LT(darkest, 160) << m.burn;
    int inside = 0, dug = 0;
    for (int y = 0; y < m.size; ++y) {
      for (int x = 0; x < m.size; ++x) {
        const int at = y * m.size + x;
        const double d = std::hypot(x - half, y - half);
        inside += d <= half;
        dug += hole[at] > 0;
        // The two masks must cover exactly the same cells, so no ground is dug without scorch or
        // scorched without digging.
        EXPECT_EQ(hole[at] == 0, burn[at] == 255) << m.hole << " at " << x << ", " << y;
        if (d > half) {
          EXPECT_EQ(hole[at], 0) << m.hole << " outside the circle at " << x << ", " << y;
        }
        // Rounding may give several cells the extreme value. Each of them must be the centre or
        // one of its eight neighbours.
        if (hole[at] == deepest || burn[at] == darkest) {
          EXPECT_LE(std::max(std::abs(x - half), std::abs(y - half)), 1) << m.hole << " deepest at " << x << ", " << y;
        }
      }
    }
    EXPECT_GE(dug, inside / 2) << m.hole << " digs too little of its circle";
  }
}

// Outward along any ray the bowl only rises (by rounding, a unit at most),
// and the rim wanders in and out so craters do not look stamped.
TEST_F(WeaponsContent, CraterRimsAreIrregularBowlEdges) {
  constexpr int kRays = 64;
  for (const MaskCase& m : kMasks) {
    const std::vector<uint8_t> hole = Bytes(m.hole);
    ASSERT_EQ(hole.size(), static_cast<size_t>(m.size * m.size)) << m.hole;
    const int half = m.size / 2;
    double nearest = 1e9, furthest = 0;
    for (int ray = 0; ray < kRays; ++ray) {
      const double angle = 2 * M_PI * ray / kRays;
      int last = hole[half * m.size + half];
      double rim = 0;
      // Quarter-cell steps sample some cells twice, which is harmless, as an equal depth passes
      // the check below.
      for (double r = 0.25; r < half; r += 0.25) {
        const int x = static_cast<int>(std::lround(half + r * std::cos(angle)));
        const int y = static_cast<int>(std::lround(half + r * std::sin(angle)));
        // Rounding can step off the mask before r reaches half. For size 16 at angle 0, r = 7.5
        // gives 15.5, which rounds to 16, past the last column.
        if (x < 0 || y < 0 || x >= m.size || y >= m.size) break;
        const int depth = hole[y * m.size + x];
        EXPECT_LE(depth, last + 1) << m.hole << " deepens outward on ray " << ray << " at " << r;
        last = depth;
        // Overwritten at each dug sample, so it ends as the distance of the outermost one on this
        // ray.
        if (depth > 0) rim = r;
      }
      nearest = std::min(nearest, rim);
      furthest = std::max(furthest, rim);
    }
    // The required wander grows with the mask: one cell for size 16, eight for size 128.
    EXPECT_GE(furthest - nearest, m.size / 16.0) << m.hole << " has a rim too round";
  }
}

TEST_F(WeaponsContent, BiggerCratersDigDeeperAndScorchDarker) {
  // Starting values that ask little of the first mask: it must dig at least 1, and any scorch byte
  // is below 256.
  int lastDepth = 0, lastLight = 256;
  for (const MaskCase& m : kMasks) {
    const std::vector<uint8_t> hole = Bytes(m.hole), burn = Bytes(m.burn);
    ASSERT_EQ(hole.size(), static_cast<size_t>(m.size * m.size)) << m.hole;
    const int centre = (m.size / 2) * m.size + m.size / 2;
    EXPECT_GT(hole[centre], lastDepth) << m.hole;
    EXPECT_LT(burn[centre], lastLight) << m.burn;
    lastDepth = hole[centre];
    lastLight = burn[centre];
  }
}

// ---- as the game uses them --------------------------------------------------------------

// The archive written, opened in slot 1 as the game opens "dravlen1", with
// the game's buffers reserved.
class WeaponsInTheGame : public WeaponsContent {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_EQ(WriteArchives(made_, folder_.path, &error), 1) << error;
    // Cleared first, so that the catalogue test's check of this flag is not upset by a value left
    // from an earlier test.
    LowMemory = 0;
    ReserveBuffers();
    ResetArchives();
    OpenArchive(folder_.File("dravlen1.idx").c_str(), folder_.File("dravlen1.dat").c_str(), 1);
  }
  void TearDown() override {
    ReleaseWeaponCatalogue();
    ReleaseBuffers();
    ResetArchives();
  }
  // Each test gets its own fixture and so its own folder, which lives until after TearDown has
  // reset the archives.
  TempFolder folder_;
};

// Every record the battle fires finds its pictures, its masks and its sheet.
TEST_F(WeaponsInTheGame, TheCatalogueLoadsEveryPictureMaskAndSheet) {
  BuildWeaponCatalogue();
  ASSERT_EQ(LowMemory, 0);
  for (int i = 0; i < kCatalogueRecords; ++i) {
    const WeaponDef& w = WeaponCatalogue[i];
    if (w.name[0] == 0) continue;  // the unused records
    for (const uint16_t* image : {w.flightImage1, w.flightImage2}) {
      ASSERT_NE(image, nullptr) << w.name;
      // A picture needs some key pixels, but not only those. A buffer still filled with zeros
      // holds none and fails the first check; one filled with the key fails the second.
      const int keyed = static_cast<int>(std::count(image, image + kFlightSize * kFlightSize, kFlightKey));
      EXPECT_GT(keyed, 0) << w.name << ": no picture loaded";
      EXPECT_LT(keyed, kFlightSize * kFlightSize) << w.name << ": an empty picture";
    }
    // Masks are optional, and the hole mask answers for both: when it is set, the burn mask is
    // read as well.
    if (w.holeMask) {
      const int centre = (w.maskH / 2) * w.maskW + w.maskW / 2;
      EXPECT_GT(w.holeMask[centre], 0) << w.name << ": no crater loaded";
      EXPECT_LT(w.burnMask[centre], 255) << w.name << ": no scorch loaded";
    }
    if (w.blastImage) {
      const uint16_t* end = w.blastImage + kBlastSheetSize * kBlastSheetSize;
      EXPECT_GT(std::count_if(w.blastImage, end, [](uint16_t c) { return c != kBlastKey; }), 0)
          << w.name << ": no blast sheet loaded";
    }
  }
}

// Cut by the game's crater code into level ground, each mask's centre lands
// on the impact cell: the deepest, darkest cell of the crater is the one hit.
TEST_F(WeaponsInTheGame, CutCraterDigsTheBowlRoundTheImpactCell) {
  // Heights are bytes, so the level must be at least the deepest mask value for the subtraction
  // below to hold. The impact also needs 128 cells of map on every side, because the last scan
  // reaches that far for the largest mask.
  constexpr int kLevel = 120, kCx = 200, kCy = 300;
  constexpr uint16_t kGrass = 0x5DE8;
  for (const MaskCase& m : kMasks) {
    // Fresh ground for each mask, otherwise the craters would add up at the same spot.
    std::fill(HeightMap, HeightMap + kMapCells, kLevel);
    std::fill(ColourMap, ColourMap + kMapCells, kGrass);
    const std::vector<uint8_t> hole = Bytes(m.hole), burn = Bytes(m.burn);
    ASSERT_EQ(hole.size(), static_cast<size_t>(m.size * m.size)) << m.hole;
    CutCrater(hole.data(), burn.data(), m.size, m.size, kCx, kCy);
    const int impact = kCx + kMapSize * kCy;
    const uint8_t* lowest = std::min_element(HeightMap, HeightMap + kMapCells);
    EXPECT_EQ(HeightMap[impact], kLevel - *std::max_element(hole.begin(), hole.end())) << m.hole;
    EXPECT_EQ(*lowest, HeightMap[impact]) << m.hole;
    // The first lowest cell in row order is found, which on a tie may lie just before the impact;
    // hence the tolerance of one cell. The remainder gives its column and the quotient its row.
    const int deepestAt = static_cast<int>(lowest - HeightMap);
    EXPECT_LE(std::abs(deepestAt % kMapSize - kCx), 1) << m.hole;
    EXPECT_LE(std::abs(deepestAt / kMapSize - kCy), 1) << m.hole;
    // The top five bits of RGB565 are red. The grass has 11 there, so the scorched cell must show
    // 10 or less.
    EXPECT_LT(ColourMap[impact] >> 11, kGrass >> 11) << m.burn << ": the impact is not scorched";
    // No ground beyond the circle round the impact is dug.
    for (int y = kCy - m.size; y <= kCy + m.size; ++y) {
      for (int x = kCx - m.size; x <= kCx + m.size; ++x) {
        if (std::hypot(x - kCx, y - kCy) <= m.size / 2.0) continue;
        // Stops at the first wrong cell, as a misplaced crater would otherwise report thousands.
        ASSERT_EQ(HeightMap[x + kMapSize * y], kLevel) << m.hole << " at " << x << ", " << y;
      }
    }
  }
}

}  // namespace
