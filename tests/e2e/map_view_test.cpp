// dravlens-map view and orbit run as a separate program on a small library of
// its own, checked pixel for pixel against the game's own view drawn here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/build_terrain.h"
#include "core/random.h"
#include "core/settings.h"
#include "map_tool_fixture.h"
#include "png_read.h"
#include "resources/archive.h"
#include "run_process.h"
#include "shell/buffers.h"
#include "temp_folder.h"
#include "terrain/angle_tables.h"
#include "terrain/build_landscape.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "terrain/terrain_maps.h"
#include "view/camera.h"
#include "view/panel_cache.h"
#include "view/renderer.h"

namespace {

// Two maps: hills around a lake and a ridge between two seas; skies 2 and 4.
MapRecord TestMap(int which) {
  MapRecord record = {};
  for (int y = 0; y < kRecordSize; ++y) {
    for (int x = 0; x < kRecordSize; ++x) {
      const int i = x + kRecordSize * y;
      const int d = which == 0 ? (x - 30) * (x - 30) + (y - 34) * (y - 34) : 4 * (x - 32) * (x - 32);
      const int hills = which == 0 ? 120 + ((x * 7 + y * 13) % 60) : 0;
      // Map 0 is a lake while d < 60, hills of 120 to 179 while d < 900 and sea beyond: (40, 34)
      // has d = 100 and height 120 + 722 % 60 = 122. Map 1 falls from 200 at column 32 to 31 at
      // columns 19 and 45, then to 0.
      const int lake = d < 60 ? 0 : d < 900 ? hills : 0, ridge = d < 700 ? 200 - d / 4 : 0;
      record.heights[i] = static_cast<uint8_t>(which == 0 ? lake : ridge);
      record.materials[i] = static_cast<uint8_t>((x + y) % 2);
    }
  }
  for (int k = 0; k < kKeyHeightCount; ++k) {
    record.tileIds[kMaterialCount * k + 0] = static_cast<uint16_t>(1 + k);
    record.tileIds[kMaterialCount * k + 1] = static_cast<uint16_t>(6 + k);
  }
  record.skyId = static_cast<uint16_t>(which == 0 ? 2 : 4);
  record.waterTileId = 11;
  return record;
}

// Two bands a tile, so the cast's texture steps show; more for the skies.
std::vector<uint16_t> BandedTile(int number) {
  const uint16_t ramps[10] = {0xEF55, 0xC64F, 0x9CC8, 0x7BEF, 0xFFFF, 0x4C62, 0x3BA4, 0x6B4D, 0x8C71, 0xF7BE};
  // The XOR flips one low-order bit in each of red, green and blue, so the bands differ just
  // enough for an exact comparison to tell them apart: 0xEF55 goes with 0xE714.
  return {ramps[number - 1], static_cast<uint16_t>(ramps[number - 1] ^ 0x0841)};
}

class MapViewTest : public MapToolFixture {
 protected:
  void SetUp() override {
    MakeData({TestMap(0), TestMap(1)},
             {{0x5D1F, 0x7E7F, 0x3A9F, 0x94BF}, {0x2945, 0x4A69, 0x18E3}, {0x1A7F, 0x127A, 0x2B1F}, BandedTile});
  }
};

// The game as the tool sets it up (ten soldiers a map, random seed 1), with
// the test's archive; draws map `number` after `place` has set the camera.
struct InProcessView {
  // The defaults come before teamSizeIndex, which they would overwrite, and the archive is opened
  // before its maps are counted. The seed must be the tool's, and nothing else may draw random
  // numbers between here and the build, or the soldiers would land elsewhere than in the tool's
  // picture.
  explicit InProcessView(const std::string& graph) {
    ReserveBuffers();
    BuildAngleTables();
    BuildReciprocalTable();
    SetDefaultSettings();
    GameSettings.teamSizeIndex = 4;
    SeedRandom(1);
    OpenArchive((graph + "dravlen3.idx").c_str(), (graph + "dravlen3.dat").c_str(), 3);
    CountLibraryMaps();
  }
  ~InProcessView() {
    ReleaseTileImages();
    ReleaseBuffers();
    ResetArchives();
    ResetRenderer();
  }
  // Resetting the renderer first keeps a view free of what an earlier one left, as in the orbit
  // test's eight draws. The result is a copy, so it stays unchanged when pixels is drawn into
  // again.
  std::vector<uint16_t> Draw() {
    ResetRenderer();
    RenderView();
    return pixels;
  }
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kViewPixels);
};

uint8_t Widen(int value, int bits) { return static_cast<uint8_t>(value << (8 - bits) | value >> (2 * bits - 8)); }

