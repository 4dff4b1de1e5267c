// Folders, memory status and the single-instance lock on POSIX.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/key_config.h"
#include "platform/platform.h"
#ifdef DRAVLENS_WEB
#include "platform/web/web_js.h"
#endif

#ifndef DRAVLENS_INSTALL_DATADIR
#define DRAVLENS_INSTALL_DATADIR "/usr/local/share/dravlens"
#endif

namespace {
// The descriptor that holds the instance lock, or -1 while this process has none; it must stay
// open, since closing it drops the lock.
int gLockFd = -1;

// An empty string becomes "/", the root, so callers rule out empty option values first.
std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates every missing folder of `path` with mode 0700.
bool MakeFolders(const std::string& path) {
  // Starting at 1 skips a leading slash: "/a/b" tries "/a" at i = 2, then "/a/b" at i = 4. Parents
  // come first because mkdir makes one level at a time.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    if (IsDirectory(part)) continue;
    // EEXIST is accepted because another process may make the folder between the check and this
    // call.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}
}  // namespace

std::string PlatformProgramFolder() {
  char buffer[PATH_MAX];
  // readlink adds no NUL, so the string is built from the returned length.
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return "./";
  std::string path(buffer, static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string PlatformDataFolder() {
  const PlatformOptions& options = PlatformCurrentOptions();
  if (!options.dataDir.empty()) return WithSlash(options.dataDir);
  // A build folder holds Graph/ beside the program; an installed game keeps
  // it in share/dravlens beside bin/, wherever the prefix was given; last the
  // prefix the build was configured for.
  const std::string program = PlatformProgramFolder();
  for (const std::string& folder : {program, program + "../share/dravlens/", WithSlash(DRAVLENS_INSTALL_DATADIR)}) {
    if (IsDirectory(folder + "Graph")) return folder;
  }
  // No candidate holds Graph/; the program's folder is returned unchecked.
  return program;
}

namespace {
// The player's folder as PlatformUserFolder names it, with a trailing '/'.
std::string UserFolderName() {
  const PlatformOptions& options = PlatformCurrentOptions();
  std::string folder;
  if (!options.homeDir.empty()) {
    folder = options.homeDir;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    folder = xdg;
    folder += "/dravlens";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = home;
    folder += "/.local/share/dravlens";
  } else {
    folder = ".";
  }
  return WithSlash(folder);
}
}  // namespace

std::string PlatformUserFolder() {
  const std::string folder = UserFolderName();
  MakeFolders(folder.substr(0, folder.size() - 1));
  return folder;
}

namespace {
std::string gAliasName, gAliasTarget;

const char* Aliased(const char* name) {
  return !gAliasName.empty() && gAliasName == name ? gAliasTarget.c_str() : name;
}
}  // namespace

void PlatformSetUserFileAlias(const char* name, const char* target) {
  gAliasName = name ? name : "";
  gAliasTarget = target ? target : "";
}

std::string PlatformUserPath(const char* name) { return PlatformUserFolder() + Aliased(name); }

std::string PlatformUserLookupPath(const char* name) { return UserFolderName() + Aliased(name); }

// Settings a player edits by hand belong with the desktop's configuration,
// not with the game's data; --home keeps a run's files together.
std::string PlatformConfigPath() {
  const PlatformOptions& options = PlatformCurrentOptions();
  std::string folder;
  if (!options.homeDir.empty()) {
    folder = options.homeDir;
  } else if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    folder = std::string(xdg) + "/dravlens";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = std::string(home) + "/.config/dravlens";
  } else {
    folder = ".";
  }
  folder = WithSlash(folder);
  MakeFolders(folder.substr(0, folder.size() - 1));
  return folder + "keys.conf";
}

uint64_t PlatformAvailableMemory() {
  const PlatformOptions& options = PlatformCurrentOptions();
  if (options.headless && options.haveFreeMemory) return options.freeMemory;
  return PlatformMemoryInfoAvailable("/proc/meminfo");
}

namespace {
// The kB figure of a "MemAvailable: N kB" line in bytes, into `bytes`; false
// for any other line, or a figure that does not fit.
bool MemAvailableBytes(const char* line, uint64_t* bytes) {
  const char kName[] = "MemAvailable:";
  if (std::strncmp(line, kName, sizeof kName - 1) != 0) return false;
  const char* figure = line + sizeof kName - 1;
  while (*figure == ' ' || *figure == '\t') ++figure;
  if (*figure < '0' || *figure > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long kib = std::strtoull(figure, &end, 10);
  if (errno == ERANGE || kib > UINT64_MAX / 1024 || std::strncmp(end, " kB", 3) != 0) return false;
  *bytes = static_cast<uint64_t>(kib) * 1024;
  return true;
}
}  // namespace

uint64_t PlatformMemoryInfoAvailable(const char* path) {
  FILE* meminfo = std::fopen(path, "r");
  if (!meminfo) return kPlatformMemoryUnknown;
  char line[256];
  uint64_t bytes = kPlatformMemoryUnknown;
  bool found = false;
  while (!found && std::fgets(line, sizeof line, meminfo)) found = MemAvailableBytes(line, &bytes);
  std::fclose(meminfo);
  return bytes;
}

#ifdef DRAVLENS_WEB
// emscripten's flock pretends to succeed, so every copy would think it held
// the lock (and clear another's replacements): the page or node holds it.
namespace {
bool gWebLock = false;
}  // namespace

int PlatformTakeInstanceLock() {
  if (gWebLock) return 1;
  const std::string path = PlatformUserPath("dravlens.lock");
  const int taken = web_take_instance_lock(path.c_str());
  gWebLock = taken == 1;
  // PlatformRemoveStaleReplacements asks for it by the descriptor.
  if (gWebLock) gLockFd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (gWebLock && gLockFd < 0) gLockFd = 0;
  return taken;
}

void PlatformReleaseInstanceLock() {
  if (!gWebLock) return;
  if (gLockFd > 0) close(gLockFd);
  gLockFd = -1;
  gWebLock = false;
  web_release_instance_lock(PlatformUserPath("dravlens.lock").c_str());
}
#else
int PlatformTakeInstanceLock() {
  if (gLockFd >= 0) return 1;
  std::string path = PlatformUserPath("dravlens.lock");
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? 0 : -1;
  }
  gLockFd = fd;
  return 1;
}

void PlatformReleaseInstanceLock() {
  if (gLockFd < 0) return;
  flock(gLockFd, LOCK_UN);
  close(gLockFd);
  gLockFd = -1;
}
#endif

namespace {
// `entry` is `name` + ".new-" and the six letters or digits mkostemp puts in.
bool IsReplacementOf(const char* entry, const std::string& name) {
  const std::string prefix = name + ".new-";
  if (std::strncmp(entry, prefix.c_str(), prefix.size()) != 0) return false;
  const char* tail = entry + prefix.size();
  if (std::strlen(tail) != 6) return false;
  for (; *tail; ++tail) {
    const char c = *tail;
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}
}  // namespace

// A link or folder of the same name is left alone: unlinkat takes only the
// name, so even a file swapped for a link meanwhile loses just the link.
void PlatformRemoveStaleReplacements(const char* name) {
  if (gLockFd < 0) return;
  DIR* folder = opendir(UserFolderName().c_str());
  if (!folder) return;
  const int fd = dirfd(folder);
  while (const dirent* entry = readdir(folder)) {
    struct stat info;
    if (!IsReplacementOf(entry->d_name, name)) continue;
    if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    unlinkat(fd, entry->d_name, 0);
  }
  closedir(folder);
}

namespace {
// Points stderr at /dev/null; the descriptor that keeps where it wrote
// before. Where there is none to keep it in (no descriptor to spare, or no
// stderr), -1 and stderr as it was: the libraries had better speak than
// stderr be lost for the rest of the run.
int SendStderrNowhere() {
  const int kept = dup(STDERR_FILENO);
  if (kept < 0) return -1;
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const bool sent = nowhere >= 0 && dup2(nowhere, STDERR_FILENO) >= 0;
  if (nowhere >= 0) close(nowhere);
  if (sent) return kept;
  close(kept);
  return -1;
}
}  // namespace

void PlatformQuietLibraries(bool quiet) {
  static int saved = -1;
  if (PlatformCurrentOptions().verbose) return;
  std::fflush(stderr);
  if (quiet && saved < 0) {
    saved = SendStderrNowhere();
  } else if (!quiet && saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
    saved = -1;
  }
}
