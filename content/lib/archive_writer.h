// Writes resource archives the game reads: an index of 28-byte records sorted
// by name and a data file of entries, each packed with a Huffman tree built
// from its own byte frequencies. Same input, same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ArchiveEntryData {
  std::string name;  // 1 ... 19 bytes, no NUL
  std::vector<uint8_t> bytes;
};

// The stored form of one entry: node count, unpacked size, the tree (at most
// 255 nodes, root last) and the bit stream. An entry of 0 bytes gets one node.
std::vector<uint8_t> PackEntry(const std::vector<uint8_t>& bytes);

// A name the index can hold.
bool IsArchiveName(const std::string& name);

// Writes both files, entries in name order. 1 on success; 0 for a bad or
// repeated name, an archive too large for 32-bit offsets, or a failed write,
// with the reason in *error when given.
int WriteArchive(const char* indexPath, const char* dataPath, std::vector<ArchiveEntryData> entries,
                 std::string* error = nullptr);
