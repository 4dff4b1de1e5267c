// The soldier sprite sets as the generator writes them: the entries' bytes
// decoded the way LoadSpriteSets reads them, then judged as pictures the
// battle view stretches (30 rows, the body axis at the anchor's column).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "art/modules.h"
#include "art/soldiers/soldiers.h"
#include "registry.h"
#include "resources/archive.h"
#include "resources/image.h"
#include "temp_folder.h"

namespace {

constexpr uint16_t kKey = 0x001F;
constexpr int kTeams[2] = {kRedSoldiers, kBlueSoldiers};

struct Rgb {
  int r, g, b;
};

Rgb Expand(uint16_t c) {
  uint8_t r, g, b;
  Expand565(c, &r, &g, &b);
  return {r, g, b};
}

int32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | bytes[at + i];
  return static_cast<int32_t>(v);
}

// One frame, with the axis its anchor names.
struct Frame {
  int width = 0, height = 0, axis = 0;
  const uint16_t* pixels = nullptr;

  uint16_t At(int x, int y) const { return pixels[y * width + x]; }
  bool Opaque(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && At(x, y) != kKey; }
  int OpaqueInRow(int y) const {
    int n = 0;
    for (int x = 0; x < width; ++x) n += Opaque(x, y);
    return n;
  }
};

struct Set {
  std::vector<uint8_t> strip, index;
  std::vector<uint16_t> pixels;
  std::vector<SoldierFrame> frames;
};

bool TeamColoured(Rgb c, int team) {
  if (team == kRedSoldiers) return c.r >= 100 && c.r >= 1.6 * std::max(c.g, c.b);
  return c.b >= 100 && c.b >= 1.4 * std::max(c.r, c.g);
}

// Sunlit or shaded skin: warm, with green well above blue.
bool Skin(Rgb c) { return c.r >= 170 && c.r - c.g >= 35 && c.g - c.b >= 20; }

class SoldierSprites : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ContentRegistry registry;
    RegisterSoldierSprites(&registry);
    std::string error;
    ASSERT_EQ(GenerateContent(registry, &made_, &error), 1) << error;
    const char* names[2][2] = {{"spritered.raw", "spritered.idx"}, {"spriteblue.raw", "spriteblue.idx"}};
    for (const GeneratedEntry& entry : made_) {
      for (int team : kTeams) {
        if (entry.name == names[team][0]) sets_[team].strip = entry.bytes;
        if (entry.name == names[team][1]) sets_[team].index = entry.bytes;
      }
    }
    for (Set& set : sets_) {
      for (size_t at = 0; at + 1 < set.strip.size(); at += 2) {
        set.pixels.push_back(static_cast<uint16_t>(set.strip[at] | set.strip[at + 1] << 8));
      }
      for (size_t at = kSpriteIndexHeader; at + sizeof(SoldierFrame) <= set.index.size(); at += sizeof(SoldierFrame)) {
        set.frames.push_back({Le32(set.index, at), Le32(set.index, at + 4), Le32(set.index, at + 8),
                              Le32(set.index, at + 12), Le32(set.index, at + 16)});
      }
    }
  }

  // Entry `entry` of a team's set; the test fails where the frame would
  // reach outside the strip.
  static Frame FrameOf(int team, int entry) {
    const Set& set = sets_[team];
    const SoldierFrame& f = set.frames.at(entry);
    EXPECT_EQ(FrameInsidePixels(f, static_cast<uint32_t>(set.pixels.size())), 1) << "entry " << entry;
    if (!FrameInsidePixels(f, static_cast<uint32_t>(set.pixels.size()))) return Frame{};
    return Frame{f.width, f.height, (120 - f.anchor) / 2, set.pixels.data() + f.pixelOffset};
  }

  // Pixels that differ (in colour or in being there) between two frames
  // laid on each other at their body axes, as a share of all that are there.
  static double Difference(const Frame& a, const Frame& b) {
    int differ = 0, there = 0;
    const int from = -std::max(a.axis, b.axis), to = std::max(a.width - a.axis, b.width - b.axis);
    for (int y = 0; y < kSoldierRows; ++y) {
      for (int dx = from; dx < to; ++dx) {
        const bool inA = a.Opaque(a.axis + dx, y), inB = b.Opaque(b.axis + dx, y);
        if (!inA && !inB) continue;
        ++there;
        differ += inA != inB || a.At(a.axis + dx, y) != b.At(b.axis + dx, y);
      }
    }
    return there ? static_cast<double>(differ) / there : 0;
  }

  static Set sets_[2];
  static std::vector<GeneratedEntry> made_;
};
Set SoldierSprites::sets_[2];
std::vector<GeneratedEntry> SoldierSprites::made_;

