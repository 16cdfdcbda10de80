// The member layouts of the known record classes: what the reader builds, checks and resolves
// when a class record carries no member types.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/nrbf.h"

namespace engine::nrbf {

struct FieldSchema {
  enum class Kind : uint8_t { Primitive, String, Object, LevelArray };
  std::string_view name;
  Kind kind = Kind::Primitive;
  PrimitiveType primitive = PrimitiveType::None;  ///< Primitive
  std::string_view className;                     ///< Object
};

struct ClassSchema {
  std::string_view name;  ///< for the level list: its name without the library part
  std::span<const FieldSchema> fields;
};

/// The known class `className` names (any library for the generic list), or nullptr.
[[nodiscard]] const ClassSchema* FindKnownClass(std::string_view className);

/// Whether a class name from a file is the known class `schemaName`.
[[nodiscard]] bool ClassNameMatches(std::string_view className, std::string_view schemaName);

/// The declared class of the level list's element array.
inline constexpr std::string_view kLevelArrayClass = "LevelAnalytics[]";

/// The default member-type resolver: appends the types of a known class in the member order of the file.
bool KnownMemberTypes(std::string_view className, std::span<const std::string_view> memberNames,
                      std::vector<MemberType>& types);

}  // namespace engine::nrbf
