// One table of the record classes' members, shared by the reader, the typed layer and the writer's tests.
#include "engine/formats/save_record_schema.h"

#include "engine/formats/save_records.h"

namespace engine::nrbf {
namespace {

using K = FieldSchema::Kind;
using P = PrimitiveType;

// Describes the record classes as constant tables of members and looks them up by the class names
// found in a file. FindKnownClass scans the table through ClassNameMatches; KnownMemberTypes
// builds on it, pairing the file's members with table fields by name and turning them into
// MemberType values through TypeOf. The generic level list is matched by pattern, because its full
// name contains the library name. The tables are constexpr, so a pointer returned by
// FindKnownClass stays valid for the whole run.
constexpr std::string_view kLevelListPrefix = kLevelListClassPrefix;

// The writer emits the member names in this order, and its Root overload emits the values by hand
// in the same order, so a change here needs the same change there.
constexpr FieldSchema kPlayerFields[] = {
    {"PlayerName", K::String, P::None, {}},
    {"LastSaveDate", K::Primitive, P::DateTime, {}},
    {"MaxLevelReached", K::Primitive, P::Int32, {}},
    {"CoinsCount", K::Primitive, P::Int32, {}},
    {"options", K::Object, P::None, kOptionsSaveDataClass},
    {"HasAlreadyLaunchApp", K::Primitive, P::Boolean, {}},
};
constexpr FieldSchema kOptionsFields[] = {
    {"EnableSound", K::Primitive, P::Boolean, {}},
    {"randomGenericErrorCountInterval", K::Object, P::None, kSerializableVector2Class},
    {"randomSpecificErrorCountInterval", K::Object, P::None, kSerializableVector2Class},
    {kSaveFileNameMember, K::String, P::None, {}},
};
constexpr FieldSchema kVectorFields[] = {
    {"x", K::Primitive, P::Single, {}},
    {"y", K::Primitive, P::Single, {}},
};
constexpr FieldSchema kAnalyticsFields[] = {
    {"FirstAppLaunchDate", K::Primitive, P::DateTime, {}},
    {"HasAlreadyLaunchedOnce", K::Primitive, P::Boolean, {}},
    {"Levels", K::Object, P::None, kLevelListPrefix},
    {kSaveFileNameMember, K::String, P::None, {}},
};
constexpr FieldSchema kLevelListFields[] = {
    {"_items", K::LevelArray, P::None, {}},
    {"_size", K::Primitive, P::Int32, {}},
    {"_version", K::Primitive, P::Int32, {}},
};
constexpr FieldSchema kLevelFields[] = {
    {"Index", K::Primitive, P::Int32, {}},
    {"Status", K::Object, P::None, kLevelStateClass},
};
// value__ is the field in which .NET keeps an enum's number, so the level state is described as a
// class with one Int32.
constexpr FieldSchema kLevelStateFields[] = {
    {"value__", K::Primitive, P::Int32, {}},
};
constexpr FieldSchema kExampleFields[] = {
    {"Name", K::String, P::None, {}},
    {"CreationDate", K::Primitive, P::DateTime, {}},
    {kSaveFileNameMember, K::String, P::None, {}},
};

constexpr ClassSchema kClasses[] = {
    {kPlayerSaveDataClass, kPlayerFields},
    {kOptionsSaveDataClass, kOptionsFields},
    {kSerializableVector2Class, kVectorFields},
    {kAnalyticsSavedDataClass, kAnalyticsFields},
    {kLevelListPrefix, kLevelListFields},
    {kLevelAnalyticsClass, kLevelFields},
    {kLevelStateClass, kLevelStateFields},
    {kExampleSaveDataClass, kExampleFields},
};

MemberType TypeOf(const FieldSchema& field) {
  switch (field.kind) {
    case K::Primitive: return {BinaryType::Primitive, field.primitive, {}, 0};
    case K::String: return {BinaryType::String, P::None, {}, 0};
    case K::Object: return {BinaryType::Class, P::None, field.className, 0};
    case K::LevelArray: return {BinaryType::Class, P::None, kLevelArrayClass, 0};
  }
  return {};
}

}  // namespace

std::string LevelListClassName(std::string_view libraryName) {
  std::string name(kLevelListPrefix);
  name += libraryName;
  name += "]]";
  return name;
}

bool ClassNameMatches(std::string_view className, std::string_view schemaName) {
  if (schemaName != kLevelListPrefix) return className == schemaName;
  // At least one character must stand between the prefix and "]]". The prefix has 51 characters,
  // so with library "Myco" the name has 57, above the 53 that prefix and suffix take alone.
  return className.size() > schemaName.size() + 2 && className.starts_with(schemaName) && className.ends_with("]]");
}

const ClassSchema* FindKnownClass(std::string_view className) {
  for (const ClassSchema& schema : kClasses)
    if (ClassNameMatches(className, schema.name)) return &schema;
  return nullptr;
}

bool KnownMemberTypes(std::string_view className, std::span<const std::string_view> memberNames,
                      std::vector<MemberType>& types) {
  const ClassSchema* schema = FindKnownClass(className);
  // The counts are compared first, so a class with extra or absent members is refused before types
  // is touched.
  if (!schema || schema->fields.size() != memberNames.size()) return false;
  for (const std::string_view name : memberNames) {
    const FieldSchema* match = nullptr;
    for (const FieldSchema& field : schema->fields)
      if (field.name == name) match = &field;
    if (!match) return false;
    // Types follow the file's order, not the table's. Entries already appended stay in types if a
    // later name is unknown and the call returns false.
    types.push_back(TypeOf(*match));
  }
  return true;
}

}  // namespace engine::nrbf
