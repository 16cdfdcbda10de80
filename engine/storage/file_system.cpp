// The real file system: straight POSIX calls, retrying only interrupted ones.
#include "engine/storage/file_system.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

class PosixFileSystem final : public FileSystem {
 public:
  int Open(const char* path, int flags, int mode) override {
    int fd = -1;
    do fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
  }
  ssize_t Write(int fd, const void* data, size_t size) override {
    ssize_t n = -1;
    do n = ::write(fd, data, size);
    while (n < 0 && errno == EINTR);
    return n;
  }
  int Fsync(int fd) override {
    int r = -1;
    do r = ::fsync(fd);
    while (r < 0 && errno == EINTR);
    return r;
  }
  // Not retried: after an interrupted close the descriptor state is unspecified on Linux.
  int Close(int fd) override { return ::close(fd); }
  int Rename(const char* from, const char* to) override { return std::rename(from, to); }
  int Unlink(const char* path) override { return ::unlink(path); }
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

}  // namespace engine
