// Private to engine/data: reading and writing reflected values as JSON, with messages that name the
// file, the object and the field. Only .cpp files of this folder include it.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "engine/data/reflection.h"

namespace engine::detail {

using Json = nlohmann::json;

/// Bad designer data; the message is complete ("file: object: Type.field: what").
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Where a value sits, for messages.
struct Where {
  std::string file;
  std::string object;  // "Level/Colony"
  std::string field;   // "Mushroom.growSpeed[2].time"
  [[nodiscard]] std::string Message(const std::string& what) const;
  [[noreturn]] void Fail(const std::string& what) const;
};

/// What a reader or writer needs from its surroundings: how references are named, and where it is.
class DataContext {
 public:
  virtual ~DataContext() = default;
  /// A non-null reference value: a SceneObject for an object path, an Asset for an asset path, or
  /// exactly the object a copy token names.
  virtual Object* ReadRef(const Json& value, RefTarget target) = 0;
  /// The JSON naming `target` (never null).
  virtual Json WriteRef(Object& target) = 0;

  Where where;
  bool exact = false;  // copies: rotations as four numbers, so nothing drifts
};

void ReadValue(const Json& j, void* dst, const ValueType& type, DataContext& ctx);
[[nodiscard]] Json WriteValue(const void* src, const ValueType& type, DataContext& ctx);
/// Reads the fields present in `fields` (an object) into `self`; unknown names are errors.
void ReadFields(const Json& fields, void* self, const TypeInfo& type, DataContext& ctx);
[[nodiscard]] Json WriteFields(void* self, const TypeInfo& type, DataContext& ctx);

/// A value as a designer would recognise it in a message: "fast" with quotes, numbers as written.
[[nodiscard]] std::string Shown(const Json& j);
/// `known` names closest to `typo`, as " (did you mean 'x'?)", or empty.
[[nodiscard]] std::string Suggestion(std::string_view typo, const std::vector<std::string>& known);
/// Every key of `object` must be one of `allowed`.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, const Where& where,
               std::string_view what);

}  // namespace engine::detail
