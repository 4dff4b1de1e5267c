// A fresh folder under the system's temporary folder, removed with its files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Makes a folder of its own when constructed and deletes it with all its contents when destroyed.
// Copying is barred because both copies would delete the same folder. The path keeps its trailing
// slash so that File can join names by plain concatenation; if mkdtemp fails it stays empty, and
// the destructor then removes nothing.
struct TempFolder {
  std::string path;  // ends in '/'

  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dravlens-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    path = made ? std::string(made) + "/" : std::string();
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string File(const std::string& name) const { return path + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(File(name), std::ios::binary);
    out << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
};
