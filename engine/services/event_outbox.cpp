// The outbox's worker: takes every queued line at once and appends them in one write.
#include "engine/services/event_outbox.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

// Moves lines from callers to the file through one worker thread. Post queues under lock_; Run
// swaps the whole queue out and calls Append with the lock released, so a slow disk does not hold
// up posters. fileBytes_ is set before the thread starts and afterwards used by the worker alone,
// so it needs no lock.
EventOutbox::EventOutbox(Options options) : options_(std::move(options)) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(options_.path, ec);
  fileBytes_ = ec ? 0 : static_cast<size_t>(size);
  worker_ = std::thread([this] { Run(); });
}

EventOutbox::~EventOutbox() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

bool EventOutbox::Post(std::string line) {
  {
    std::lock_guard guard(lock_);
    if (queue_.size() >= options_.maxQueued) {
      ++dropped_;
      return false;
    }
    queue_.push_back(std::move(line));
    ++posted_;
  }
  wake_.notify_one();
  return true;
}

void EventOutbox::Flush() {
  std::unique_lock guard(lock_);
  // Dropped lines never raise posted_, so they are not waited for. With posted_ 5 and written_ 3,
  // the wait ends once 2 more lines are handled; later posts do not extend it.
  const uint64_t target = posted_;
  drained_.wait(guard, [&] { return written_ >= target; });
}

uint64_t EventOutbox::DroppedCount() const {
  std::lock_guard guard(lock_);
  return dropped_;
}

void EventOutbox::Run() {
  std::unique_lock guard(lock_);
  for (;;) {
    wake_.wait(guard, [&] { return stopping_ || !queue_.empty(); });
    // Stopping ends the loop only when the queue is empty, so lines queued before destruction are
    // still handled.
    if (queue_.empty() && stopping_) return;
    std::deque<std::string> batch;
    batch.swap(queue_);
    guard.unlock();
    for (const std::string& line : batch) Append(line + "\n");
    guard.lock();
    // Lines whose append failed count as well, otherwise Flush would wait forever after a disk
    // error.
    written_ += batch.size();
    drained_.notify_all();
  }
}

void EventOutbox::Append(const std::string& line) {
  // A line over the limit still goes into an empty file. With the default 1048576, a file of
  // 1048500 bytes and a 100-byte line make 1048600, so the file is rotated first.
  if (fileBytes_ > 0 && fileBytes_ + line.size() > options_.maxFileBytes) {
    std::error_code ec;
    std::filesystem::rename(options_.path, options_.path + ".1", ec);
    if (ec) Log::Warning("cannot rotate the outbox " + options_.path + ": " + ec.message());
    fileBytes_ = 0;
  }
  FILE* file = std::fopen(options_.path.c_str(), "ab");
  if (!file) {
    Log::Warning("cannot append to the outbox " + options_.path);
    return;
  }
  const size_t n = std::fwrite(line.data(), 1, line.size(), file);
  if (std::fclose(file) != 0 || n != line.size()) Log::Warning("short append to the outbox " + options_.path);
  fileBytes_ += n;
}

}  // namespace engine
