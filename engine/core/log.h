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

/// Returns an id for RemoveCallback. Safe from any thread; a callback must not log itself.
uint32_t AddCallback(LogCallback callback);
void RemoveCallback(uint32_t id);

/// Also echo every message to stderr (on by default) and/or append it to a file.
void SetEcho(bool toStderr);
bool SetFile(const std::string& path);
}  // namespace Log

}  // namespace engine
