// The data root is process-wide and may be read from worker threads (the analytics outbox), so it
// sits behind a lock.
#include "engine/storage/data_root.h"

#include <SDL.h>

#include <mutex>

#include "engine/core/log.h"
#include "engine/storage/files.h"

namespace engine {
namespace {

// Works out the folder for game data and builds paths under it. DataRoot copies the override under
// RootLock, turns to PlatformRoot when it is empty, and creates the folder on every call; DataPath
// joins onto that result. The lock and the override are function-local statics, so they are ready
// on first use, even during static initialisation.
std::mutex& RootLock() {
  static std::mutex lock;
  return lock;
}
std::string& OverrideRoot() {
  static std::string root;
  return root;
}

std::string PlatformRoot() {
  // Runs once per process; a failed lookup is cached as well, so the fallback then stays.
  static const std::string root = [] {
    char* pref = SDL_GetPrefPath("", "Myco");
    if (!pref) {
      Log::Error(std::string("no per-user data folder (") + SDL_GetError() + "), using ./myco-data");
      return std::string("myco-data");
    }
    std::string path(pref);
    SDL_free(pref);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  }();
  return root;
}

}  // namespace

// Trailing slashes are cut but a lone one is kept: "/data//" becomes "/data" and "/" stays.
void SetDataRoot(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::lock_guard guard(RootLock());
  OverrideRoot() = std::move(path);
}

std::string DataRoot() {
  std::string root;
  {
    std::lock_guard guard(RootLock());
    root = OverrideRoot();
  }
  if (root.empty()) root = PlatformRoot();
  if (!CreateFolders(root)) Log::Error("cannot create the data root " + root);
  return root;
}

std::string DataPath(std::string_view relative) { return JoinPath(DataRoot(), relative); }

}  // namespace engine
