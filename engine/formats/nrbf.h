// The binary record format of the game's save files (MS-NRBF), read as a graph of objects.
// One parser serves everything: the typed save records map the graph it reads (into reused buffers,
// nrbf_graph_reader.h), nrbf-dump prints it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class PrimitiveType : uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class ArrayShape : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

[[nodiscard]] std::string_view PrimitiveTypeName(PrimitiveType type);
[[nodiscard]] std::string_view BinaryTypeName(BinaryType type);

/// @brief The declared type of a member or an array element.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  ///< Primitive and PrimitiveArray only
  std::string_view className;                     ///< SystemClass and Class only; text the Graph owns
  int32_t libraryId = 0;                          ///< Class only
  bool operator==(const MemberType&) const = default;
};

/// @brief A date-time as the format stores it: ticks of 100 ns since 1 January of year 1 in the low
/// 62 bits, the kind in the top two.
struct DateTimeValue {
  enum class Kind : uint8_t { Unspecified = 0, Utc = 1, Local = 2, Reserved = 3 };
  uint64_t raw = 0;

  [[nodiscard]] static constexpr DateTimeValue Make(int64_t ticks, Kind kind) {
    return {(static_cast<uint64_t>(ticks) & kTickMask) | (static_cast<uint64_t>(kind) << 62)};
  }
  [[nodiscard]] constexpr int64_t Ticks() const { return static_cast<int64_t>(raw & kTickMask); }
  [[nodiscard]] constexpr Kind GetKind() const { return static_cast<Kind>(raw >> 62); }
  bool operator==(const DateTimeValue&) const = default;

  static constexpr uint64_t kTickMask = (uint64_t{1} << 62) - 1;
};

/// @brief A member or element value: null, a primitive, or a reference to an object of the graph
/// (strings, arrays and class instances are objects, also when the stream wrote them inline).
struct Value {
  enum class Kind : uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::None;
  int32_t reference = 0;
  /// Integers (sign-extended), bool 0/1, char code point, float/double bits, date raw; for a Decimal
  /// the index of its text in Graph::decimals.
  uint64_t bits = 0;

  [[nodiscard]] bool IsNull() const { return kind == Kind::Null; }
  [[nodiscard]] bool IsReference() const { return kind == Kind::Reference; }
  [[nodiscard]] bool Is(PrimitiveType type) const { return kind == Kind::Primitive && primitive == type; }
  [[nodiscard]] int64_t AsInt64() const { return static_cast<int64_t>(bits); }
  [[nodiscard]] float AsSingle() const;
  [[nodiscard]] double AsDouble() const;
};

// Texts (names, strings) are views of the Graph's own copy of the file, or of its repaired copies.
// The per-object lists live in the Graph's flat arrays, so reading a file costs a few buffers, not
// one per object; the Graph's accessors give each object's part.

struct ClassInfo {
  std::string_view name;
  int32_t libraryId = 0;  ///< 0 for system classes
  bool system = false;
  bool typesInStream = false;  ///< false: the member types came from the known-class table
  uint32_t firstMember = 0;    ///< into Graph::memberNames and Graph::memberTypes
  uint32_t memberCount = 0;
};

struct Object {
  enum class Kind : uint8_t { Class, String, Array };
  Kind kind = Kind::Class;
  int32_t id = 0;
  uint32_t classIndex = 0;   ///< Class: index into Graph::classes
  std::string_view text;     ///< String: UTF-8, malformed sequences replaced by U+FFFD
  ArrayShape shape = ArrayShape::Single;  ///< Array
  MemberType elementType;                 ///< Array
  uint32_t firstDimension = 0;            ///< Array: into Graph::lengths and Graph::lowerBounds
  uint32_t rank = 0;                      ///< Array
  uint32_t firstValue = 0;                ///< into Graph::values: class members in stream order, or elements
  uint32_t valueCount = 0;
};

/// Object ids to positions: a short list while the graph is small (record files are), a hash map beyond.
class IdIndex {
 public:
  /// False when the id is present already.
  bool Insert(int32_t id, uint32_t index);
  /// The position of the id, or nullptr.
  [[nodiscard]] const uint32_t* Find(int32_t id) const;
  [[nodiscard]] bool Contains(int32_t id) const { return Find(id) != nullptr; }
  void Clear();
  [[nodiscard]] size_t HeldBytes() const { return large_.bucket_count() * sizeof(void*); }

 private:
  static constexpr size_t kSmall = 32;
  std::array<std::pair<int32_t, uint32_t>, kSmall> small_{};
  size_t smallCount_ = 0;
  std::unordered_map<int32_t, uint32_t> large_;
};

struct Library {
  int32_t id = 0;
  std::string_view name;
};

/// Move-only: its texts view its own storage (read through ReadNrbfInto: the caller's bytes).
struct Graph {
  Graph() = default;
  Graph(Graph&&) = default;
  Graph& operator=(Graph&&) = default;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  int32_t rootId = 0;
  int32_t headerId = 0;
  int32_t majorVersion = 0;
  int32_t minorVersion = 0;
  std::vector<Library> libraries;
  std::vector<ClassInfo> classes;
  std::vector<Object> objects;  ///< in stream order
  std::vector<std::string_view> decimals;  ///< texts of Decimal values
  std::vector<std::string_view> memberNames;  ///< of all classes
  std::vector<MemberType> memberTypes;        ///< of all classes, beside the names
  std::vector<Value> values;                  ///< of all objects
  std::vector<int32_t> lengths;               ///< of all arrays, one per dimension
  std::vector<int32_t> lowerBounds;           ///< of all arrays, one per dimension
  IdIndex objectIndex;

