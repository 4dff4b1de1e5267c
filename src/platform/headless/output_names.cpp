/*
 * Decides where a script may write by resolving paths on disk instead of trusting their text. The
 * output folder is to be resolved first; a name's folder part is then resolved below it and the
 * two are compared folder by folder. A refusal sets a message and gives false. Nothing is created
 * or opened here.
 */
#include "platform/headless/output_names.h"

#include <cstdlib>
#include <vector>

#include <sys/stat.h>

#include "platform/echo.h"

namespace {
// A path's folder names in order; "/a//b/" gives a, b.
std::vector<std::string> Parts(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    // With a trailing '/', start equals the size for one more round, which finds an empty piece
    // and adds nothing.
    start = slash + 1;
  }
  return parts;
}

// Compared name by name: "/out/ab" does not lie inside "/out/a".
bool LiesInside(const std::vector<std::string>& folder, const std::vector<std::string>& path) {
  if (path.size() < folder.size()) return false;
  for (size_t i = 0; i < folder.size(); ++i) {
    if (path[i] != folder[i]) return false;
  }
  return true;
}

bool RealPath(const std::string& path, std::string* real) {
  char* resolved = realpath(path.c_str(), nullptr);
  // Given a null buffer, realpath allocates the result, hence the free below; it fails when a part
  // of the path does not exist.
  if (!resolved) return false;
  *real = resolved;
  std::free(resolved);
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Refuse(std::string* why, const std::string& name, const char* reason) {
  *why = "'" + Echo(name) + "' " + reason;
  return false;
}
}  // namespace

bool RealOutputFolder(const std::string& folder, std::string* real) {
  return RealPath(folder, real) && IsFolder(*real);
}

std::string ScriptFolder(const std::string& scriptPath) {
  const size_t slash = scriptPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : scriptPath.substr(0, slash);
}

bool ResolveOutputName(const std::string& real, const std::string& name, std::string* inside, std::string* why) {
  if (name.empty() || name[0] == '/') return Refuse(why, name, "is not a name inside the output folder");
  const size_t slash = name.rfind('/');
  const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  if (file.empty() || file == "." || file == "..") return Refuse(why, name, "names no file");
  std::string folder = real;
  // Just the folder part is resolved, since the file itself may not exist yet and realpath would
  // fail on it.
  if (slash != std::string::npos && !RealPath(real + "/" + name.substr(0, slash), &folder)) {
    return Refuse(why, name, "is in a folder that is not there");
  }
  if (!IsFolder(folder)) return Refuse(why, name, "is in something that is not a folder");
  const std::vector<std::string> base = Parts(real), at = Parts(folder);
  if (!LiesInside(base, at)) return Refuse(why, name, "leads out of the output folder");
  struct stat info;
  // lstat looks at the link itself where stat would follow it. A file not there yet fails lstat
  // and is accepted.
  if (lstat((folder + "/" + file).c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    return Refuse(why, name, "is a link; a script writes only plain files");
  }
  inside->clear();
  // The first base.size() parts equal the output folder: with real "/out" and folder "/out/b",
  // x.png gives "b/x.png".
  for (size_t i = base.size(); i < at.size(); ++i) *inside += at[i] + "/";
  *inside += file;
  return true;
}
