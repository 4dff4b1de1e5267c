/*
 * Turns a registry of entry makers into archive bytes, files on disk and PNG previews. The Add
 * functions only store callbacks; nothing is drawn or made until GenerateContent runs them in the
 * order they were added. Its results feed WriteArchives, which groups them by archive, and
 * WritePreviews, which decodes the quantised pictures kept beside the bytes. WriteArchives must
 * run before WritePreviews on the same graph folder, because preview callbacks run with those
 * files opened. Functions that can fail return 0 and set the error text.
 */
#include "registry.h"

#include <filesystem>
#include <map>
#include <set>

#include "archive_writer.h"
#include "platform/platform.h"
#include "resources/archive.h"

void AddPicture(ContentRegistry* registry, const std::string& archive, const std::string& name,
                const PictureFormat& format, std::function<Picture()> draw) {
  ContentEntry entry;
  entry.archive = archive;
  entry.name = name;
  entry.isPicture = true;
  entry.format = format;
  entry.draw = std::move(draw);
  registry->entries.push_back(std::move(entry));
}

void AddBytes(ContentRegistry* registry, const std::string& archive, const std::string& name,
              std::function<std::vector<uint8_t>()> make) {
  ContentEntry entry;
  entry.archive = archive;
  entry.name = name;
  entry.make = std::move(make);
  registry->entries.push_back(std::move(entry));
}

void AddCheckedBytes(ContentRegistry* registry, const std::string& archive, const std::string& name,
                     std::function<int(std::vector<uint8_t>*, std::string*)> make) {
  ContentEntry entry;
  entry.archive = archive;
  entry.name = name;
  entry.makeChecked = std::move(make);
  registry->entries.push_back(std::move(entry));
}

void AddPreview(ContentRegistry* registry, const std::string& name, std::function<Picture()> draw) {
  registry->previews.push_back({name, std::move(draw)});
}

// Stops at the first entry that fails, leaving the entries finished before it in `out`. Callers
// use the list only on a return of 1.
int GenerateContent(const ContentRegistry& registry, std::vector<GeneratedEntry>* out, std::string* error) {
  std::set<std::string> seen;
  out->clear();
  for (const ContentEntry& entry : registry.entries) {
    // The key joins archive and name, so the same name may appear in two archives but not twice in
    // one.
    if (!seen.insert(entry.archive + "/" + entry.name).second) {
      *error = entry.name + ": made twice";
      return 0;
    }
    if (entry.name.size() > 19) {
      *error = entry.name + ": names are at most 19 characters";
      return 0;
    }
    GeneratedEntry made;
    made.archive = entry.archive;
    made.name = entry.name;
    made.isPicture = entry.isPicture;
    if (entry.isPicture) {
      std::string why;
      if (!QuantisePicture(entry.draw(), entry.format, &made.picture, &why)) {
        *error = entry.name + ": " + why;
        return 0;
      }
      // The bytes come from the quantised picture, which stays in `made` so that previews show the
      // reduced colours and not the drawing.
      made.bytes = EncodeTga(made.picture);
    } else if (entry.makeChecked) {
      std::string why;
      if (!entry.makeChecked(&made.bytes, &why)) {
        *error = entry.name + ": " + why;
        return 0;
      }
    } else {
      // An empty result counts as failure here, since a plain maker has no other way to report
      // one. A checked maker decides for itself and may succeed with no bytes.
      made.bytes = entry.make();
      if (made.bytes.empty()) {
        *error = entry.name + ": made nothing";
        return 0;
      }
    }
    out->push_back(std::move(made));
  }
  return 1;
}

int WriteArchives(const std::vector<GeneratedEntry>& entries, const std::string& graphFolder, std::string* error) {
  std::error_code ignored;
  std::filesystem::create_directories(graphFolder, ignored);
  std::map<std::string, std::vector<ArchiveEntryData>> archives;
  // Entries keep their generated order within each archive. The bytes are copied because the
  // caller still owns the list and hands it to WritePreviews afterwards.
  for (const GeneratedEntry& entry : entries) archives[entry.archive].push_back({entry.name, entry.bytes});
  for (auto& [archive, contents] : archives) {
    std::string base = graphFolder + "/" + archive;
    if (!WriteArchive((base + ".idx").c_str(), (base + ".dat").c_str(), std::move(contents))) {
      *error = "cannot write " + base + ".idx/.dat";
      return 0;
    }
  }
  return 1;
}

namespace {
// Alpha is dropped, so a sheet's transparent pixels show whatever colour they hold.
std::vector<uint16_t> To565(const Picture& picture) {
  std::vector<uint16_t> pixels(picture.argb.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    uint32_t p = picture.argb[i];
    pixels[i] = Rgb565(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
  }
  return pixels;
}

// The enlarged file is tried only after the plain one succeeds, and a failure of either is
// reported under the plain name.
int WriteBoth(const std::string& stem, const std::vector<uint16_t>& pixels, int w, int h, std::string* error) {
  if (WritePng565((stem + ".png").c_str(), pixels.data(), w, h, 1) &&
      WritePng565((stem + "@3x.png").c_str(), pixels.data(), w, h, 3)) {
    return 1;
  }
  *error = "cannot write " + stem + ".png";
  return 0;
}

void OpenGenerated(const std::string& graphFolder, const std::vector<GeneratedEntry>& entries) {
  ResetArchives();
  // The set gives each archive one slot however many entries it has, numbered from 1 in name
  // order.
  std::set<std::string> archives;
  for (const GeneratedEntry& entry : entries) archives.insert(entry.archive);
  int slot = 1;
  for (const std::string& archive : archives) {
    std::string base = graphFolder + "/" + archive;
    OpenArchive((base + ".idx").c_str(), (base + ".dat").c_str(), slot++);
  }
}
}  // namespace

int WritePreviews(const ContentRegistry& registry, const std::vector<GeneratedEntry>& entries,
                  const std::string& graphFolder, const std::string& previewFolder, std::string* error) {
  std::error_code ignored;
  std::filesystem::create_directories(previewFolder, ignored);
  for (const GeneratedEntry& entry : entries) {
    if (!entry.isPicture) continue;
    // Only the last extension goes: "a.b.tga" gives "a.b", and a name without a dot is kept whole,
    // as rfind then returns npos.
    std::string stem = previewFolder + "/" + entry.name.substr(0, entry.name.rfind('.'));
    if (!WriteBoth(stem, DecodeIndexed(entry.picture), entry.picture.width, entry.picture.height, error)) return 0;
  }
  OpenGenerated(graphFolder, entries);
  // From here a failure leaves the loop instead of returning, so the slots are closed on both
  // outcomes.
  int ok = 1;
  for (const ContentPreview& preview : registry.previews) {
    Picture sheet = preview.draw();
    if (!WriteBoth(previewFolder + "/" + preview.name, To565(sheet), sheet.width, sheet.height, error)) {
      ok = 0;
      break;
    }
  }
  for (int slot = 0; slot < kArchiveSlotCount; ++slot) CloseArchive(slot);
  return ok;
}