TEST_F(SoldierSprites, IndexHoldsSeventyTwoRecordsAfterAZeroHeader) {
  for (int team : kTeams) {
    SCOPED_TRACE(team);
    const Set& set = sets_[team];
    ASSERT_EQ(set.index.size(), kSpriteIndexHeader + kSoldierFrameCount * sizeof(SoldierFrame));
    EXPECT_LE(set.index.size(), kSpriteIndexBytes);
    EXPECT_EQ(Le32(set.index, 0), 0);
    for (const SoldierFrame& f : set.frames) EXPECT_EQ(f.spare, 0);
  }
}

TEST_F(SoldierSprites, FramesLieEndToEndInsideAStripWithinTheBudget) {
  for (int team : kTeams) {
    SCOPED_TRACE(team);
    const Set& set = sets_[team];
    EXPECT_EQ(set.strip.size() % 2, 0u);
    EXPECT_LE(set.strip.size(), kSpritePixelBytes);
    EXPECT_LE(set.pixels.size(), static_cast<size_t>(kSoldierPixelBudget));
    int32_t next = 0;
    for (size_t e = 0; e < set.frames.size(); ++e) {
      const SoldierFrame& f = set.frames[e];
      EXPECT_EQ(f.pixelOffset, next) << "entry " << e;
      EXPECT_EQ(FrameInsidePixels(f, static_cast<uint32_t>(set.pixels.size())), 1) << "entry " << e;
      next = f.pixelOffset + f.width * f.height;
    }
    EXPECT_EQ(static_cast<size_t>(next), set.pixels.size()) << "no pixels are left over";
  }
}

TEST_F(SoldierSprites, EveryFrameIsThirtyRowsAndAtMostThirtyColumns) {
  for (int team : kTeams) {
    for (int e = 0; e < kSoldierFrameCount; ++e) {
      const SoldierFrame& f = sets_[team].frames.at(e);
      EXPECT_EQ(f.height, kSoldierRows) << "team " << team << " entry " << e;
      EXPECT_GE(f.width, 1) << "team " << team << " entry " << e;
      EXPECT_LE(f.width, kSoldierMaxColumns) << "team " << team << " entry " << e;
    }
  }
}

// The game stretches the frame from the head's height to the feet: the
// boots must stand on the bottom rows and the helmet fill the top ones.
TEST_F(SoldierSprites, BootsStandOnTheBottomRowAndTheHelmetFillsTheTop) {
  for (int team : kTeams) {
    for (int e = 0; e < kSoldierFrameCount; ++e) {
      SCOPED_TRACE("team " + std::to_string(team) + " entry " + std::to_string(e));
      const Frame f = FrameOf(team, e);
      ASSERT_TRUE(f.pixels);
      EXPECT_GE(f.OpaqueInRow(kSoldierRows - 1), 2);
      EXPECT_GE(f.OpaqueInRow(0), 2);
      int dark = 0, helmet = 0;
      for (int x = 0; x < f.width; ++x) {
        const Rgb boot = Expand(f.At(x, kSoldierRows - 2)), top = Expand(f.At(x, 1));
        dark += f.Opaque(x, kSoldierRows - 2) && boot.r + boot.g + boot.b < 300;
        helmet += f.Opaque(x, 1) && TeamColoured(top, team);
      }
      EXPECT_GE(dark, 3) << "boots";
      EXPECT_GE(helmet, 2) << "helmet in the team's colour";
    }
  }
}

