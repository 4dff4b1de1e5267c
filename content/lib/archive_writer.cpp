/*
 * Packs byte vectors with Huffman codes and writes them as a data file with a separate index.
 * PackEntry counts the bytes, BuildTree merges the counts into nodes, AssignCodes walks those
 * nodes to find each byte's path, and BitWriter appends the paths behind the stored tree.
 * WriteArchive checks and sorts the entries first, then writes the data file while it gathers the
 * index in memory. The index file is created only after the data file has been written and closed
 * without error.
 */
#include "archive_writer.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "resources/archive.h"

namespace {

// For branch b, value[b] is a finished byte when bit b of flags is set, otherwise the number of
// the node to go on from.
struct TreeNode {
  uint8_t value[2];
  uint8_t flags;
};

// A symbol's code: bit i is the branch taken at depth i, the order the reader
// takes bits in (lowest first).
struct Code {
  std::vector<uint8_t> bits;
  // Very uneven counts can give codes longer than 32 bits, so one word is not always enough.
  std::vector<uint32_t> words;  // the bits packed 32 to a word, lowest first
};

// A subtree waiting to be merged: a leaf (a byte) or a built node.
struct Pending {
  uint64_t weight;
  uint32_t order;  // ties go to the lower: bytes by value, then nodes by age
  bool leaf;
  uint8_t ref;     // the byte, or the node's number
};

// No two subtrees share an order value, so the sort has one possible result and the tree depends
// on the counts alone.
bool Lighter(const Pending& a, const Pending& b) {
  return a.weight != b.weight ? a.weight < b.weight : a.order < b.order;
}

// Merges the two lightest subtrees until one is left; each merge appends a
// node, so the root comes last and 256 bytes need 255 nodes.
std::vector<TreeNode> BuildTree(const uint64_t (&counts)[256]) {
  std::vector<Pending> pending;
  for (uint32_t byte = 0; byte < 256; ++byte) {
    if (counts[byte]) pending.push_back({counts[byte], byte, true, static_cast<uint8_t>(byte)});
  }
  std::vector<TreeNode> nodes;
  // With no byte or one distinct byte there is nothing to merge. A single node with both branches
  // as leaves (flags 3) still gives that byte a one-bit code.
  if (pending.size() <= 1) {
    uint8_t only = pending.empty() ? 0 : pending[0].ref;
    nodes.push_back({{only, only}, 3});
    return nodes;
  }
  // With counts A 5, B 2 and C 1, node 0 joins C and B, then node 1 joins node 0 and A. Taking
  // branches from the root, A is 1, C is 0 0 and B is 0 1.
  while (pending.size() > 1) {
    std::sort(pending.begin(), pending.end(), Lighter);
    TreeNode node = {{0, 0}, 0};
    for (int b = 0; b < 2; ++b) {
      node.value[b] = pending[b].ref;
      if (pending[b].leaf) node.flags |= static_cast<uint8_t>(1 << b);
    }
    uint64_t weight = pending[0].weight + pending[1].weight;
    pending.erase(pending.begin(), pending.begin() + 2);
    pending.push_back({weight, 256 + static_cast<uint32_t>(nodes.size()), false,
                       static_cast<uint8_t>(nodes.size())});
    nodes.push_back(node);
  }
  return nodes;
}

// Walks depth first with one shared path; each push is undone by the pop below, so path always
// holds the branches down to the current node.
void AssignCodes(const std::vector<TreeNode>& nodes, uint32_t at, std::vector<uint8_t>& path,
                 Code (&codes)[256]) {
  for (int b = 0; b < 2; ++b) {
    path.push_back(static_cast<uint8_t>(b));
    if ((nodes[at].flags >> b) & 1) {
      Code& code = codes[nodes[at].value[b]];
      if (code.bits.empty()) code.bits = path;  // a one-byte tree has it on both
    } else {
      AssignCodes(nodes, nodes[at].value[b], path, codes);
    }
    path.pop_back();
  }
}

struct BitWriter {
  std::vector<uint8_t>& out;
  uint64_t pending = 0;
  uint32_t count = 0;

  // Bits above length must be 0, because they are ORed in. At most 7 bits wait from earlier calls,
  // so 32 more fit easily in the 64-bit buffer.
  void Put(uint32_t bits, uint32_t length) {
    pending |= static_cast<uint64_t>(bits) << count;
    count += length;
    while (count >= 8) {
      out.push_back(static_cast<uint8_t>(pending));
      pending >>= 8;
      count -= 8;
    }
  }
  void Put(const Code& code) {
    uint32_t left = static_cast<uint32_t>(code.bits.size());
    for (uint32_t word : code.words) {
      uint32_t length = left < 32 ? left : 32;
      Put(word, length);
      left -= length;
    }
  }
  // The last byte is filled up with zero bits, which could read as more codes; the unpacked size
  // in the header tells where the entry ends.
  void Flush() {
    if (count > 0) out.push_back(static_cast<uint8_t>(pending));
    pending = 0;
    count = 0;
  }
};

void PutLe32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool NameBefore(const ArchiveEntryData& a, const ArchiveEntryData& b) {
  // Byte-wise and unsigned, as the game's lookup compares.
  size_t common = std::min(a.name.size(), b.name.size());
  int order = std::memcmp(a.name.data(), b.name.data(), common);
  // When one name begins the other, the shorter comes first: "ab" before "abc".
  return order != 0 ? order < 0 : a.name.size() < b.name.size();
}

int Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return 0;
}

