// A bounded file of JSON lines, appended off the main thread: the local stand-in for a service's
// upload queue. Posting never blocks on the disk.
//
// - The queue holds at most maxQueued lines; a line posted while it is full is dropped and counted.
// - The file holds at most maxFileBytes; the append that would pass it first moves the file to
//   "<file>.1" (replacing the previous one), so the oldest events go first and at most twice the
//   bound is ever on disk.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class EventOutbox {
 public:
  struct Options {
    std::string path;
    size_t maxFileBytes = 1 << 20;
    size_t maxQueued = 1024;
  };

  explicit EventOutbox(Options options);
  /// Writes what is queued, then stops the worker.
  ~EventOutbox();
  EventOutbox(const EventOutbox&) = delete;
  EventOutbox& operator=(const EventOutbox&) = delete;

  /// Queues one line (without its newline). False when the queue was full and the line dropped.
  bool Post(std::string line);
  /// Blocks until every line posted so far is in the file (tests, and the app on quit).
  void Flush();

  [[nodiscard]] uint64_t DroppedCount() const;
  [[nodiscard]] const std::string& Path() const { return options_.path; }

 private:
  void Run();
  void Append(const std::string& lines);

  Options options_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable drained_;
  std::deque<std::string> queue_;
  uint64_t posted_ = 0;
  uint64_t written_ = 0;
  uint64_t dropped_ = 0;
  bool stopping_ = false;
  size_t fileBytes_ = 0;
  std::thread worker_;
};

}  // namespace engine
