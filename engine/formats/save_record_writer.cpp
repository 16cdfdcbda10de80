// Writes a save record the way a standard serialiser lays it out: the root first, referenced objects
// queued and written after it in the order they were met, value types inline with negative ids.
#include <cstring>
#include <algorithm>
#include <deque>

#include "engine/formats/save_record_schema.h"
#include "engine/formats/save_records.h"

namespace engine::nrbf {
namespace {

// Turns a record held in memory into a complete binary stream: header, library, root object,
// queued objects, end mark. The Root overloads write the root's members in table order; a nested
// object is written there only as a reference with a fresh id, while its address goes into a queue
// that Write drains first in, first out. ClassHeader remembers the classes already described, so
// later objects of a class point back to the first one. Ids come from one counter, so the order of
// the calls decides the numbers in the file.
constexpr int32_t kLibraryId = 2;  // the root takes id 1, the library the next

class Writer {
 public:
  Writer(std::vector<uint8_t>& out, std::string_view libraryName) : out_(out), libraryName_(libraryName) {}

  // Meant to run once per Writer, since written_ and levelListName_ are not reset. For an
  // analytics record with two levels and a file name the ids are: root 1, library 2, list 3, file
  // name 4, array 5, levels 6 and 7, and their states -8 and -9.
  void Write(const SaveRecord& record) {
    U8(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
    // The four header numbers are the root id, the header id, and the major and minor format
    // version.
    I32(1);
    I32(-1);
    I32(1);
    I32(0);
    nextId_ = 2;
    U8(static_cast<uint8_t>(RecordType::BinaryLibrary));
    // This must be the first NextId call, because it has to yield 2, the value of kLibraryId that
    // later records refer to.
    I32(NextId());
    String(libraryName_);
    std::visit([this](const auto& r) { Root(r); }, record);
    while (!queue_.empty()) {
      const Pending next = queue_.front();
      queue_.pop_front();
      WriteQueued(next);
    }
    U8(static_cast<uint8_t>(RecordType::MessageEnd));
  }

 private:
  enum class Kind : uint8_t { Options, Vector, LevelList, LevelArray, Level };
  struct Pending {
    Kind kind;
    const void* data;
    int32_t id;
  };

  int32_t NextId() { return nextId_++; }

  void U8(uint8_t v) { out_.push_back(v); }
  template <typename T>
  void Fixed(T v) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    // The bytes go out in the host's own order, which gives the format's little-endian layout on a
    // little-endian machine.
    out_.insert(out_.end(), b, b + sizeof(T));
  }
  void I32(int32_t v) { Fixed(v); }
  void String(std::string_view s) {
    // The length is stored seven bits at a time, lowest first, with the top bit set while more
    // follow. A length of 300 becomes 0xAC 0x02.
    auto length = static_cast<uint32_t>(s.size());
    while (length >= 0x80) {
      U8(static_cast<uint8_t>(length | 0x80));
      length >>= 7;
    }
    U8(static_cast<uint8_t>(length));
    out_.insert(out_.end(), s.begin(), s.end());
  }

  // The class record of an object, or a reference to the metadata of the first object of its class.
  void ClassHeader(int32_t id, std::string_view className) {
    for (const auto& [name, firstId] : written_) {
      if (name == className) {
        U8(static_cast<uint8_t>(RecordType::ClassWithId));
        I32(id);
        I32(firstId);
        return;
      }
    }
    const bool isList = className.starts_with(kLevelListClassPrefix);
    const ClassSchema* schema = FindKnownClass(className);
    // Registered under the id of the object being written, which later ClassWithId records name as
    // the source of their metadata. The view is kept, not a copy, so className must outlive the
    // writer's work.
    written_.emplace_back(className, id);
    U8(static_cast<uint8_t>(isList ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes));
    I32(id);
    String(className);
    I32(static_cast<int32_t>(schema->fields.size()));
    for (const FieldSchema& field : schema->fields) String(field.name);
    for (const FieldSchema& field : schema->fields) U8(static_cast<uint8_t>(BinaryTypeOf(field)));
    // The extra type data forms a block of its own after all the names and all the type bytes. A
    // primitive adds one byte, a string nothing, the system list only its name, and a library
    // class its name and library id.
    for (const FieldSchema& field : schema->fields) {
      switch (field.kind) {
        case FieldSchema::Kind::Primitive: U8(static_cast<uint8_t>(field.primitive)); break;
        case FieldSchema::Kind::String: break;
        case FieldSchema::Kind::Object:
          if (field.className == kLevelListClassPrefix) {
            String(levelListName_);
          } else {
            String(field.className);
            I32(kLibraryId);
          }
          break;
        case FieldSchema::Kind::LevelArray:
          String(kLevelArrayClass);
          I32(kLibraryId);
          break;
      }
    }
    // The list is a system class, whose record form has no library id.
    if (!isList) I32(kLibraryId);
  }

  static BinaryType BinaryTypeOf(const FieldSchema& field) {
    switch (field.kind) {
      case FieldSchema::Kind::Primitive: return BinaryType::Primitive;
      case FieldSchema::Kind::String: return BinaryType::String;
      case FieldSchema::Kind::Object: return field.className == kLevelListClassPrefix ? BinaryType::SystemClass : BinaryType::Class;
      case FieldSchema::Kind::LevelArray: return BinaryType::Class;
    }
    return BinaryType::Object;
  }