  [[nodiscard]] std::span<const Value> Values(const Object& object) const {
    return {values.data() + object.firstValue, object.valueCount};
  }
  [[nodiscard]] std::span<const std::string_view> MemberNames(const ClassInfo& info) const {
    return {memberNames.data() + info.firstMember, info.memberCount};
  }
  [[nodiscard]] std::span<const MemberType> MemberTypes(const ClassInfo& info) const {
    return {memberTypes.data() + info.firstMember, info.memberCount};
  }
  [[nodiscard]] std::span<const int32_t> Lengths(const Object& array) const {
    return {lengths.data() + array.firstDimension, array.rank};
  }
  [[nodiscard]] std::span<const int32_t> LowerBounds(const Object& array) const {
    return {lowerBounds.data() + array.firstDimension, array.rank};
  }
  /// Index of the class's member called `member`, or -1.
  [[nodiscard]] int FindMember(const ClassInfo& info, std::string_view member) const;

  /// The object with this id, or nullptr.
  [[nodiscard]] const Object* Find(int32_t id) const;
  [[nodiscard]] const Object* Root() const { return Find(rootId); }
  /// The library's name, or an empty view when there is no such library.
  [[nodiscard]] std::string_view LibraryName(int32_t id) const;

  /// Empties the graph but keeps its buffers, for the next file.
  void Clear();
  /// Bytes of buffer the graph holds, filled or not.
  [[nodiscard]] size_t HeldBytes() const;

  /// The file's bytes when the graph owns them (texts view them); empty when they are borrowed.
  std::vector<uint8_t> ownedBytes;
  /// Repaired copies of malformed texts; list nodes stay put, so views of them do too.
  std::list<std::string> repairedTexts;
};

enum class ErrorCode : uint8_t {
  Truncated,            ///< the file ends inside a record
  BadHeader,            ///< no stream header first, or an unknown version
  UnknownRecord,        ///< a record type the format does not define
  UnsupportedRecord,    ///< remoting records (method call and return)
  UnexpectedRecord,     ///< a record where the format does not allow it
  BadPrimitiveType,
  BadBinaryType,
  BadArray,             ///< an unknown shape, a rank or length out of range
  BadLength,            ///< a negative or oversized count, or one the remaining bytes cannot hold
  BadChar,
  LimitExceeded,        ///< too many objects, values, classes or members, or a string too long
  DuplicateId,
  UnknownMetadata,      ///< class-with-id naming no earlier class
  UnknownLibrary,
  UnknownMemberTypes,   ///< a class without member types that is not a known class
  NullRunOverflow,      ///< a run of nulls longer than the slots left
  UnresolvedReference,
  MissingRoot,
  TrailingData,
  // Raised by the typed layer on top of the graph:
  UnknownClass,
  MemberMismatch,       ///< a known class with other members, or members of another type
  WrongValue,           ///< a member value that does not fit (wrong class, null enum, list size)
};

[[nodiscard]] std::string_view ErrorCodeName(ErrorCode code);

struct Error {
  ErrorCode code = ErrorCode::Truncated;
  size_t offset = 0;  ///< byte offset in the file where the fault was seen (0 for the typed layer)
  std::string detail;

  /// E.g. "truncated at byte 17: string of 40 bytes".
  [[nodiscard]] std::string Message() const;
};

/// @brief A value or the error that stopped it. Never both.
template <typename T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  [[nodiscard]] bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  [[nodiscard]] T& value() { return std::get<0>(state_); }
  [[nodiscard]] const T& value() const { return std::get<0>(state_); }
  [[nodiscard]] const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

/// @brief Bounds on what one file may make the reader build. Record files are a few hundred bytes;
/// the defaults leave room for long level lists and keep a hostile file well under 100 MB.
struct Limits {
  size_t maxStringBytes = 1 << 20;
  size_t maxObjects = 1 << 16;
  size_t maxValues = 1 << 20;  ///< members and array elements over the whole file
  size_t maxClasses = 1 << 12;
  size_t maxMembers = 1 << 10;  ///< per class
  size_t maxLibraries = 1 << 10;
};

/// Gives the member types of a class whose record carries none (the stream then relies on the reader
/// knowing the class), appended to `types`. Returns false when the class is unknown or its members
/// differ. Class names in the types must outlive the graph (static text or views of `memberNames`).
using MemberTypeResolver =
    std::function<bool(std::string_view className, std::span<const std::string_view> memberNames,
                       std::vector<MemberType>& types)>;

struct ReadOptions {
  Limits limits;
  /// Defaults to the game's known save classes (save_records.h).
  MemberTypeResolver resolveMemberTypes;
};

/// Reads one object graph, from the stream header to the message end, with no bytes after it.
/// Every reference is resolved and the root exists when this succeeds.
[[nodiscard]] Result<Graph> ReadNrbf(std::span<const uint8_t> bytes, const ReadOptions& options = {});

}  // namespace engine::nrbf
