// Whole-file reads and writes for the game's records and settings, and the folder listings they need.
// Writes replace a file atomically: a crash at any moment leaves the old file or the new one, whole.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/file_system.h"

namespace engine {

/// Suffix of the temporary a write goes through. A crash can leave one beside its target: it is never
/// listed, the next write of the same target reuses it, and RemoveLeftoverTemporaries clears a folder.
inline constexpr std::string_view kTemporarySuffix = ".myco-tmp";

/// Replaces (or creates) `path` with `data`: temporary in the same folder, written in full, flushed to
/// disk, renamed over the old file, then the folder flushed. Returns false, logs, and fills `error` on
/// any failure; the old file is then untouched and the temporary removed. (If only the final folder
/// flush fails, the new file is in place and whole but may not survive a power cut: still false.)
[[nodiscard]] bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> data,
                                   std::string* error = nullptr, FileSystem& fs = RealFileSystem());
[[nodiscard]] bool WriteFileAtomic(const std::string& path, std::string_view text, std::string* error = nullptr,
                                   FileSystem& fs = RealFileSystem());

/// The whole file, or nullopt (and `error`) when it is missing, unreadable or larger than maxBytes.
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxBytes,
                                                                std::string* error = nullptr);

struct FileEntry {
  std::string name;      ///< file name with extension, no folder
  std::string path;      ///< folder joined with name
  int64_t modifiedNs = 0;  ///< last modification, nanoseconds since 1970-01-01 UTC
};

/// The regular files directly in `folder`, in the order the file system lists them (temporaries of
/// WriteFileAtomic left out); nullopt when the folder does not exist or cannot be read.
[[nodiscard]] std::optional<std::vector<FileEntry>> ListFiles(const std::string& folder);

/// Creates the folder and any missing parents. True when it exists afterwards.
bool CreateFolders(const std::string& folder);
[[nodiscard]] bool FileExists(const std::string& path);
[[nodiscard]] bool FolderExists(const std::string& path);
/// True when the file is gone afterwards (also when it was never there).
bool RemoveFile(const std::string& path);
/// Deletes the temporaries a crashed write left in `folder`; returns how many.
size_t RemoveLeftoverTemporaries(const std::string& folder);

/// `folder` joined with `name` by the platform's separator.
[[nodiscard]] std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace engine
