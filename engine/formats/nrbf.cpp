// Names and small accessors of the record graph.
#include "engine/formats/nrbf.h"

#include <bit>

namespace engine::nrbf {

// Gives the record graph its lookups, its reset and the readable names that errors and dumps
// print. An object id goes through IdIndex to a position in Graph::objects, and the object or its
// class then marks a range in the shared flat arrays. IdIndex keeps ids in a fixed array first and
// moves them to a hash map when that is full; whether the map is empty decides which of the two is
// in use. Graph::Clear empties the lists together, because positions and text views in one refer
// to another.
std::string_view PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
    case PrimitiveType::None: break;
  }
  return "None";
}

std::string_view BinaryTypeName(BinaryType type) {
  switch (type) {
    case BinaryType::Primitive: return "Primitive";
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "SystemClass";
    case BinaryType::Class: return "Class";
    case BinaryType::ObjectArray: return "ObjectArray";
    case BinaryType::StringArray: return "StringArray";
    case BinaryType::PrimitiveArray: return "PrimitiveArray";
  }
  // The switch has no default, so a compiler can warn about an enumerator without a name; a value
  // outside the enum ends up here.
  return "Unknown";
}

std::string_view ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::Truncated: return "truncated";
    case ErrorCode::BadHeader: return "bad header";
    case ErrorCode::UnknownRecord: return "unknown record";
    case ErrorCode::UnsupportedRecord: return "unsupported record";
    case ErrorCode::UnexpectedRecord: return "unexpected record";
    case ErrorCode::BadPrimitiveType: return "bad primitive type";
    case ErrorCode::BadBinaryType: return "bad binary type";
    case ErrorCode::BadArray: return "bad array";
    case ErrorCode::BadLength: return "bad length";
    case ErrorCode::BadChar: return "bad char";
    case ErrorCode::LimitExceeded: return "limit exceeded";
    case ErrorCode::DuplicateId: return "duplicate id";
    case ErrorCode::UnknownMetadata: return "unknown metadata";
    case ErrorCode::UnknownLibrary: return "unknown library";
    case ErrorCode::UnknownMemberTypes: return "unknown member types";
    case ErrorCode::NullRunOverflow: return "null run overflow";
    case ErrorCode::UnresolvedReference: return "unresolved reference";
    case ErrorCode::MissingRoot: return "missing root";
    case ErrorCode::TrailingData: return "trailing data";
    case ErrorCode::UnknownClass: return "unknown class";
    case ErrorCode::MemberMismatch: return "member mismatch";
    case ErrorCode::WrongValue: return "wrong value";
  }
  return "error";
}

// Without a detail the text stops after the offset, as in "missing root at byte 90".
std::string Error::Message() const {
  std::string text(ErrorCodeName(code));
  text += " at byte " + std::to_string(offset);
  if (!detail.empty()) text += ": " + detail;
  return text;
}

// A Single sits in the low half of the field, so the upper 32 bits are dropped before the cast:
// bits 0x3F800000 give 1.0f. The stored type is not checked here; ask Is() first.
float Value::AsSingle() const { return std::bit_cast<float>(static_cast<uint32_t>(bits)); }
double Value::AsDouble() const { return std::bit_cast<double>(bits); }

// The index counts from the class's own first member, so it also fits Values() of an instance of
// that class.
int Graph::FindMember(const ClassInfo& info, std::string_view member) const {
  const auto names = MemberNames(info);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == member) return static_cast<int>(i);
  return -1;
}

bool IdIndex::Insert(int32_t id, uint32_t index) {
  if (large_.empty()) {
    // A linear scan is enough for at most 32 entries, and it must come before the append to catch
    // a duplicate.
    for (size_t i = 0; i < smallCount_; ++i)
      if (small_[i].first == id) return false;
    if (smallCount_ < kSmall) {
      small_[smallCount_++] = {id, index};
      return true;
    }
    // The 33rd distinct id lands here: the 32 listed ones are copied to the map, which is never
    // empty from then on, so later calls skip the list.
    large_.reserve(kSmall * 4);
    large_.insert(small_.begin(), small_.end());
    smallCount_ = 0;
  }
  return large_.emplace(id, index).second;
}

// Emptying the map also switches the index back to the small list.
void IdIndex::Clear() {
  smallCount_ = 0;
  large_.clear();
}

// The pointer leads into the index's own storage, so do not keep it across Insert or Clear.
const uint32_t* IdIndex::Find(int32_t id) const {
  if (large_.empty()) {
    for (size_t i = 0; i < smallCount_; ++i)
      if (small_[i].first == id) return &small_[i].second;
    return nullptr;
  }
  const auto it = large_.find(id);
  return it == large_.end() ? nullptr : &it->second;
}

// The result points into a vector and goes stale when an object is added.
const Object* Graph::Find(int32_t id) const {
  const uint32_t* at = objectIndex.Find(id);
  return at ? &objects[*at] : nullptr;
}

std::string_view Graph::LibraryName(int32_t id) const {
  for (const Library& library : libraries)
    if (library.id == id) return library.name;
  return {};
}

void Graph::Clear() {
  rootId = headerId = majorVersion = minorVersion = 0;
  libraries.clear();
  classes.clear();
  objects.clear();
  decimals.clear();
  memberNames.clear();
  memberTypes.clear();
  values.clear();
  lengths.clear();
  lowerBounds.clear();
  objectIndex.Clear();
  ownedBytes.clear();
  repairedTexts.clear();
}

size_t Graph::HeldBytes() const {
  // sizeof does not evaluate v[0], so an empty vector is fine here.
  const auto held = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
  return held(libraries) + held(classes) + held(objects) + held(decimals) + held(memberNames) + held(memberTypes) +
         held(values) + held(lengths) + held(lowerBounds) + held(ownedBytes) + objectIndex.HeldBytes();
}

}  // namespace engine::nrbf
