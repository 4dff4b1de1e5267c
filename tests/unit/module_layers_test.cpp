// The game's modules stand in layers, and a file may include only from its
// own module or one below it: the machine at the bottom, the program at the
// top. A new module needs a place in the table before it can build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {
// Bottom to top, each with the header whose opening paragraph says what the
// module is and what it may use.
struct Layer {
  const char* module;
  const char* mainHeader;
};
const Layer kLayers[] = {
    {"platform", "platform/platform.h"},      // the machine
    {"core", "core/frame_clock.h"},           // FrameBuffer, keys, clock and pump, settings, screen, random
    {"resources", "resources/archive.h"},     // archives, pictures, blits, fonts
    {"sound", "sound/sound.h"},               // effects and music
    {"terrain", "terrain/terrain_maps.h"},    // maps, tables, synthesis, minimap
    {"battle", "battle/battle_state.h"},      // the battle's state and rules, no drawing
    {"view", "view/renderer.h"},              // camera, renderer, panel picture
    {"frontend", "frontend/front_end.h"},     // the screens
    {"shell", "shell/frame_loop.h"},          // the program
};

// System headers that only one folder may include.
struct PrivateHeader {
  const char* pattern;  // a regular expression over the name between < >
  const char* folder;   // the only folder (below src/) that may include it
};
const PrivateHeader kPrivateHeaders[] = {
    {"SDL2?/.*|SDL.*\\.h", "platform/sdl/"},
    {"mikmod\\.h", "sound/"},
    {"enet/.*", "platform/net/"},
};

int LayerOf(const std::string& module) {
  for (size_t i = 0; i < std::size(kLayers); ++i) {
    if (module == kLayers[i].module) return static_cast<int>(i);
  }
  return -1;
}

std::string ModuleOf(const std::string& path) { return path.substr(0, path.find('/')); }

// "platform, core, resources": the modules up to and including `layer`.
std::string UpTo(int layer) {
  std::string names;
  for (int i = 0; i <= layer; ++i) names += std::string(i ? ", " : "") + kLayers[i].module;
  return names;
}

// What is wrong with the includes of one file, `path` relative to src/
// ("terrain/minimap.cpp"): one message a wrong line, naming file and include.
std::vector<std::string> LayerFaults(const std::string& path, const std::string& text) {
  std::vector<std::string> faults;
  const std::string module = ModuleOf(path);
  const int layer = LayerOf(module);
  if (layer < 0) {
    faults.push_back(path + ": module '" + module + "' has no place in the layer table");
    return faults;
  }
  static const std::regex kInclude(R"(^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"])");
  std::string line;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    line = text.substr(at, end - at);
    at = end + 1;
    std::smatch match;
    if (!std::regex_search(line, match, kInclude)) continue;
    const std::string name = match[2];
    if (match[1] == "<") {
      for (const PrivateHeader& header : kPrivateHeaders) {
        if (std::regex_match(name, std::regex(header.pattern)) && path.rfind(header.folder, 0) != 0) {
          faults.push_back(path + " includes <" + name + ">: only src/" + header.folder + " may");
        }
      }
      continue;
    }
    const int target = LayerOf(ModuleOf(name));
    if (target < 0) {
      faults.push_back(path + " includes \"" + name + "\": not a header of a module in the table");
    } else if (target > layer) {
      faults.push_back(path + " includes \"" + name + "\": " + module + " may include only from " +
                       UpTo(layer));
    }
  }
  return faults;
}

TEST(ModuleLayers, EveryIncludeOfTheGamePointsDown) {
  const std::filesystem::path src = std::filesystem::path(DRAVLENS_SOURCE_DIR) / "src";
  std::vector<std::string> faults;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    const std::string path = std::filesystem::relative(entry.path(), src).generic_string();
    if (path.find('/') == std::string::npos) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& fault : LayerFaults(path, text)) faults.push_back(fault);
    ++files;
  }
  EXPECT_GT(files, 50) << "the source tree was not found at " << src;
  for (const Layer& layer : kLayers) {
    std::ifstream header(src / layer.mainHeader);
    std::string opening;
    std::getline(header, opening);
    EXPECT_EQ(opening.rfind(std::string("// Module ") + layer.module, 0), 0u) << layer.mainHeader;
  }
  std::string report;
  for (const std::string& fault : faults) report += "  " + fault + "\n";
  EXPECT_TRUE(faults.empty()) << "includes against the layers:\n" << report;
}

TEST(ModuleLayers, PlantedFaultsAreNamed) {
  struct Case {
    const char* path;
    const char* text;
    const char* fault;  // a part of the one message expected; nullptr: none
  };
  const Case cases[] = {
      {"terrain/minimap.cpp", "#include \"terrain/minimap.h\"\n#include \"view/panel_cache.h\"\n",
       "terrain/minimap.cpp includes \"view/panel_cache.h\": terrain may include only from platform, core, resources, sound, terrain"},
      {"sound/sound.cpp", "  #  include \"shell/frame_loop.h\"  // indented\n", "sound may include only from"},
      {"platform/headless/script.cpp", "#include \"core/screen_id.h\"\n", "platform may include only from platform"},
      {"battle/flight.cpp", "#include \"battle/battle_state.h\"\n#include \"terrain/heights.h\"\n#include <cmath>\n",
       nullptr},
      {"shell/main.cpp", "#include \"frontend/splash.h\"\n#include \"platform/platform.h\"\n", nullptr},
      {"battle/flight.cpp", "// #include \"view/renderer.h\" was here\n", nullptr},
      {"ai/think.cpp", "#include \"battle/battle_state.h\"\n", "module 'ai' has no place"},
      {"view/renderer.cpp", "#include \"renderer_cast.h\"\n", "not a header of a module"},
      {"frontend/splash.cpp", "#include <SDL2/SDL.h>\n", "only src/platform/sdl/ may"},
      {"platform/sdl/sdl_input.cpp", "#include <SDL.h>\n", nullptr},
      {"terrain/heights.cpp", "#include <mikmod.h>\n", "only src/sound/ may"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> faults = LayerFaults(c.path, c.text);
    if (!c.fault) {
      EXPECT_TRUE(faults.empty()) << c.path << ": " << (faults.empty() ? "" : faults[0]);
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << c.text;
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
  }
}
}  // namespace
