// Plain files on POSIX: the game's file service.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#ifdef DRAVLENS_WEB
#include "platform/backend.h"
#endif

struct PlatformFile {
  int fd = -1;
  bool replacing = false;
  bool scratch = false;     // made anew at finalPath; removed if it failed
  bool durable = false;     // replacing: on disk before it takes the name
  bool failed = false;      // a write came up short: do not commit
  std::string finalPath;    // replacing and scratch files only
  std::string tempPath;
};

namespace {
PlatformFile* Wrap(int fd) {
  if (fd < 0) return nullptr;
  PlatformFile* file = new PlatformFile;
  file->fd = fd;
  return file;
}
}  // namespace

namespace {
// Opens for reading without waiting: a FIFO or a device where a file should
// be would hold the game until something wrote to it. Anything but a
// regular file is refused, as missing, and said once.
int OpenRegular(const char* path, int flags) {
  const int fd = open(path, flags | O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    std::fprintf(stderr, "dravlens: %s is not a plain file; it is left alone\n", path);
    close(fd);
    return -1;
  }
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

PlatformFile* PlatformOpenRead(const char* path) { return Wrap(OpenRegular(path, 0)); }

// Asked with the ids open would use, not the real ones; only a regular file
// is one PlatformOpenRead opens.
bool PlatformCanRead(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode) && faccessat(AT_FDCWD, path, R_OK, AT_EACCESS) == 0;
}

// A link planted where the file should be is not followed: creating through
// it would make a file wherever it points.
PlatformFile* PlatformOpenReadCreate(const char* path) { return Wrap(OpenRegular(path, O_CREAT | O_NOFOLLOW)); }

PlatformFile* PlatformCreateWrite(const char* path) {
  return Wrap(open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
}

namespace {
// The new file is made under a fresh name of its own (never one that exists,
// so never through a planted link) and renamed over `path` when complete.
// PlatformRemoveStaleReplacements knows these names by their ".new-" and six
// letters or digits.
PlatformFile* CreateBeside(const char* path, bool durable) {
  std::string temp = std::string(path) + ".new-XXXXXX";
  PlatformFile* file = Wrap(mkostemp(temp.data(), O_CLOEXEC));
  if (!file) return nullptr;
  file->replacing = true;
  file->durable = durable;
  file->finalPath = path;
  file->tempPath = temp;
  return file;
}
}  // namespace

#ifdef DRAVLENS_WEB
// emscripten's fsync syncs a whole IndexedDB mount (under node it finds no
// mount and fails): the page's sync after the rename keeps the file instead.
constexpr bool kSyncBeforeRename = false;
#else
constexpr bool kSyncBeforeRename = true;
#endif

PlatformFile* PlatformCreateReplacing(const char* path) { return CreateBeside(path, kSyncBeforeRename); }

// Renaming over the old copy instead would make the file system write the
// new one out at once (ext4 does for every rename over a file), several
// milliseconds for the effects start-up extracts one after another.
PlatformFile* PlatformCreateScratch(const char* path) {
  if (unlink(path) != 0 && errno != ENOENT) return nullptr;
  PlatformFile* file = Wrap(open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file) return nullptr;
  file->scratch = true;
  file->finalPath = path;
  return file;
}

size_t PlatformRead(PlatformFile* file, void* buffer, size_t bytes) {
  if (!file) return 0;
  size_t done = 0;
  char* out = static_cast<char*>(buffer);
  while (done < bytes) {
    ssize_t got = read(file->fd, out + done, bytes - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

size_t PlatformWrite(PlatformFile* file, const void* buffer, size_t bytes) {
  if (!file) return 0;
  size_t done = 0;
  const char* in = static_cast<const char*>(buffer);
  while (done < bytes) {
    ssize_t put = write(file->fd, in + done, bytes - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  if (done < bytes) file->failed = true;
  return done;
}

int64_t PlatformFileSize(PlatformFile* file) {
  struct stat info;
  if (!file || fstat(file->fd, &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

int PlatformSeek(PlatformFile* file, uint64_t position) {
  if (!file) return 0;
  return lseek(file->fd, static_cast<off_t>(position), SEEK_SET) == static_cast<off_t>(position) ? 1 : 0;
}

int PlatformClose(PlatformFile* file) {
  if (!file) return 0;
  int ok = 1;
  if (file->replacing) {
    if (file->failed || (file->durable && fsync(file->fd) != 0)) ok = 0;
    if (close(file->fd) != 0) ok = 0;
    if (ok && rename(file->tempPath.c_str(), file->finalPath.c_str()) != 0) ok = 0;
    if (!ok) unlink(file->tempPath.c_str());
#ifdef DRAVLENS_WEB
    if (ok) WebUserFileReplaced();  // settings and saves outlive the page
#endif
  } else {
    if (close(file->fd) != 0 || (file->scratch && file->failed)) ok = 0;
    if (!ok && file->scratch) unlink(file->finalPath.c_str());
  }
  delete file;
  return ok;
}

namespace {
bool WriteWhole(PlatformFile* file, const void* bytes, size_t size) {
  if (!file) return false;
  const bool written = PlatformWrite(file, bytes, size) == size;
  return PlatformClose(file) && written;
}

// The folder `name` leads through, opened from `folder` one folder at a time,
// never through a link; -1 when one is missing or a link. `*file` is the last
// part of `name`.
int OpenFoldersOnTheWay(const char* folder, const std::string& name, std::string* file) {
  int at = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  size_t start = 0;
  for (size_t slash; at >= 0 && (slash = name.find('/', start)) != std::string::npos; start = slash + 1) {
    const std::string part = name.substr(start, slash - start);
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    const int next = part == "." || part == ".." ? -1 : openat(at, part.c_str(), flags);
    close(at);
    at = next;
  }
  *file = name.substr(start);
  return at;
}
}  // namespace

bool PlatformWriteWholeFile(const char* path, const void* bytes, size_t size) {
  return WriteWhole(PlatformCreateWrite(path), bytes, size);
}

// Made as the user's own files are (their umask says who else may read them):
// pictures and reports to look at and to pass on.
bool PlatformWriteWholeFileInside(const char* folder, const char* name, const void* bytes, size_t size) {
  std::string file;
  const int at = OpenFoldersOnTheWay(folder, name, &file);
  if (at < 0) return false;
  int fd = -1;
  if (file != "." && file != ".." && (unlinkat(at, file.c_str(), 0) == 0 || errno == ENOENT)) {
    fd = openat(at, file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  }
  close(at);
  return WriteWhole(Wrap(fd), bytes, size);
}
