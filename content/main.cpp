// dravlens-content: makes the game's Graph archives (and, if asked, PNG
// previews of everything in them for people to look at), and the desktop's
// icons.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "art/icons/icons.h"
#include "registry.h"

namespace {
const char kUsage[] = "usage: dravlens-content [--out DIR] [--preview DIR] [--icons DIR]\n";

// The desktop icons, into a folder made if missing.
int WriteIcons(const std::string& folder, std::string* error) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return WriteDesktopIcons(folder, error);
}
}  // namespace

int main(int argc, char** argv) {
  std::string out = ".";
  std::string preview;
  std::string icons;
  for (int i = 1; i < argc; ++i) {
    bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--preview") == 0 && hasValue) {
      preview = argv[++i];
    } else if (std::strcmp(argv[i], "--icons") == 0 && hasValue) {
      icons = argv[++i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  ContentRegistry registry;
  RegisterAllContent(&registry);
  std::vector<GeneratedEntry> entries;
  std::string error;
  const std::string graph = out + "/Graph";
  if (!GenerateContent(registry, &entries, &error) || !WriteArchives(entries, graph, &error) ||
      (!preview.empty() && !WritePreviews(registry, entries, graph, preview, &error)) ||
      (!icons.empty() && !WriteIcons(icons, &error))) {
    std::fprintf(stderr, "dravlens-content: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
