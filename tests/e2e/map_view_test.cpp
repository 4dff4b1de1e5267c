// dravlens-map view and orbit run as a separate program on a small library of
// its own, checked pixel for pixel against the game's own view drawn here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "png_read.h"
#include "resources/archive.h"
#include "run_process.h"
#include "shell/buffers.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "temp_folder.h"
#include "terrain/angle_tables.h"
#include "terrain/build_terrain.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "terrain/terrain_maps.h"
#include "view/camera.h"
#include "view/renderer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A picture in the archives' colour-mapped TGA form: vertical bands of the
// given colours, each of which survives the game's conversion exactly.
Bytes BandedTga(int w, int h, const std::vector<uint16_t>& colours) {
  Bytes file(18 + 768 + static_cast<size_t>(w) * h, 0);
  file[1] = 1;
  file[2] = 1;
  file[6] = 1;  // 256 palette entries
  file[7] = 24;
  file[12] = static_cast<uint8_t>(w);
  file[13] = static_cast<uint8_t>(w >> 8);
  file[14] = static_cast<uint8_t>(h);
  file[15] = static_cast<uint8_t>(h >> 8);
  file[16] = 8;
  for (size_t i = 0; i < colours.size(); ++i) {
    file[18 + 3 * i] = static_cast<uint8_t>((colours[i] & 31) << 3);
    file[19 + 3 * i] = static_cast<uint8_t>((colours[i] >> 5 & 63) << 2);
    file[20 + 3 * i] = static_cast<uint8_t>((colours[i] >> 11) << 3);
  }
  const size_t pixels = 18 + 768;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      file[pixels + static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(x * colours.size() / w);
    }
  }
  return file;
}

// Two maps: hills around a lake and a ridge between two seas; skies 2 and 4.
MapRecord TestMap(int which) {
  MapRecord record = {};
  for (int y = 0; y < kRecordSize; ++y) {
    for (int x = 0; x < kRecordSize; ++x) {
      const int i = x + kRecordSize * y;
      const int d = which == 0 ? (x - 30) * (x - 30) + (y - 34) * (y - 34) : 4 * (x - 32) * (x - 32);
      const int hills = which == 0 ? 120 + ((x * 7 + y * 13) % 60) : 0;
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

class MapViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(data.File("Graph"));
    Bytes library;
    for (int which = 0; which < 2; ++which) {
      Bytes stored(kMapRecordBytes);
      EncodeMapRecord(TestMap(which), stored.data());
      library.insert(library.end(), stored.begin(), stored.end());
    }
    std::vector<std::string> files = {"maplib1.dat", "sky2.tga", "sky4.tga", "tile11.tga"};
    Write("maplib1.dat", library);
    Write("sky2.tga", BandedTga(kSkyWidth, kSkyHeight, {0x5D1F, 0x7E7F, 0x3A9F, 0x94BF}));
    Write("sky4.tga", BandedTga(kSkyWidth, kSkyHeight, {0x2945, 0x4A69, 0x18E3}));
    Write("tile11.tga", BandedTga(kTileSize, kTileSize, {0x1A7F, 0x127A, 0x2B1F}));
    const uint16_t ramps[10] = {0xEF55, 0xC64F, 0x9CC8, 0x7BEF, 0xFFFF, 0x4C62, 0x3BA4, 0x6B4D, 0x8C71, 0xF7BE};
    for (int i = 0; i < 10; ++i) {
      const std::string name = "tile" + std::to_string(i + 1) + ".tga";
      Write(name, BandedTga(kTileSize, kTileSize, {ramps[i], static_cast<uint16_t>(ramps[i] ^ 0x0841)}));
      files.push_back(name);
    }
    std::vector<std::string> pack = {DRAVLENS_PACK, "create", data.File("Graph/dravlen3.idx")};
    for (const std::string& f : files) pack.push_back(sources.File(f));
    const ProcessResult made = RunProcess(pack);
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }

  void Write(const std::string& name, const Bytes& bytes) const {
    sources.Write(name, std::string(bytes.begin(), bytes.end()));
  }

  ProcessResult Map(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {DRAVLENS_MAP, "--data", data.path};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess(all);
  }

  TempFolder data, sources, out;
};

// The game as the tool sets it up (ten soldiers a map, random seed 1), with
// the test's archive; draws map `number` after `place` has set the camera.
struct InProcessView {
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
  BuildLandscape(record);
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
  for (int i = 31 * kViewSize; i < kViewPixels; ++i) landscape += DepthBuffer[i] != kNoDepth;
  EXPECT_GT(landscape, 0);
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
  BuildLandscape(record);
  SetCameraStartValues(&Camera, game.pixels.data(), DepthBuffer);
  ExpectPicture(out.File("start.png"), game.Draw());
}

TEST_F(MapViewTest, OnSoldierFramesTheSoldierAsTheBattleDoes) {
  const ProcessResult made = Map({"view", "0", out.File("s.png"), "--on-soldier", "3", "--yaw", "200"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  InProcessView game(data.File("Graph/"));
  static MapRecord record;
  ASSERT_EQ(LoadMapRecord(0, &record), 1);
  BuildTerrainFromRecord(record, 0);
  BattleState.soldiers[3].aimHeading = 200;
  SetCameraStartValues(&Camera, game.pixels.data(), DepthBuffer);
  PlaceCameraOnSoldier(&Camera, 3);
  FrameSoldier(3);
  ExpectPicture(out.File("s.png"), game.Draw());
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
  BuildLandscape(record);
  Soldier& centre = BattleState.soldiers[0];
  centre = {};
  centre.x = centre.y = 65536;
  centre.z = HeightMap[256 + kMapSize * 256];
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
    EXPECT_NE(result.output.find("usage"), std::string::npos) << args.back();
  }
  EXPECT_FALSE(out.Exists("x.png"));
  const ProcessResult missing = Map({"view", "2", png});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("no map 2"), std::string::npos) << missing.output;
  const ProcessResult unwritable = Map({"view", "0", out.File("no/such/folder/x.png")});
  EXPECT_EQ(unwritable.exitCode, 1);
}

}  // namespace
