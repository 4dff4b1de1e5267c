// A data folder of the tests' own for dravlens-map: a library of test maps,
// two skies, a water tile and two materials' tiles, packed into dravlen3,
// beside the game's own dravlen1 and dravlen2.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "run_process.h"
#include "temp_folder.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"

// A picture in the archives' colour-mapped TGA form: vertical bands of the
// given colours, each of which survives the game's conversion exactly.
inline std::vector<uint8_t> BandedTga(int w, int h, const std::vector<uint16_t>& colours) {
  std::vector<uint8_t> file(18 + 768 + static_cast<size_t>(w) * h, 0);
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
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      file[18 + 768 + static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(x * colours.size() / w);
    }
  }
  return file;
}

// The pictures a test library uses: skies 2 and 4, water tile 11, and tiles
// 1 ... 10 for materials 0 and 1 (see the test maps' tileIds).
struct TestPictures {
  std::vector<uint16_t> sky2, sky4, water;
  std::vector<uint16_t> (*tile)(int number);  // colours of tile 1 ... 10
};

class MapToolFixture : public ::testing::Test {
 protected:
  void MakeData(const std::vector<MapRecord>& maps, const TestPictures& pictures) {
    std::filesystem::create_directories(data.File("Graph"));
    // The game's own pictures and sounds beside the maps made here: the tool
    // refuses a data folder without all three of the game's archives.
    for (const char* file : {"dravlen1.idx", "dravlen1.dat", "dravlen2.idx", "dravlen2.dat"}) {
      std::filesystem::copy_file(std::string(DRAVLENS_BUILD_DIR) + "/Graph/" + file,
                                 data.File(std::string("Graph/") + file),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<uint8_t> library;
    for (const MapRecord& map : maps) {
      std::vector<uint8_t> stored(kMapRecordBytes);
      EncodeMapRecord(map, stored.data());
      library.insert(library.end(), stored.begin(), stored.end());
    }
    Write("maplib1.dat", library);
    Write("sky2.tga", BandedTga(kSkyWidth, kSkyHeight, pictures.sky2));
    Write("sky4.tga", BandedTga(kSkyWidth, kSkyHeight, pictures.sky4));
    Write("tile11.tga", BandedTga(kTileSize, kTileSize, pictures.water));
    std::vector<std::string> pack = {DRAVLENS_PACK, "create", data.File("Graph/dravlen3.idx"),
                                     sources.File("maplib1.dat"), sources.File("sky2.tga"),
                                     sources.File("sky4.tga"), sources.File("tile11.tga")};
    for (int number = 1; number <= 10; ++number) {
      const std::string name = "tile" + std::to_string(number) + ".tga";
      Write(name, BandedTga(kTileSize, kTileSize, pictures.tile(number)));
      pack.push_back(sources.File(name));
    }
    const ProcessResult made = RunProcess(pack);
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }

  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    sources.Write(name, std::string(bytes.begin(), bytes.end()));
  }

  ProcessResult Map(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {DRAVLENS_MAP, "--data", data.path};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess(all);
  }

  TempFolder data, sources, out;
};
