// Atomic replace through the file-system seam; reads and listings through std::filesystem.
#include "engine/storage/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Replaces files whole through a temporary, reads them up to a limit, and lists or cleans folders.
// WriteFileAtomic depends on its fixed order of write, flush, close, rename and folder flush, made
// through the FileSystem it is given; the other functions go to the standard library or the system
// directly. Read and write failures pass through Report, whose false result a caller can return as
// its own. The folder helpers give a plain result and log nothing.
bool Report(std::string* error, const std::string& message) {
  Log::Error(message);
  if (error) *error = message;
  return false;
}

// Reads errno, so it must run before any other call that can change it.
std::string Errno(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// A bare file name has an empty parent, which could not be opened: "a.txt" gives "." and
// "saves/a.txt" gives "saves".
std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
  return (fs::path(folder) / fs::path(name)).string();
}

bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> data, std::string* error, FileSystem& files) {
  // Keeping it beside the target keeps the rename within one folder, where it can swap the files
  // in one step.
  const std::string temporary = path + std::string(kTemporarySuffix);
  // O_TRUNC empties a temporary left by an earlier crash, so no old bytes trail the new ones.
  const int fd = files.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Report(error, Errno("cannot create", temporary));

  // Any failure before the rename: drop the temporary, the old file was never touched.
  const auto abandon = [&](const std::string& message, bool open) {
    if (open) files.Close(fd);
    files.Unlink(temporary.c_str());
    return Report(error, message);
  };
  size_t written = 0;
  // If Write takes 6 of 10 bytes, the next pass sends 4 from offset 6. Empty data skips the loop
  // and yields an empty file.
  while (written < data.size()) {
    const ssize_t n = files.Write(fd, data.data() + written, data.size() - written);
    if (n < 0) return abandon(Errno("cannot write", temporary), true);
    if (n == 0) return abandon("cannot write " + temporary + ": no progress", true);
    written += static_cast<size_t>(n);  // a short write is not an error: write the rest
  }
  // Must come before the rename, otherwise the new name could reach the disk ahead of its
  // contents.
  if (files.Fsync(fd) != 0) return abandon(Errno("cannot flush", temporary), true);
  // Passes false so that abandon does not close again: the descriptor may already be released and
  // its number reused.
  if (files.Close(fd) != 0) return abandon(Errno("cannot close", temporary), false);
  if (files.Rename(temporary.c_str(), path.c_str()) != 0) return abandon(Errno("cannot replace", path), false);

  // The rename is only durable once the folder's entry is on disk too.
  const std::string folder = FolderOf(path);
  const int dirFd = files.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dirFd < 0) return Report(error, Errno("cannot open folder", folder));
  const bool flushed = files.Fsync(dirFd) == 0;
  // Built before Close, which may overwrite errno.
  const std::string flushError = flushed ? std::string() : Errno("cannot flush folder", folder);
  files.Close(dirFd);
  return flushed || Report(error, flushError);
}

bool WriteFileAtomic(const std::string& path, std::string_view text, std::string* error, FileSystem& files) {
  return WriteFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error, files);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxBytes, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Report(error, Errno("cannot open", path));
    return std::nullopt;
  }
  // Read up to one byte past the limit instead of trusting the size, which may change under us.
  std::vector<uint8_t> bytes;
  char buffer[16384];
  while (in) {
    // The last read comes up short and sets the fail bit, but gcount still reports its bytes:
    // 20000 bytes arrive as 16384 and 3616. An empty file gives an empty vector, not nullopt.
    in.read(buffer, sizeof buffer);
    const auto n = static_cast<size_t>(in.gcount());
    if (bytes.size() + n > maxBytes) {
      Report(error, path + " is larger than " + std::to_string(maxBytes) + " bytes");
      return std::nullopt;
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  // End of file also stops the loop, so bad is what marks a real read error.
  if (in.bad()) {
    Report(error, Errno("cannot read", path));
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::vector<FileEntry>> ListFiles(const std::string& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  std::vector<FileEntry> entries;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    std::error_code statError;
    if (!it->is_regular_file(statError)) continue;
    const std::string name = it->path().filename().string();
    if (name.ends_with(kTemporarySuffix)) continue;
    struct stat st {};
    if (::stat(it->path().c_str(), &st) != 0) continue;  // gone since it was listed
    // Widened to 64 bits before multiplying; 5 s and 250 ns give 5000000250.
    const int64_t ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    entries.push_back({name, it->path().string(), ns});
  }
  return entries;
}

bool CreateFolders(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The answer comes from this check because create_directories also returns false for a folder
  // that already exists.
  return fs::is_directory(folder, ec);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool RemoveFile(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  // symlink_status does not follow links, so a link whose target is gone still counts as present.
  return !fs::exists(fs::symlink_status(path, ec));
}

size_t RemoveLeftoverTemporaries(const std::string& folder) {
  std::error_code ec;
  size_t removed = 0;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // Counts only when remove returns true, so a temporary that vanished meanwhile is not
    // included.
    if (it->path().filename().string().ends_with(kTemporarySuffix) && fs::remove(it->path(), ec)) ++removed;
  }
  return removed;
}

}  // namespace engine
