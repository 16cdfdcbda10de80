// The game's log: fans each message out to the registered callbacks, stderr and an optional file.
#include "engine/core/log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct CallbackEntry {
  uint32_t id;
  std::shared_ptr<const LogCallback> callback;
};
using CallbackList = std::vector<CallbackEntry>;

struct LogState {
  std::mutex callbacksMutex;
  // Copy-on-write: a writer takes a snapshot under the lock and calls it without the lock, so a callback
  // may add or remove callbacks (itself included) without deadlocking and logging never allocates here.
  std::shared_ptr<const CallbackList> callbacks = std::make_shared<const CallbackList>();
  uint32_t nextId = 1;

  std::mutex outputMutex;  // keeps stderr and file lines whole when threads log at once
  bool echo = true;
  std::FILE* file = nullptr;

  ~LogState() {
    if (file) std::fclose(file);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

// Set while this thread runs the callbacks: a message logged from inside a callback goes to stderr and
// the file only, instead of recursing into the callbacks forever.
thread_local bool t_inCallback = false;

void WriteLine(std::FILE* out, LogLevel level, std::string_view message) {
  const std::string_view name = LogLevelName(level);
  std::fprintf(out, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(), static_cast<int>(message.size()),
               message.data());
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    case LogLevel::Assert: return "assert";
  }
  return "unknown";
}

namespace Log {

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }
void Exception(std::string_view message) { Write(LogLevel::Exception, message); }
void Assert(std::string_view message) { Write(LogLevel::Assert, message); }

void Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  {
    std::lock_guard lock(state.outputMutex);
    if (state.echo) WriteLine(stderr, level, message);
    if (state.file) {
      WriteLine(state.file, level, message);
      std::fflush(state.file);  // a crash right after an error should still leave the line on disk
    }
  }
  if (t_inCallback) return;

  std::shared_ptr<const CallbackList> snapshot;
  {
    std::lock_guard lock(state.callbacksMutex);
    snapshot = state.callbacks;
  }
  t_inCallback = true;
  for (const CallbackEntry& entry : *snapshot) (*entry.callback)(level, message, std::string_view{});
  t_inCallback = false;
}

uint32_t AddCallback(LogCallback callback) {
  LogState& state = State();
  auto shared = std::make_shared<const LogCallback>(std::move(callback));
  std::lock_guard lock(state.callbacksMutex);
  auto next = std::make_shared<CallbackList>(*state.callbacks);
  const uint32_t id = state.nextId++;
  next->push_back({id, std::move(shared)});
  state.callbacks = std::move(next);
  return id;
}

void RemoveCallback(uint32_t id) {
  LogState& state = State();
  std::lock_guard lock(state.callbacksMutex);
  auto next = std::make_shared<CallbackList>();
  next->reserve(state.callbacks->size());
  for (const CallbackEntry& entry : *state.callbacks)
    if (entry.id != id) next->push_back(entry);
  state.callbacks = std::move(next);
}

void SetEcho(bool toStderr) {
  LogState& state = State();
  std::lock_guard lock(state.outputMutex);
  state.echo = toStderr;
}

bool SetFile(const std::string& path) {
  LogState& state = State();
  std::lock_guard lock(state.outputMutex);
  if (state.file) {
    std::fclose(state.file);
    state.file = nullptr;
  }
  if (path.empty()) return true;
  state.file = std::fopen(path.c_str(), "a");
  return state.file != nullptr;
}

}  // namespace Log
}  // namespace engine
