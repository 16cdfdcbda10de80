// The few POSIX file calls the storage code makes, behind an interface so tests can fail any of them.
// Calls return what POSIX returns (-1 and errno on failure).
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace engine {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const char* path, int flags, int mode) = 0;
  virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  virtual int Unlink(const char* path) = 0;
};

/// The process's real file system.
[[nodiscard]] FileSystem& RealFileSystem();

}  // namespace engine
