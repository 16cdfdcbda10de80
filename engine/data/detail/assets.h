// Private to engine/data: the database's throwing core, shared by scenes, templates and assets.
#pragma once

#include <string>
#include <string_view>

#include "engine/data/detail/json_values.h"
#include "engine/data/object_template.h"

namespace engine {

struct Template::Content {
  detail::Json root;  // the root object entry
};

namespace detail {

/// The parsed file at `path` (relative to the root), comments allowed; throws DataError.
[[nodiscard]] Json ParseDataFile(std::string_view path);
/// LoadAsset that throws a DataError with the full message.
[[nodiscard]] Asset* LoadAssetOrThrow(std::string_view path);
/// An asset reference as written in a file: an asset path string.
[[nodiscard]] Asset* ReadAssetRef(const Json& value, const Where& where);

}  // namespace detail
}  // namespace engine
