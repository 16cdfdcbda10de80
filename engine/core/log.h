// The game's log: information, warning and error, plus exception and assert for the console.
// Callbacks may be added from anywhere and are called on the thread that logs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel : uint8_t { Info, Warning, Error, Exception, Assert };

[[nodiscard]] std::string_view LogLevelName(LogLevel level);

using LogCallback = std::function<void(LogLevel level, std::string_view message, std::string_view stackTrace)>;

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Exception(std::string_view message);
void Assert(std::string_view message);
void Write(LogLevel level, std::string_view message);

/// Callbacks, safe from any thread:
/// - AddCallback returns an id for RemoveCallback; callbacks run in the order added, on the logging thread,
///   with no log lock held, so they may run on several threads at once (guard your own state).
/// - A callback may add or remove callbacks, itself included, without deadlocking; the change applies
///   from the next message on.
/// - After RemoveCallback returns, a message that another thread began logging earlier may still reach the
///   removed callback once: keep what it captures alive until no thread can be logging.
/// - A message a callback logs itself goes to stderr and the file only, never back to the callbacks.
/// The stack trace argument is empty: we have no portable stack walk.
uint32_t AddCallback(LogCallback callback);
void RemoveCallback(uint32_t id);

/// Also echo every message to stderr as "[warning] text" (on by default) and/or append it to a file.
void SetEcho(bool toStderr);
/// Appends to `path` from now on (an empty path closes the file); false if it cannot be opened.
bool SetFile(const std::string& path);
}  // namespace Log

}  // namespace engine