bool WriteAll(PlatformFile* file, const std::vector<uint8_t>& bytes) {
  return PlatformWrite(file, bytes.data(), bytes.size()) == bytes.size();
}

}  // namespace

std::vector<uint8_t> PackEntry(const std::vector<uint8_t>& bytes) {
  uint64_t counts[256] = {};
  for (uint8_t byte : bytes) ++counts[byte];
  std::vector<TreeNode> nodes = BuildTree(counts);
  Code codes[256];
  std::vector<uint8_t> path;
  // The root is the last node, so the walk starts there.
  AssignCodes(nodes, static_cast<uint32_t>(nodes.size() - 1), path, codes);
  for (Code& code : codes) {
    code.words.assign((code.bits.size() + 31) / 32, 0);
    // A 33-bit code takes two words, and its bit 32 lands in bit 0 of the second.
    for (size_t i = 0; i < code.bits.size(); ++i) code.words[i / 32] |= uint32_t{code.bits[i]} << (i % 32);
  }

  std::vector<uint8_t> stored;
  // A Huffman code never averages more than 8 bits a byte, so bytes.size() is room enough for the
  // bit stream.
  stored.reserve(kStoredHeaderSize + kCodeNodeSize * nodes.size() + bytes.size());
  stored.push_back(static_cast<uint8_t>(nodes.size()));
  PutLe32(stored, static_cast<uint32_t>(bytes.size()));
  for (const TreeNode& node : nodes) {
    stored.insert(stored.end(), {node.value[0], node.value[1], node.flags});
  }
  BitWriter writer{stored};
  for (uint8_t byte : bytes) writer.Put(codes[byte]);
  writer.Flush();
  return stored;
}

// The length must stay below the field size so that at least one NUL ends the name, and a NUL
// inside would cut it short.
bool IsArchiveName(const std::string& name) {
  return !name.empty() && name.size() < kIndexNameSize && name.find('\0') == std::string::npos;
}

int WriteArchive(const char* indexPath, const char* dataPath, std::vector<ArchiveEntryData> entries,
                 std::string* error) {
  // All checks on names and sizes come before a file is created, so bad input leaves existing
  // files untouched.
  for (const ArchiveEntryData& entry : entries) {
    if (!IsArchiveName(entry.name)) return Fail(error, "bad entry name \"" + entry.name + "\"");
    if (entry.bytes.size() > UINT32_MAX) return Fail(error, entry.name + " is too large");
  }
  std::sort(entries.begin(), entries.end(), NameBefore);
  // After sorting, equal names are neighbours, so comparing each with the one before finds every
  // repeat.
  for (size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].name == entries[i - 1].name) return Fail(error, "repeated name " + entries[i].name);
  }

  PlatformFile* data = PlatformCreateWrite(dataPath);
  if (!data) return Fail(error, std::string("cannot create ") + dataPath);
  std::vector<uint8_t> index;
  uint64_t offset = 0;
  bool ok = true;
  for (const ArchiveEntryData& entry : entries) {
    std::vector<uint8_t> stored = PackEntry(entry.bytes);
    if (offset + stored.size() > UINT32_MAX) {
      ok = false;
      if (error) *error = "archive too large at " + entry.name;
      break;
    }
    uint8_t name[kIndexNameSize] = {};
    std::memcpy(name, entry.name.data(), entry.name.size());
    index.insert(index.end(), name, name + kIndexNameSize);
    PutLe32(index, static_cast<uint32_t>(offset));
    PutLe32(index, static_cast<uint32_t>(stored.size()));
    if (!WriteAll(data, stored)) {
      ok = false;
      if (error) *error = std::string("cannot write ") + dataPath;
      break;
    }
    offset += stored.size();
  }
  // The file is closed after a failure too, and testing ok keeps the first error message from
  // being replaced.
  if (!PlatformClose(data) && ok) {
    ok = false;
    if (error) *error = std::string("cannot write ") + dataPath;
  }
  if (!ok) return 0;

  PlatformFile* file = PlatformCreateWrite(indexPath);
  if (!file) return Fail(error, std::string("cannot create ") + indexPath);
  bool written = WriteAll(file, index);
  // The close stands first in the condition so that it runs even when the write failed.
  if (!PlatformClose(file) || !written) return Fail(error, std::string("cannot write ") + indexPath);
  return 1;
}
