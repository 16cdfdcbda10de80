// A file system that passes calls to the real one until told to fail one of them: with an errno, by
// writing short, or by "crashing" (throwing, so no clean-up code of the caller runs, as in a real crash).
#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "engine/storage/file_system.h"

namespace engine::testing {

struct SimulatedCrash {};

class FailingFileSystem final : public FileSystem {
 public:
  enum class Mode { Fail, Crash };

  /// Makes call number `index` (0-based, over every call) fail with `error`, or crash.
  void FailCall(int index, Mode mode = Mode::Fail, int error = EIO) {
    failAt_ = index;
    mode_ = mode;
    errno_ = error;
  }
  /// Every write takes at most this many bytes.
  void LimitWrites(size_t bytes) { writeLimit_ = bytes; }

  /// Names of the calls made so far: "open", "write", "fsync", "close", "rename", "unlink".
  [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }

  int Open(const char* path, int flags, int mode) override {
    return Step("open") ? RealFileSystem().Open(path, flags, mode) : -1;
  }
  ssize_t Write(int fd, const void* data, size_t size) override {
    if (!Step("write")) return -1;
    return RealFileSystem().Write(fd, data, size < writeLimit_ ? size : writeLimit_);
  }
  int Fsync(int fd) override { return Step("fsync") ? RealFileSystem().Fsync(fd) : -1; }
  int Close(int fd) override {
    // A failed close still releases the descriptor, as on Linux.
    const bool ok = Step("close");
    const int r = RealFileSystem().Close(fd);
    if (!ok) errno = errno_;
    return ok ? r : -1;
  }
  int Rename(const char* from, const char* to) override { return Step("rename") ? RealFileSystem().Rename(from, to) : -1; }
  int Unlink(const char* path) override { return Step("unlink") ? RealFileSystem().Unlink(path) : -1; }

 private:
  bool Step(const char* name) {
    const int index = static_cast<int>(calls_.size());
    calls_.push_back(name);
    if (index != failAt_) return true;
    if (mode_ == Mode::Crash) throw SimulatedCrash{};
    errno = errno_;
    return false;
  }

  int failAt_ = -1;
  Mode mode_ = Mode::Fail;
  int errno_ = EIO;
  size_t writeLimit_ = static_cast<size_t>(-1);
  std::vector<std::string> calls_;
};

}  // namespace engine::testing
