// A player's own maps through dravlens-map: the game's maps written out as
// pictures and read back, maps made from pictures drawn here, packed into a
// user folder, and what a player gets told when a picture will not do.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/archive.h"
#include "run_process.h"
#include "temp_folder.h"
#include "terrain/map_record.h"

namespace {

const std::string kGraph = std::string(DRAVLENS_BUILD_DIR) + "/Graph/";

ProcessResult Map(const std::vector<std::string>& args) {
  std::vector<std::string> line = {DRAVLENS_MAP, "--data", DRAVLENS_BUILD_DIR};
  line.insert(line.end(), args.begin(), args.end());
  return RunProcess(line);
}

// A grey picture of w x h pixels, each the height `at` gives it.
template <typename Height>
bool WriteGreyPng(const std::string& path, int w, int h, const Height& at) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(at(x, y, w, h));
  }
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(w);
  png.height = static_cast<png_uint_32>(h);
  png.format = PNG_FORMAT_GRAY;
  return png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

// A round island with a wide flat top and a hill on it, on any canvas.
int Island(int x, int y, int w, int h) {
  const double d = std::hypot((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5) / 0.42;
  const double land = d >= 1 ? 0 : d <= 0.8 ? 1 : (1 - d) / 0.2;
  const double hill = d < 0.3 ? (0.3 - d) / 0.3 : 0;
  return static_cast<int>(land * 80 + hill * 60);
}

// The library's stored bytes of map n, read here as the game reads them.
std::vector<uint8_t> StoredMap(int32_t n) {
  OpenArchive((kGraph + "dravlen3.idx").c_str(), (kGraph + "dravlen3.dat").c_str(), 3);
  std::vector<uint8_t> stored;
  static MapRecord record;
  if (n < CountLibraryMaps() && LoadMapRecord(n, &record)) {
    stored.resize(kMapRecordBytes);
    EncodeMapRecord(record, stored.data());
  }
  ResetArchives();
  return stored;
}

std::string Lines(const std::string& text, size_t first) {
  size_t at = 0;
  for (size_t i = 0; i < first && at != std::string::npos; ++i) at = text.find('\n', at) + 1;
  return text.substr(at);
}

class OwnMaps : public ::testing::Test {
 protected:
  TempFolder folder;
};

// Everything a record holds comes back: heights, materials, tiles, sky,
// water tile, and the preview the game's synthesis makes of them.
TEST_F(OwnMaps, ExportThenImportGivesTheLibrarysOwnRecord) {
  for (int n : {0, 5, 17, 27}) {
    SCOPED_TRACE("map " + std::to_string(n));
    const std::string out = folder.File("export" + std::to_string(n)), back = folder.File("import" + std::to_string(n));
    const ProcessResult exported = Map({"export", std::to_string(n), out});
    ASSERT_EQ(exported.exitCode, 0) << exported.output;
    const ProcessResult imported = Map(
        {"import", out + "/heights.png", back, "--materials", out + "/materials.png", "--settings", out + "/map.txt"});
    ASSERT_EQ(imported.exitCode, 0) << imported.output;
    const std::vector<uint8_t> library = StoredMap(n);
    ASSERT_EQ(library.size(), kMapRecordBytes);
    const std::string made = folder.Read("import" + std::to_string(n) + "/map.dat");
    ASSERT_EQ(made.size(), kMapRecordBytes);
    EXPECT_TRUE(library == std::vector<uint8_t>(made.begin(), made.end()));
  }
}

// The picture's size does not matter: shrunk or enlarged, the same island
// keeps its shape, and bands by height give the high ground the second theme.
TEST_F(OwnMaps, AHeightPictureOfAnySizeMakesTheSameIsland) {
  std::vector<std::string> records;
  for (int side : {24, 64, 300}) {
    const std::string picture = folder.File("island" + std::to_string(side) + ".png");
    ASSERT_TRUE(WriteGreyPng(picture, side, side * 5 / 4, Island));
    const std::string out = folder.File("made" + std::to_string(side));
    const ProcessResult made = Map({"import", picture, out, "--theme", "temperate,arctic"});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    records.push_back(folder.Read("made" + std::to_string(side) + "/map.dat"));
    ASSERT_EQ(records.back().size(), kMapRecordBytes);
  }
  MapRecord small, large;
  DecodeMapRecord(reinterpret_cast<const uint8_t*>(records[0].data()), &small);
  DecodeMapRecord(reinterpret_cast<const uint8_t*>(records[2].data()), &large);
  int far = 0;
  for (int i = 0; i < kRecordCells; ++i) far += std::abs(small.heights[i] - large.heights[i]) > 16;
  EXPECT_LT(far, kRecordCells / 50);
  EXPECT_EQ(large.heights[0], 0);                        // the corner is sea
  EXPECT_EQ(large.materials[32 + 64 * 32], 1);           // the hill is the arctic band
  EXPECT_EQ(large.materials[32 + 64 * 12], 0);           // the shelf the temperate one
  EXPECT_EQ(large.tileIds[kMaterialCount * 2 + 1], 33);  // arctic at height 128
}

// The game's maps come first whatever the pack holds; the player's follow
// them, and a pack's other entries stay in it.
TEST_F(OwnMaps, APackInTheUserFolderAddsItsMapsAfterTheGamesOwn) {
  const std::string home = folder.File("home"), pack = home + "/Graph/dravlen.idx";
  const ProcessResult before = Map({"--home", home, "list"});
  ASSERT_EQ(before.exitCode, 0) << before.output;
  const size_t builtIn = std::count(before.output.begin(), before.output.end(), '\n');
  ASSERT_GT(builtIn, 0u);

  // A player's pack already holding a note and a map entry of an older pack.
  std::filesystem::create_directories(home + "/Graph");
  folder.Write("note.txt", "kept");
  folder.Write("maplib7.dat", std::string(kMapRecordBytes, '\0'));
  ASSERT_EQ(RunProcess({DRAVLENS_PACK, "create", pack, folder.File("note.txt"), folder.File("maplib7.dat")}).exitCode,
            0);

  ASSERT_TRUE(WriteGreyPng(folder.File("island.png"), 200, 200, Island));
  ASSERT_EQ(Map({"import", folder.File("island.png"), folder.File("a")}).exitCode, 0);
  ASSERT_EQ(Map({"import", folder.File("island.png"), folder.File("b"), "--theme", "desert"}).exitCode, 0);
  const ProcessResult packed = Map({"pack", folder.File("a"), folder.File("b"), pack});
  ASSERT_EQ(packed.exitCode, 0) << packed.output;

  const ProcessResult after = Map({"--home", home, "list"});
  ASSERT_EQ(after.exitCode, 0) << after.output;
  EXPECT_EQ(after.output.substr(0, before.output.size()), before.output);
  const std::string own = Lines(after.output, builtIn);
  EXPECT_EQ(own.substr(0, own.find(" placeable")), std::to_string(builtIn) + " maplib6.dat record 0 sky 1");
  EXPECT_NE(own.find(std::to_string(builtIn + 1) + " maplib6.dat record 1 sky 6"), std::string::npos) << own;
  EXPECT_EQ(std::count(own.begin(), own.end(), '\n'), 2);

  const ProcessResult entries = RunProcess({DRAVLENS_PACK, "list", pack});
  EXPECT_NE(entries.output.find("note.txt"), std::string::npos) << entries.output;
  EXPECT_NE(entries.output.find("maplib6.dat"), std::string::npos) << entries.output;
  EXPECT_EQ(entries.output.find("maplib7.dat"), std::string::npos) << entries.output;
}

// Each fault is one line that names it, exit 1, and no record left behind.
TEST_F(OwnMaps, APictureThatWillNotDoIsOneClearLineAndNothingWritten) {
  ASSERT_TRUE(WriteGreyPng(folder.File("island.png"), 128, 128, Island));
  ASSERT_TRUE(WriteGreyPng(folder.File("tiny.png"), 12, 40, Island));
  ASSERT_TRUE(WriteGreyPng(folder.File("flat.png"), 64, 64, [](int, int, int, int) { return 0; }));
  folder.Write("text.png", "not a picture at all\n");
  const std::string whole = folder.Read("island.png");
  folder.Write("cut.png", whole.substr(0, whole.size() / 2));
  folder.Write("afile", "in the way");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* says;
  };
  const std::string island = folder.File("island.png"), out = folder.File("out");
  const std::vector<Case> cases = {
      {"not a PNG", {folder.File("text.png"), out}, "is not a PNG picture"},
      {"cut short", {folder.File("cut.png"), out}, "is damaged"},
      {"too small", {folder.File("tiny.png"), out}, "is 12 x 40 pixels: a map picture needs at least 16 x 16"},
      {"missing materials", {island, out, "--materials", folder.File("none.png")}, "none.png cannot be read"},
      {"all sea", {folder.File("flat.png"), out}, "cells where a soldier may stand"},
      {"unknown theme", {island, out, "--theme", "moon"}, "no theme 'moon'"},
      {"folder in the way", {island, folder.File("afile") + "/out"}, "cannot make"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"import"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult result = Map(args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output.rfind("dravlens-map: ", 0), 0u) << result.output;
    EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  const ProcessResult notARecord = Map({"pack", folder.File("nowhere"), folder.File("pack/dravlen.idx")});
  EXPECT_EQ(notARecord.exitCode, 1);
  EXPECT_NE(notARecord.output.find("is not a map record"), std::string::npos) << notARecord.output;
  EXPECT_FALSE(std::filesystem::exists(folder.File("pack")));
}

}  // namespace
