// The persistent data root: the per-user folder the platform gives the game ("Myco"), or the folder
// given with --data-root. Every record, setting and outbox of the game lives under it.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Points the data root at `path` (created with its parents on the next DataRoot()). An empty path
/// returns to the platform's folder. Call before anything reads or writes game data.
void SetDataRoot(std::string path);

/// The data root, created if missing. Falls back to "./myco-data" (with an error logged) when the
/// platform gives no per-user folder.
[[nodiscard]] std::string DataRoot();

/// DataRoot() joined with a relative path, e.g. DataPath("SAVES").
[[nodiscard]] std::string DataPath(std::string_view relative);

}  // namespace engine
