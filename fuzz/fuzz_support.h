// Scratch files and archives for the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "resources/archive.h"

// A private folder, made once and removed at exit; kept on the heap so it
// outlives the exit.
inline const std::string& ScratchFolder() {
  static const std::string* folder = [] {
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/dravlens-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
    return new std::string(pattern);
  }();
  return *folder;
}

inline void WriteScratchFile(const std::string& path, const uint8_t* bytes, size_t size) {
  PlatformFile* file = PlatformCreateWrite(path.c_str());
  if (!file) std::abort();
  PlatformWrite(file, bytes, size);
  PlatformClose(file);
}

struct FuzzEntry {
  const char* name;  // entries are given in name order
  const uint8_t* bytes;
  size_t size;
};

namespace fuzz_detail {
inline void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// A complete tree of depth 8, bit 0 at the root: each stream byte decodes to
// itself, so the fuzzer's bytes reach the loaders unchanged.
inline uint8_t AddNode(std::vector<uint8_t>& nodes, int depth, int prefix) {
  uint8_t node[3];
  if (depth == 7) {
    node[0] = static_cast<uint8_t>(prefix);
    node[1] = static_cast<uint8_t>(prefix | 0x80);
    node[2] = 3;
  } else {
    node[0] = AddNode(nodes, depth + 1, prefix);
    node[1] = AddNode(nodes, depth + 1, prefix | 1 << depth);
    node[2] = 0;
  }
  nodes.insert(nodes.end(), node, node + 3);
  return static_cast<uint8_t>(nodes.size() / 3 - 1);
}

inline const std::vector<uint8_t>& PlainTree() {
  static const std::vector<uint8_t> nodes = [] {
    std::vector<uint8_t> made;
    AddNode(made, 0, 0);
    return made;
  }();
  return nodes;
}
}  // namespace fuzz_detail

// An archive whose entries hold exactly the given bytes.
inline void WriteFuzzArchive(const std::string& indexPath, const std::string& dataPath,
                             const std::vector<FuzzEntry>& entries) {
  using fuzz_detail::PlainTree;
  using fuzz_detail::PutLe32;
  std::vector<uint8_t> index, data;
  for (const FuzzEntry& e : entries) {
    char name[kIndexNameSize] = {};
    std::strncpy(name, e.name, kIndexNameSize - 1);
    index.insert(index.end(), name, name + kIndexNameSize);
    PutLe32(index, static_cast<uint32_t>(data.size()));
    PutLe32(index, static_cast<uint32_t>(kStoredHeaderSize + PlainTree().size() + e.size));
    data.push_back(static_cast<uint8_t>(PlainTree().size() / kCodeNodeSize));
    PutLe32(data, static_cast<uint32_t>(e.size));
    data.insert(data.end(), PlainTree().begin(), PlainTree().end());
    data.insert(data.end(), e.bytes, e.bytes + e.size);
  }
  WriteScratchFile(indexPath, index.data(), index.size());
  WriteScratchFile(dataPath, data.data(), data.size());
}