// The PNG shows exactly the RGB565 view.
void ExpectPicture(const std::string& path, const std::vector<uint16_t>& view) {
  RgbImage image;
  ASSERT_TRUE(ReadPng(path, &image)) << path;
  ASSERT_EQ(image.width, kViewSize);
  ASSERT_EQ(image.height, kViewSize);
  // Wrong pixels are counted and reported once, as a mismatch may touch the whole picture. The
  // ASSERTs above end just this function; the calling test goes on.
  int wrong = 0;
  for (int y = 0; y < kViewSize; ++y) {
    for (int x = 0; x < kViewSize; ++x) {
      const uint16_t c = view[x + kViewSize * y];
      const unsigned char* p = image.At(x, y);
      wrong += p[0] != Widen(c >> 11, 5) || p[1] != Widen(c >> 5 & 63, 6) || p[2] != Widen(c & 31, 5);
    }
  }
  EXPECT_EQ(wrong, 0) << path;
}

TEST_F(MapViewTest, ViewDrawsTheMapFromTheCameraGiven) {
  const ProcessResult made = Map({"view", "1", out.File("v.png"), "--look", "60000", "70000", "--yaw", "100",
                                  "--eye-height", "6000", "--back", "5000", "--horizon", "-150", "--detail", "30"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  EXPECT_NE(made.output.find("map 1: look 60000 70000, yaw 100, eye height 6000, back 5000, horizon -150, detail 30"),
            std::string::npos)
      << made.output;

  InProcessView game(data.File("Graph/"));
  static MapRecord record;
  ASSERT_EQ(LoadMapRecord(1, &record), 1);
  BuildLandscape(record, PanelCache);
  // The start values have to come before the fields that the command line changes, or they would
  // overwrite them. Detail is a setting, not a camera field, and is set apart.
  SetCameraStartValues(&Camera, game.pixels.data(), DepthBuffer);
  Camera.lookX = 60000;
  Camera.lookY = 70000;
  Camera.yaw = 100;
  Camera.eyeHeight = 6000;
  Camera.backDistance = 5000;
  Camera.horizon = -150;
  GameSettings.detail = 30;
  const std::vector<uint16_t> view = game.Draw();
  ExpectPicture(out.File("v.png"), view);
  // Horizon row 30: sky down to it, and below it landscape and sea only.
  EXPECT_EQ(view[5 * kViewSize], SkyImage[(127 - 25) * kSkyWidth + 8 * (100 & 31)]);
  int landscape = 0;
  // Two equal pictures could both be empty of land, so this counts the pixels under the horizon to
  // which the draw gave a depth.
  for (int i = 31 * kViewSize; i < kViewPixels; ++i) landscape += DepthBuffer[i] != kNoDepth;
  EXPECT_GT(landscape, 0);
}

TEST_F(MapViewTest, AnOptionsValueMayFollowAnEqualsSign) {
  const ProcessResult spaced = Map({"view", "1", out.File("a.png"), "--look", "60000", "70000", "--yaw", "100"});
  const ProcessResult joined = RunProcess(
      {DRAVLENS_MAP, "--data=" + data.path, "view", "1", out.File("b.png"), "--look=60000", "70000", "--yaw=100"});
  ASSERT_EQ(spaced.exitCode, 0) << spaced.output;
  ASSERT_EQ(joined.exitCode, 0) << joined.output;
  EXPECT_NE(joined.output.find("look 60000 70000, yaw 100"), std::string::npos) << joined.output;
  EXPECT_TRUE(out.Read("a.png") == out.Read("b.png"));
  const ProcessResult empty = RunProcess({DRAVLENS_MAP, "--data=", "list"});
  EXPECT_EQ(empty.exitCode, 2);
  EXPECT_NE(empty.output.find("--data needs a folder"), std::string::npos) << empty.output;
}

TEST_F(MapViewTest, WithoutOptionsTheCameraKeepsItsStartValues) {
  const ProcessResult made = Map({"view", "0", out.File("start.png")});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  EXPECT_NE(made.output.find("look 78240 18176, yaw 60, eye height 7500, back 7500, horizon -50, detail 70"),
            std::string::npos)
      << made.output;
  InProcessView game(data.File("Graph/"));
  static MapRecord record;
  ASSERT_EQ(LoadMapRecord(0, &record), 1);
  BuildLandscape(record, PanelCache);
  SetCameraStartValues(&Camera, game.pixels.data(), DepthBuffer);
  ExpectPicture(out.File("start.png"), game.Draw());
}

TEST_F(MapViewTest, OnSoldierFramesTheSoldierAsTheBattleDoes) {
  const ProcessResult made = Map({"view", "0", out.File("s.png"), "--on-soldier", "3", "--yaw", "200"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  InProcessView game(data.File("Graph/"));
  static MapRecord record;
  ASSERT_EQ(LoadMapRecord(0, &record), 1);
  // Soldier 3 needs a position here, so the battle's terrain build is used where the other tests
  // call BuildLandscape.
  BuildTerrainFromRecord(record, 0, PanelCache);
  // The heading goes into the soldier, not the camera: PlaceCameraOnSoldier and FrameSoldier are
  // given the soldier's number and no yaw, so it must be set before them.
  BattleState.soldiers[3].aimHeading = 200;
  SetCameraStartValues(&Camera, game.pixels.data(), DepthBuffer);
  PlaceCameraOnSoldier(&Camera, 3);
  FrameSoldier(3);
  ExpectPicture(out.File("s.png"), game.Draw());
  // Put together after the framing, which decides these fields; the distance back is 6000 here
  // against 7500 in the start values.
  char camera[160];
  std::snprintf(camera, sizeof camera, "look %d %d, yaw 200, eye height %d, back 6000, horizon %d", Camera.lookX,
                Camera.lookY, Camera.eyeHeight, Camera.horizon);
  EXPECT_NE(made.output.find(camera), std::string::npos) << made.output << "\nexpected " << camera;
}

TEST_F(MapViewTest, OrbitShowsTheCentreFromEightSides) {
  const ProcessResult made = Map({"orbit", "1", out.File("ring")});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  EXPECT_NE(made.output.find("map 1: 8 views around its centre"), std::string::npos) << made.output;
  InProcessView game(data.File("Graph/"));
  static MapRecord record;
  ASSERT_EQ(LoadMapRecord(1, &record), 1);
  BuildLandscape(record, PanelCache);
  // Soldier 0 is borrowed as a marker at the centre: 65536 is 256 cells of 256 units, and the
  // height comes from that same cell, so the landscape must be built first.
  Soldier& centre = BattleState.soldiers[0];
  centre = {};
  centre.x = centre.y = 65536;
  centre.z = HeightMap[256 + kMapSize * 256];
  // Eight headings 32 apart, 0 to 224, make the full turn of 256. The start values are set again
  // each time, so no framing carries over to the next picture; the names run from yaw000 to
  // yaw224.
  for (int heading = 0; heading < 256; heading += 32) {
    centre.aimHeading = heading;
    SetCameraStartValues(&Camera, game.pixels.data(), DepthBuffer);
    PlaceCameraOnSoldier(&Camera, 0);
    FrameSoldier(0);
    char name[32];
    std::snprintf(name, sizeof name, "ring/yaw%03d.png", heading);
    ExpectPicture(out.File(name), game.Draw());
  }
}

TEST_F(MapViewTest, BadArgumentsExitTwoAndMissingMapsOne) {
  const std::string png = out.File("x.png");
  // Each entry breaks one rule: an argument or value missing, a number unreadable or out of range,
  // an unknown option, or two options that exclude each other. Soldiers count from 0, so 10 is the
  // first number past a team of ten, as 256 is for yaw.
  const std::vector<std::vector<std::string>> bad = {
      {"view"},
      {"view", "0"},
      {"view", "zero", png},
      {"view", "0", png, "--yaw"},
      {"view", "0", png, "--yaw", "256"},
      {"view", "0", png, "--look", "100"},
      {"view", "0", png, "--detail", "4"},
      {"view", "0", png, "--horizon", "51"},
      {"view", "0", png, "--horizon", "-201"},
      {"view", "0", png, "--on-soldier", "10"},
      {"view", "0", png, "--on-soldier", "1", "--look", "0", "0"},
      {"view", "0", png, "--zoom", "2"},
      {"orbit", "0"},
      {"orbit", "-1", out.path},
  };
  for (const std::vector<std::string>& args : bad) {
    const ProcessResult result = Map(args);
    EXPECT_EQ(result.exitCode, 2) << args.back();
    EXPECT_NE(result.output.find("Try 'dravlens-map --help'."), std::string::npos) << args.back();
  }
  EXPECT_FALSE(out.Exists("x.png"));
  const ProcessResult missing = Map({"view", "2", png});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("no map 2"), std::string::npos) << missing.output;
  const ProcessResult unwritable = Map({"view", "0", out.File("no/such/folder/x.png")});
  EXPECT_EQ(unwritable.exitCode, 1);
}

}  // namespace
