// dravlens-content: makes the game's Graph archives (and, if asked, PNG
// previews of everything in them for people to look at).
#include <cstdio>
#include <cstring>
#include <string>

#include "registry.h"

namespace {
const char kUsage[] = "usage: dravlens-content [--out DIR] [--preview DIR]\n";
}

int main(int argc, char** argv) {
  std::string out = ".";
  std::string preview;
  for (int i = 1; i < argc; ++i) {
    bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--preview") == 0 && hasValue) {
      preview = argv[++i];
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
      (!preview.empty() && !WritePreviews(registry, entries, graph, preview, &error))) {
    std::fprintf(stderr, "dravlens-content: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
