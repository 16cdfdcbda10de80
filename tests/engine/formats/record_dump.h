// The one-line-per-field text of a save record, printed exactly as the reference serialiser's program
// prints its own objects, so the two sides can be compared field by field.
#pragma once

#include <string>

#include "engine/formats/save_records.h"

namespace engine::nrbf::testing {

[[nodiscard]] std::string DumpRecord(const SaveRecord& record);

}  // namespace engine::nrbf::testing
