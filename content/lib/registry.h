// The generator's table of contents: every entry of every Graph archive,
// with the function that makes it. Art modules add their entries here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "picture.h"

struct ContentEntry {
  std::string archive;  // "dravlen1", ...
  std::string name;     // the entry's name inside it
  bool isPicture = false;
  PictureFormat format;                          // pictures only
  std::function<Picture()> draw;                 // pictures only
  std::function<std::vector<uint8_t>()> make;    // everything else
  // Instead of make, for entries that check what they make: 0 with a reason
  // fails the whole generation.
  std::function<int(std::vector<uint8_t>*, std::string*)> makeChecked;
};

// Extra looks at finished content (a font's sample sheet, a map sheet): run
// after the archives are written, with them open in the archive slots.
struct ContentPreview {
  std::string name;  // file name stem in the preview folder
  std::function<Picture()> draw;
};

struct ContentRegistry {
  std::vector<ContentEntry> entries;
  std::vector<ContentPreview> previews;
};

void AddPicture(ContentRegistry* registry, const std::string& archive, const std::string& name,
                const PictureFormat& format, std::function<Picture()> draw);
void AddBytes(ContentRegistry* registry, const std::string& archive, const std::string& name,
              std::function<std::vector<uint8_t>()> make);
void AddCheckedBytes(ContentRegistry* registry, const std::string& archive, const std::string& name,
                     std::function<int(std::vector<uint8_t>*, std::string*)> make);
void AddPreview(ContentRegistry* registry, const std::string& name, std::function<Picture()> draw);

// Every module's entries (content/art/).
void RegisterAllContent(ContentRegistry* registry);

struct GeneratedEntry {
  std::string archive;
  std::string name;
  std::vector<uint8_t> bytes;
  bool isPicture = false;
  IndexedPicture picture;  // pictures only, as quantised
};

// Makes every entry. 0 with a message when one breaks its rules.
int GenerateContent(const ContentRegistry& registry, std::vector<GeneratedEntry>* out, std::string* error);
// Writes <graphFolder>/<archive>.idx and .dat for every archive named.
int WriteArchives(const std::vector<GeneratedEntry>& entries, const std::string& graphFolder, std::string* error);
// Every picture at 1x and 3x as PNG, then the registry's previews (which
// read the archives in graphFolder through the game's own loaders).
int WritePreviews(const ContentRegistry& registry, const std::vector<GeneratedEntry>& entries,
                  const std::string& graphFolder, const std::string& previewFolder, std::string* error);
