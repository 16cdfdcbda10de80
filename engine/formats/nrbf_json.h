// The record graph as JSON text, for people reading a save file (nrbf-dump) and for tests.
#pragma once

#include <string>

#include "engine/formats/nrbf.h"

namespace engine::nrbf {

/// Objects are listed flat in stream order; a reference is {"ref": id}, so cyclic graphs print too.
[[nodiscard]] std::string GraphToJson(const Graph& graph, int indent = 2);

}  // namespace engine::nrbf
