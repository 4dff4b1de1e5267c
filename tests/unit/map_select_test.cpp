#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <vector>

#include "battle/battle_state.h"
#include "core/display.h"
#include "core/keys.h"
#include "core/random.h"
#include "core/screen_id.h"
#include "core/settings.h"
#include "frontend/map_select.h"
#include "platform/platform.h"
#include "resources/blit.h"
#include "resources/font.h"
#include "resources/pictures.h"
#include "resources/screen_background.h"
#include "terrain/terrain_maps.h"
#include "terrain_test_support.h"

namespace {

// The backdrop and the two arrows get colours that differ from one another and from the previews
// used here, because BoxOf tells things apart by exact colour alone.
constexpr uint16_t kBackColour = 0xFFFF;
constexpr uint16_t kUpArrow = 0x07E0;
constexpr uint16_t kDownArrow = 0xF800;

// Each map's preview is one colour of its own (none black, none the key).
uint16_t PreviewColour(int map) { return static_cast<uint16_t>(0x0840 * (map + 1) + 0x2000); }

// Height 100 in all coarse cells makes the whole map land, so the test of Done can look for a
// height at the centre cell once the landscape is built.
MapRecord ColouredRecord(int map) {
  MapRecord record = {};
  std::fill(std::begin(record.preview), std::end(record.preview), PreviewColour(map));
  std::fill(std::begin(record.heights), std::end(record.heights), 100);
  return record;
}

std::vector<MapRecord> Records(int first, int count) {
  std::vector<MapRecord> records;
  for (int n = first; n < first + count; ++n) records.push_back(ColouredRecord(n));
  return records;
}

// Corners are inclusive. The default box is inside out, so the first matching pixel sets all four
// sides, and a colour that is absent compares equal to Box{}.
struct Box {
  int x0 = 999, y0 = 999, x1 = -1, y1 = -1;
  bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

// The result is an outer bound and does not show holes inside it, which is why the tests also
// probe single pixels with PixelAt.
Box BoxOf(uint16_t colour) {
  Box box;
  const uint16_t* frame = GetFrameBuffer();
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      if (frame[y * kFrameWidth + x] != colour) continue;
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
  }
  return box;
}

uint16_t PixelAt(int x, int y) { return GetFrameBuffer()[y * kFrameWidth + x]; }

// Gives each test a headless window, known images and the selection globals in a fixed starting
// state. The libraries are left to the test, since one of them needs a screen without maps.
class MapSelect : public GameBuffersTest {
 protected:
  void SetUp() override {
    GameBuffersTest::SetUp();
    PlatformOptions options;
    options.headless = true;
    options.homeDir = home.path;
    ASSERT_EQ(PlatformInit(options), 0);
    ASSERT_EQ(OpenGameWindow(), 1);
    std::fill(BackImage, BackImage + kFramePixels, kBackColour);
    // 225 pixels make an arrow of 15 x 15, the size of the boxes that the arrow test expects.
    // Image 0 points up and image 2 points down.
    std::fill(ListArrowImages[0], ListArrowImages[0] + 225, kUpArrow);
    std::fill(ListArrowImages[2], ListArrowImages[2] + 225, kDownArrow);
    backgroundLayout = kNoBackgroundLayout;
    SetDefaultSettings();
    SeedRandom(5);
    // These globals outlive a test, so a selection, page or pending action left by the one before
    // would otherwise carry over.
    selectedMap = 0;
    mapPage = kMapPageNotChosen;
    mapPending = -1;
    ScreenId = Screen::MapSelect;
  }
  void TearDown() override {
    CloseGameWindow();
    PlatformShutdown();
    GameBuffersTest::TearDown();
  }
  // Library entries 1 and 2 with `first` and `second` maps; the first page
  // then spans both when `first` is below 9.
  void OpenLibrary(int first, int second) {
    // The second library goes on counting where the first one ends. With 4 and 7 maps the entries
    // hold maps 0 to 3 and 4 to 10, and the colours follow the map number across the two files.
    OpenTestArchive(data, {{"maplib1.dat", Concatenated(Records(0, first))},
                           {"maplib2.dat", Concatenated(Records(first, second))}});
  }
  // The press and the release both arrive before the next frame, so a key must still count when it
  // is no longer held as MapSelectFrame runs.
  void Tap(GameKey key) {
    HandleKeyDown(key);
    HandleKeyUp(key);
  }
  TempFolder home, data;
};

TEST_F(MapSelect, PreviewsAndFramesLieInTheirCells) {
  OpenLibrary(4, 7);
  // BuildMapPage is called directly, so the flickering selection frame does not cover the outlines
  // that are measured here.
  mapPage = 0;
  BuildMapPage();
  EXPECT_EQ(mapCount, 11);
  // Visible part of each preview: the black frame drawn after it covers its
  // first row.
  const int xs[3][2] = {{8, 53}, {63, 108}, {118, 164}};
  // The cells are not all equal: the third column is 47 pixels wide, the other two 46.
  const int ys[3][2] = {{35, 76}, {87, 128}, {139, 180}};
  for (int cell = 0; cell < 9; ++cell) {
    const int c = cell % 3, r = cell / 3;
    EXPECT_EQ(BoxOf(PreviewColour(cell)), (Box{xs[c][0], ys[r][0], xs[c][1], ys[r][1]})) << "map " << cell;
    EXPECT_EQ(PixelAt(xs[c][0] - 1, ys[r][0] + 5), 0) << "left band of " << cell;
    EXPECT_EQ(PixelAt(xs[c][1] + 1, ys[r][0] + 5), 0) << "right band of " << cell;
  }

  // The outline itself, two pixels thick around its box.
  const int fx[3][2] = {{6, 54}, {61, 109}, {116, 165}};
  // These are the first pixels of the four bands, so the box ends one further right and down. For
  // map 0 the outline spans 6 to 55 and 33 to 78. Its top band, rows 33 and 34, is what hides the
  // preview's first row.
  const int fy[3][2] = {{33, 77}, {85, 129}, {137, 181}};
  for (int cell = 0; cell < 9; ++cell) {
    ClearFrameBuffer(0);
    DrawMapFrame(cell, 0x1234);
    const int c = cell % 3, r = cell / 3;
    EXPECT_EQ(BoxOf(0x1234), (Box{fx[c][0], fy[r][0], fx[c][1] + 1, fy[r][1] + 1})) << "map " << cell;
    EXPECT_EQ(PixelAt(fx[c][0] + 2, fy[r][0] + 2), 0) << "inside of " << cell;
  }
}

TEST_F(MapSelect, ALaterPageShowsOnlyTheMapsThatExist) {
  OpenLibrary(4, 7);
  mapPage = 9;
  BuildMapPage();
  EXPECT_EQ(BoxOf(PreviewColour(9)), (Box{8, 35, 53, 76}));
  EXPECT_EQ(BoxOf(PreviewColour(10)), (Box{63, 35, 108, 76}));
  EXPECT_EQ(BoxOf(PreviewColour(0)), Box{});
  // The third cell is the random map's, framed; the fourth keeps the
  // background and gets no frame.
  EXPECT_EQ(PixelAt(116, 50), 0);
  EXPECT_NE(PixelAt(30, 100), 0);
  EXPECT_NE(PixelAt(6, 100), 0);
  ClearFrameBuffer(0);
  DrawMapFrame(12, 0x1234);
  DrawMapFrame(8, 0x1234);
  DrawMapFrame(-1, 0x1234);
  EXPECT_EQ(BoxOf(0x1234), Box{});
}

TEST_F(MapSelect, MovesAndPageTurnsWithTenMaps) {
  OpenLibrary(4, 6);
  struct Case {
    int32_t from;
    GameKey key;
    int32_t to, page;
  };
  const Case cases[] = {
      {7, GameKey::Down, 10, 9}, {8, GameKey::Down, 8, 0},  {6, GameKey::Down, 9, 9},
      {8, GameKey::Right, 9, 9}, {9, GameKey::Left, 8, 0},  {2, GameKey::Up, 2, 0},
      {3, GameKey::Up, 0, 0},    {0, GameKey::Left, 0, 0},  {9, GameKey::Right, 10, 9},
      {10, GameKey::Right, 10, 9}, {10, GameKey::Down, 10, 9},  // the random cell, after the last map
      {9, GameKey::Up, 6, 0},    {9, GameKey::Down, 9, 9},  {4, GameKey::Right, 5, 0},
  };
  for (const Case& c : cases) {
    selectedMap = c.from;
    mapPage = kMapPageNotChosen;
    MapSelectFrame();
    EXPECT_EQ(mapPage, c.from / 9 * 9);
    Tap(c.key);
    MapSelectFrame();
    EXPECT_EQ(selectedMap, c.to) << c.from << " " << GameKeyName(c.key);
    EXPECT_EQ(mapPage, c.page) << c.from << " " << GameKeyName(c.key);
    EXPECT_EQ(ScreenId, Screen::MapSelect);
  }
}

TEST_F(MapSelect, AMoveErasesTheOldFrameAndTheNextFrameDrawsTheNew) {
  OpenLibrary(4, 6);
  MapSelectFrame();
  ASSERT_NE(PixelAt(6, 50), 0);  // the flickering frame on map 0
  Tap(GameKey::Right);
  MapSelectFrame();
  EXPECT_EQ(selectedMap, 1);
  // The frame that handles the move puts black back on the old outline. The new one is still black
  // too, and gets its colour a frame later.
  EXPECT_EQ(PixelAt(6, 50), 0);
  EXPECT_EQ(PixelAt(61, 50), 0);
  MapSelectFrame();
  EXPECT_NE(PixelAt(61, 50), 0);
}

TEST_F(MapSelect, ArrowsTellWhereMoreMapsLie) {
  OpenLibrary(4, 6);
  MapSelectFrame();
  EXPECT_EQ(BoxOf(kDownArrow), (Box{161, 182, 175, 196}));
  EXPECT_EQ(BoxOf(kUpArrow), Box{});
  selectedMap = 9;
  mapPage = kMapPageNotChosen;
  MapSelectFrame();
  EXPECT_EQ(BoxOf(kUpArrow), (Box{161, 18, 175, 32}));
  EXPECT_EQ(BoxOf(kDownArrow), Box{});
}

TEST_F(MapSelect, DoneBuildsTheLandscapeAFrameLaterAndOpensTheShopForRed) {
  OpenLibrary(4, 6);
  selectedMap = 5;
  // Blue is set beforehand so that Red at the end proves that the screen switched the team itself.
  BattleState.currentTeam = Team::Blue;
  MapSelectFrame();
  HandleKeyDown(GameKey::B);
  MapSelectFrame();
  // The first frame after the key just records Done as pending action 2. The centre cell of the
  // height map is still 0, and the landscape is built by the next frame.
  EXPECT_EQ(mapPending, 2);
  EXPECT_EQ(ScreenId, Screen::MapSelect);
  EXPECT_EQ(HeightMap[256 + 256 * kMapSize], 0);
  MapSelectFrame();
  EXPECT_EQ(mapPending, -1);
  EXPECT_EQ(ScreenId, Screen::Shop);
  EXPECT_EQ(BattleState.currentTeam, Team::Red);
  EXPECT_GT(HeightMap[256 + 256 * kMapSize], 0);
  EXPECT_EQ(BattleState.soldierCount, 2 * (GameSettings.teamSizeIndex + 1));
  EXPECT_EQ(selectedMap, 5);  // kept for the next game
}

TEST_F(MapSelect, BackReturnsToTheSettingsAndAnotherKeyReplacesThePendingAction) {
  OpenLibrary(4, 6);
  MapSelectFrame();
  HandleKeyDown(GameKey::B);
  MapSelectFrame();
  // A new key is looked at before the pending action is carried out, so action 3 overwrites action
  // 2 and the landscape is not built.
  HandleKeyDown(GameKey::A);
  MapSelectFrame();
  EXPECT_EQ(mapPending, 3);
  MapSelectFrame();
  EXPECT_EQ(ScreenId, Screen::Settings);
  EXPECT_EQ(HeightMap[256 + 256 * kMapSize], 0);  // Done was dropped
}

// The generator's state after `draws` more draws from `state`.
uint32_t StateAfter(uint32_t state, int draws) {
  const uint32_t kept = RandomState();
  SeedRandom(state);
  for (int d = 0; d < draws; ++d) NextRandom();
  const uint32_t after = RandomState();
  SeedRandom(kept);
  return after;
}

// The random cell's seed comes from the game's generator only once its page
// is drawn, once a visit: a game that stays on the other pages draws what it
// always drew (one draw a frame, the selection's flicker), and each visit
// gets a map of its own.
TEST_F(MapSelect, TheRandomMapsSeedIsDrawnOnlyWhenItsPageIsFirstDrawnInAVisit) {
  OpenLibrary(4, 6);  // the random cell is 10, on the second page
  MapSelectFrame();   // the first page
  EXPECT_EQ(RandomState(), StateAfter(5, 1));
  EXPECT_EQ(randomMapMade, 0);
  selectedMap = 9;  // a new visit, on the second page: two draws for the seed
  mapPage = kMapPageNotChosen;
  SeedRandom(5);
  MapSelectFrame();
  ASSERT_EQ(mapPage, 9);
  EXPECT_EQ(randomMapMade, 1);
  EXPECT_EQ(RandomState(), StateAfter(5, 3));
  const int32_t firstSeed = randomMapSeed;
  Tap(GameKey::Up);  // to the first page and back: drawn again, not made again
  MapSelectFrame();
  Tap(GameKey::Down);
  MapSelectFrame();
  ASSERT_EQ(mapPage, 9);
  EXPECT_EQ(RandomState(), StateAfter(5, 5));
  EXPECT_EQ(randomMapSeed, firstSeed);
  mapPage = kMapPageNotChosen;  // another visit: another map
  MapSelectFrame();
  EXPECT_EQ(RandomState(), StateAfter(5, 8));
  EXPECT_NE(randomMapSeed, firstSeed);
}

TEST_F(MapSelect, WithoutMapsNothingMovesAndDoneKeepsTheScreen) {
  LoadFonts("none", "none");
  // LoadFonts has to come first, because the fill writes through LargeFont. With solid glyphs, any
  // text drawn differently would show up when the pages are compared.
  std::fill(LargeFont, LargeFont + kLargeFontWidth * kLargeFontHeight, 0xFFFF);  // solid glyphs
  // The 7 is a marker: a landscape built by mistake would overwrite it.
  std::fill(HeightMap, HeightMap + kMapCells, 7);
  MapSelectFrame();
  EXPECT_EQ(mapCount, 0);
  const std::vector<uint16_t> page(GetFrameBuffer(), GetFrameBuffer() + kFramePixels);
  for (GameKey key : {GameKey::Right, GameKey::Down}) {
    Tap(key);
    MapSelectFrame();
    EXPECT_EQ(selectedMap, 0);
  }
  // One frame records the action and the second tries it. Without a map it is dropped, and the
  // page must look exactly as before.
  HandleKeyDown(GameKey::Start);
  MapSelectFrame();
  MapSelectFrame();
  EXPECT_EQ(ScreenId, Screen::MapSelect);
  EXPECT_EQ(mapPending, -1);
  EXPECT_EQ(std::vector<uint16_t>(GetFrameBuffer(), GetFrameBuffer() + kFramePixels), page);
  EXPECT_EQ(HeightMap[1000], 7);
  FreeFonts();
}

TEST(DrawScaledKeyed, ScalesSkipsTheKeyAndClips) {
  std::vector<uint16_t> screen(kFramePixels, 0x4444);
  const uint16_t two[4] = {1, 2, 3, kKeyColour};
  // The target corners are inclusive, so 10 to 13 is four pixels and each source pixel covers 2 x
  // 2 of them.
  DrawScaledKeyed(screen.data(), two, 2, 2, 10, 20, 13, 23);
  auto at = [&](int x, int y) { return screen[y * kFrameWidth + x]; };
  EXPECT_EQ(at(10, 20), 1);
  EXPECT_EQ(at(11, 21), 1);
  EXPECT_EQ(at(12, 20), 2);
  EXPECT_EQ(at(10, 23), 3);
  EXPECT_EQ(at(13, 23), 0x4444);  // the key leaves what was there
  EXPECT_EQ(at(14, 20), 0x4444);

  uint16_t four[16];
  for (int i = 0; i < 16; ++i) four[i] = static_cast<uint16_t>(100 + i);
  // At a scale of 1 the clipped part must be skipped in the source as well. Screen column 0 is the
  // third source column, hence 102 at the top left instead of 100.
  DrawScaledKeyed(screen.data(), four, 4, 4, -2, 218, 1, 221);  // ASan sees any write past the screen
  EXPECT_EQ(at(0, 218), 102);
  EXPECT_EQ(at(1, 219), 107);
  DrawScaledKeyed(screen.data(), four, 4, 4, 174, -2, 177, 1);
  EXPECT_EQ(at(175, 0), 109);

  // 64 columns into 46: the step is truncated, so the last column shown is 62.
  std::vector<uint16_t> columns(64 * 64);
  // Each column has a value of its own, so a pixel on the screen names the source column it came
  // from.
  for (int i = 0; i < 64 * 64; ++i) columns[i] = static_cast<uint16_t>(1000 + i % 64);
  DrawScaledKeyed(screen.data(), columns.data(), 64, 64, 8, 34, 53, 76);
  EXPECT_EQ(at(8, 34), 1000);
  EXPECT_EQ(at(53, 76), 1062);
}

}  // namespace