TEST_F(SoldierSprites, TheAnchorPutsTheBodyAxisThroughTheFigure) {
  for (int team : kTeams) {
    for (int e = 0; e < kSoldierFrameCount; ++e) {
      SCOPED_TRACE("team " + std::to_string(team) + " entry " + std::to_string(e));
      const SoldierFrame& record = sets_[team].frames.at(e);
      EXPECT_EQ(record.anchor % 2, 0) << "the axis falls on a column edge";
      const Frame f = FrameOf(team, e);
      ASSERT_TRUE(f.pixels);
      ASSERT_GT(f.axis, 0);
      ASSERT_LT(f.axis, f.width);
      // The chest around the middle row is on both sides of the axis.
      for (int y = kSoldierRows / 2 - 3; y <= kSoldierRows / 2 + 3; ++y) {
        EXPECT_TRUE(f.Opaque(f.axis - 1, y) && f.Opaque(f.axis, y)) << "row " << y;
      }
      // The helmet sits over the axis.
      double sum = 0;
      int n = 0;
      for (int x = 0; x < f.width; ++x) {
        if (f.Opaque(x, 1)) sum += x + 0.5, ++n;
      }
      ASSERT_GT(n, 0);
      EXPECT_NEAR(sum / n, f.axis, 2.5);
    }
  }
}

// 0x001F is transparent and nothing else: every pixel that borders it (or
// the frame's edge) is the one dark ink of the team's outline, so no
// opaque colour inside the silhouette came out as the key.
TEST_F(SoldierSprites, TheKeyOnlySurroundsTheInkedSilhouette) {
  constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (int team : kTeams) {
    SCOPED_TRACE(team);
    std::vector<uint16_t> inks;
    for (int e = 0; e < kSoldierFrameCount; ++e) {
      const Frame f = FrameOf(team, e);
      ASSERT_TRUE(f.pixels);
      for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
          if (!f.Opaque(x, y)) continue;
          bool edge = false;
          for (const auto& s : kSteps) edge = edge || !f.Opaque(x + s[0], y + s[1]);
          if (edge) inks.push_back(f.At(x, y));
        }
      }
    }
    ASSERT_FALSE(inks.empty());
    const uint16_t ink = inks.front();
    EXPECT_EQ(std::count(inks.begin(), inks.end(), ink), static_cast<std::ptrdiff_t>(inks.size()));
    const Rgb c = Expand(ink);
    EXPECT_LT(c.r + c.g + c.b, 150) << "the outline is dark";
  }
}

TEST_F(SoldierSprites, TheTeamColourDominatesEveryFrame) {
  for (int team : kTeams) {
    for (int e = 0; e < kSoldierFrameCount; ++e) {
      const Frame f = FrameOf(team, e);
      ASSERT_TRUE(f.pixels);
      double red = 0, blue = 0;
      int coloured = 0;
      for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
          if (!f.Opaque(x, y)) continue;
          const Rgb c = Expand(f.At(x, y));
          red += c.r;
          blue += c.b;
          coloured += TeamColoured(c, team);
        }
      }
      const double ours = team == kRedSoldiers ? red : blue, theirs = team == kRedSoldiers ? blue : red;
      EXPECT_GT(ours, 1.5 * theirs) << "team " << team << " entry " << e;
      EXPECT_GE(coloured, 60) << "team " << team << " entry " << e;
    }
  }
}