  void Text(const OptionalString& s) {
    // A null string takes no id, whereas an empty one is a real string object with an id and
    // length 0. Equal strings are not shared.
    if (!s) {
      U8(static_cast<uint8_t>(RecordType::ObjectNull));
      return;
    }
    U8(static_cast<uint8_t>(RecordType::BinaryObjectString));
    I32(NextId());
    String(*s);
  }
  void Reference(Kind kind, const void* data) {
    if (!data) {
      U8(static_cast<uint8_t>(RecordType::ObjectNull));
      return;
    }
    const int32_t id = NextId();
    // The id is fixed here, before the object is written. The queue holds a bare pointer into the
    // record, so the record must stay unchanged until Write returns.
    queue_.push_back({kind, data, id});
    U8(static_cast<uint8_t>(RecordType::MemberReference));
    I32(id);
  }
  void Date(DateTimeValue d) { Fixed(d.raw); }
  void Bool(bool b) { U8(b ? 1 : 0); }
  template <typename T>
  static const void* Ptr(const std::optional<T>& o) {
    return o ? &*o : nullptr;
  }

  void Root(const PlayerSaveRecord& r) {
    ClassHeader(1, kPlayerSaveDataClass);
    Text(r.playerName);
    Date(r.lastSaveDate);
    I32(r.maxLevelReached);
    I32(r.coinsCount);
    Reference(Kind::Options, Ptr(r.options));
    Bool(r.hasAlreadyLaunchApp);
  }
  void Root(const OptionsSaveRecord& r) { Options(1, r); }
  void Root(const AnalyticsSaveRecord& r) {
    levelListName_ = LevelListClassName(libraryName_);  // the member type names it even when the list is null
    ClassHeader(1, kAnalyticsSavedDataClass);
    Date(r.firstAppLaunchDate);
    Bool(r.hasAlreadyLaunchedOnce);
    Reference(Kind::LevelList, Ptr(r.levels));
    Text(r.saveFileName);
  }
  void Root(const ExampleSaveRecord& r) {
    ClassHeader(1, kExampleSaveDataClass);
    Text(r.name);
    Date(r.creationDate);
    Text(r.saveFileName);
  }

  void Options(int32_t id, const OptionsSaveRecord& r) {
    ClassHeader(id, kOptionsSaveDataClass);
    Bool(r.enableSound);
    Reference(Kind::Vector, Ptr(r.randomGenericErrorCountInterval));
    Reference(Kind::Vector, Ptr(r.randomSpecificErrorCountInterval));
    Text(r.saveFileName);
  }

  void WriteQueued(const Pending& p) {
    switch (p.kind) {
      case Kind::Options: Options(p.id, *static_cast<const OptionsSaveRecord*>(p.data)); break;
      case Kind::Vector: {
        const auto& v = *static_cast<const Vector2Record*>(p.data);
        ClassHeader(p.id, kSerializableVector2Class);
        Fixed(v.x);
        Fixed(v.y);
        break;
      }
      case Kind::LevelList: {
        const auto& list = *static_cast<const LevelListRecord*>(p.data);
        ClassHeader(p.id, levelListName_);
        // The same list is queued again under another kind, because the array record needs both
        // its items and its capacity.
        Reference(Kind::LevelArray, &list);
        I32(static_cast<int32_t>(list.items.size()));
        I32(list.version);
        break;
      }
      case Kind::LevelArray: {
        const auto& list = *static_cast<const LevelListRecord*>(p.data);
        const size_t count = list.items.size();
        // Negative capacities become 0 before the cast, which would otherwise make them huge. With
        // 3 items and capacity 4, three references and one null follow; with capacity 2 the length
        // is 3.
        const size_t capacity = std::max(count, static_cast<size_t>(std::max(list.capacity, 0)));
        U8(static_cast<uint8_t>(RecordType::BinaryArray));
        I32(p.id);
        U8(static_cast<uint8_t>(ArrayShape::Single));
        I32(1);
        I32(static_cast<int32_t>(capacity));
        U8(static_cast<uint8_t>(BinaryType::Class));
        String(kLevelAnalyticsClass);
        I32(kLibraryId);
        for (const LevelAnalyticsRecord& level : list.items) Reference(Kind::Level, &level);
        Nulls(capacity - count);
        break;
      }
      case Kind::Level: {
        const auto& level = *static_cast<const LevelAnalyticsRecord*>(p.data);
        ClassHeader(p.id, kLevelAnalyticsClass);
        I32(level.index);
        // The state is a value type, so its record stands inline in the level with a negated id
        // instead of being queued.
        ClassHeader(-NextId(), kLevelStateClass);
        I32(level.status);
        break;
      }
    }
  }

  // Packs a run of nulls into one record. The short form has a one-byte count and so ends at 255;
  // from 256 on the count takes four bytes.
  void Nulls(size_t count) {
    if (count == 0) return;
    if (count == 1) {
      U8(static_cast<uint8_t>(RecordType::ObjectNull));
    } else if (count < 256) {
      U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
      U8(static_cast<uint8_t>(count));
    } else {
      U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
      I32(static_cast<int32_t>(count));
    }
  }

  std::vector<uint8_t>& out_;
  std::string_view libraryName_;
  // Set by the analytics Root before its class header, and left alone afterwards because written_
  // keeps a view of it.
  std::string levelListName_;
  int32_t nextId_ = 1;
  std::deque<Pending> queue_;
  std::vector<std::pair<std::string_view, int32_t>> written_;
};

}  // namespace

void WriteSaveRecord(const SaveRecord& record, std::vector<uint8_t>& out, std::string_view libraryName) {
  // Earlier content of out is dropped, so the result is the stream alone and not an addition to
  // the buffer.
  out.clear();
  Writer(out, libraryName).Write(record);
}

std::vector<uint8_t> WriteSaveRecord(const SaveRecord& record, std::string_view libraryName) {
  std::vector<uint8_t> out;
  out.reserve(512);
  WriteSaveRecord(record, out, libraryName);
  return out;
}

}  // namespace engine::nrbf
