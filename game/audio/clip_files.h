// Sound files under the asset folder, decoded once and shared by every sound design that names them.
#pragma once

#include <string_view>

#include "engine/audio/audio_clip.h"

namespace game {

/// The clip of `path` relative to the asset folder ("sounds/blop_soft.wav"). A file already decoded
/// and still held is shared. Throws std::runtime_error naming the file when it cannot be read, or
/// when the path leaves the asset folder.
[[nodiscard]] engine::AudioClipPtr LoadClipFile(std::string_view path);

}  // namespace game