TEST_F(SoldierSprites, BothTeamsWearTheSameFigureInTheirOwnColours) {
  for (int e = 0; e < kSoldierFrameCount; ++e) {
    SCOPED_TRACE(e);
    const SoldierFrame &red = sets_[kRedSoldiers].frames.at(e), &blue = sets_[kBlueSoldiers].frames.at(e);
    ASSERT_EQ(red.width, blue.width);
    ASSERT_EQ(red.anchor, blue.anchor);
    const Frame r = FrameOf(kRedSoldiers, e), b = FrameOf(kBlueSoldiers, e);
    ASSERT_TRUE(r.pixels && b.pixels);
    int there = 0, recoloured = 0;
    for (int y = 0; y < kSoldierRows; ++y) {
      for (int x = 0; x < r.width; ++x) {
        ASSERT_EQ(r.Opaque(x, y), b.Opaque(x, y)) << x << ", " << y;
        there += r.Opaque(x, y);
        recoloured += r.Opaque(x, y) && r.At(x, y) != b.At(x, y);
      }
    }
    EXPECT_GT(recoloured, there / 2);
  }
}

TEST_F(SoldierSprites, NeighbouringDirectionsLookDifferent) {
  for (int team : kTeams) {
    for (int pose = 0; pose < 6; ++pose) {
      for (int j = 0; j < kSoldierDirections; ++j) {
        const Frame a = FrameOf(team, pose * 12 + j), b = FrameOf(team, pose * 12 + (j + 1) % 12);
        ASSERT_TRUE(a.pixels && b.pixels);
        EXPECT_GT(Difference(a, b), 0.4) << "team " << team << " pose " << pose << " directions " << j << ", "
                                          << (j + 1) % 12;
      }
    }
  }
}

TEST_F(SoldierSprites, EachDirectionShowsSixDifferentPoses) {
  for (int team : kTeams) {
    for (int j = 0; j < kSoldierDirections; ++j) {
      for (int p = 0; p < 6; ++p) {
        for (int q = p + 1; q < 6; ++q) {
          const Frame a = FrameOf(team, p * 12 + j), b = FrameOf(team, q * 12 + j);
          ASSERT_TRUE(a.pixels && b.pixels);
          EXPECT_GT(Difference(a, b), 0.15) << "team " << team << " direction " << j << " poses " << p << ", " << q;
        }
      }
    }
  }
}

// Direction j shows the soldier facing (6 - 21 j) mod 256 steps from the
// camera's view: 0 away, 64 to the camera's right, 128 towards it.
TEST(SoldierDirections, FollowTheBattleViewsChoiceOfFrame) {
  struct Case {
    int direction, steps;
  };
  const Case cases[] = {{0, 6}, {1, 241}, {3, 199}, {5, 157}, {6, 136}, {9, 73}, {11, 31}};
  for (const Case& c : cases) {
    EXPECT_NEAR(SoldierDirectionAngle(c.direction), c.steps * 2 * 3.14159265358979 / 256, 1e-9) << c.direction;
  }
}

// Where the pack (khaki canvas) and the face (skin) show, per direction:
// the pack behind the soldier, the face only from the front.
struct Look {
  int skin = 0;      // skin-coloured pixels
  int pack = 0;      // khaki pixels
  double packX = 0;  // their mean column, from the body axis
};

bool Khaki(Rgb c) { return c.r >= 70 && c.r >= c.g && c.r - c.g <= 30 && c.g >= c.b + 20; }

Look LookOf(const Frame& f) {
  Look look;
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      if (!f.Opaque(x, y)) continue;
      const Rgb c = Expand(f.At(x, y));
      look.skin += Skin(c);
      if (Khaki(c)) {
        ++look.pack;
        look.packX += x + 0.5 - f.axis;
      }
    }
  }
  if (look.pack) look.packX /= look.pack;
  return look;
}

// Facing the camera's left (directions 2, 3) the pack is on the right of
// the body; facing its right (8 ... 10) on the left; from behind (0) it
// covers the back, in the middle.
TEST_F(SoldierSprites, ThePackShowsBehindTheSoldier) {
  struct Case {
    int direction;
    double fromX, toX;  // where its mean column lies, from the axis
    int atLeast;        // pixels of it
  };
  const Case cases[] = {{0, -1.5, 1.5, 50}, {2, 0.5, 8, 15}, {3, 1.5, 8, 15},
                        {8, -8, -1.5, 15},  {9, -8, -1.5, 15}, {10, -8, -1.5, 15}};
  for (int team : kTeams) {
    for (int pose = 0; pose < 6; ++pose) {
      for (const Case& c : cases) {
        SCOPED_TRACE("team " + std::to_string(team) + " pose " + std::to_string(pose) + " direction " +
                     std::to_string(c.direction));
        const Frame f = FrameOf(team, pose * 12 + c.direction);
        ASSERT_TRUE(f.pixels);
        const Look look = LookOf(f);
        EXPECT_GE(look.pack, c.atLeast);
        EXPECT_GE(look.packX, c.fromX);
        EXPECT_LE(look.packX, c.toX);
      }
    }
  }
}

TEST_F(SoldierSprites, TheFaceShowsFromTheFrontOnly) {
  struct Case {
    int direction;
    int fewest, most;  // skin pixels
  };
  const Case cases[] = {{5, 4, 40}, {6, 4, 40}, {11, 0, 1}, {0, 0, 1}, {1, 0, 1}};
  for (int team : kTeams) {
    for (int pose = 0; pose < 6; ++pose) {
      for (const Case& c : cases) {
        const Frame f = FrameOf(team, pose * 12 + c.direction);
        ASSERT_TRUE(f.pixels);
        const int skin = LookOf(f).skin;
        EXPECT_GE(skin, c.fewest) << "team " << team << " pose " << pose << " direction " << c.direction;
        EXPECT_LE(skin, c.most) << "team " << team << " pose " << pose << " direction " << c.direction;
      }
    }
  }
}

// The tally and the shop stretch the whole of entry 5 into a near-square
// box, so it is as wide as a frame may be, with the figure in its middle.
TEST_F(SoldierSprites, ThePortraitFrameIsWideWithTheFigureCentred) {
  for (int team : kTeams) {
    const Frame f = FrameOf(team, kPortraitEntry);
    ASSERT_TRUE(f.pixels);
    EXPECT_EQ(f.width, kSoldierMaxColumns);
    int first = f.width, last = -1;
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) {
        if (f.Opaque(x, y)) first = std::min(first, x), last = std::max(last, x);
      }
    }
    EXPECT_LE(std::abs(first - (f.width - 1 - last)), 1) << "team " << team;
  }
}

TEST_F(SoldierSprites, TheGameLoadsBothSetsWhole) {
  TempFolder folder;
  std::string error;
  ASSERT_EQ(WriteArchives(made_, folder.path, &error), 1) << error;
  ResetArchives();
  OpenArchive(folder.File("dravlen1.idx").c_str(), folder.File("dravlen1.dat").c_str(), 1);
  std::vector<uint16_t> buffers[2] = {std::vector<uint16_t>(kSpritePixelCapacity, 0),
                                      std::vector<uint16_t>(kSpritePixelCapacity, 0)};
  SpriteSet* loaded[2] = {&RedSprites, &BlueSprites};
  for (int team : kTeams) {
    *loaded[team] = SpriteSet{};
    loaded[team]->pixels = buffers[team].data();
  }
  LoadSpriteSets();
  for (int team : kTeams) {
    SCOPED_TRACE(team);
    const SpriteSet& set = *loaded[team];
    const Set& made = sets_[team];
    EXPECT_EQ(set.frameCount, static_cast<uint32_t>(kSoldierFrameCount));
    EXPECT_EQ(set.pixelCount, made.pixels.size());
    EXPECT_TRUE(std::equal(made.pixels.begin(), made.pixels.end(), set.pixels));
    for (int e = 0; e < kSoldierFrameCount; ++e) {
      EXPECT_EQ(SpriteFrameDrawable(set, e), 1) << e;
      EXPECT_EQ(std::memcmp(&set.frames[e], &made.frames[e], sizeof(SoldierFrame)), 0) << e;
    }
  }
  RedSprites = SpriteSet{};
  BlueSprites = SpriteSet{};
  ResetArchives();
}

}  // namespace
