// The one record-format parser. Files are untrusted: no recursion (nested values go on an explicit
// stack), every count is checked against the bytes left and the limits before anything is allocated.
#include <cstring>
#include <limits>
#include <optional>

#include "engine/formats/nrbf.h"
#include "engine/formats/nrbf_graph_reader.h"
#include "engine/formats/save_record_schema.h"
#include "engine/formats/utf8.h"

namespace engine::nrbf {
namespace {

// Parses a byte span into the flat arrays of a Graph, one record at a time. Parser::Run reads the
// header, loops over the body and then checks what could only be known at the end. In the body,
// ReadObject creates an object with all its slots reserved and pushes a frame; ReadSlot fills the
// slot of the top frame, which may create another object and push again. Methods return false
// after Fail has stored the error, and callers pass that false straight up. ReadNrbfInto borrows
// the bytes and buffers, while ReadNrbf wraps it with storage of its own.
bool IsValuePrimitive(uint8_t type) {
  return (type >= 1 && type <= 16) && type != 4;
}

// Smallest encoding of one element, so a claimed array length can be checked against the bytes left.
size_t MinPrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    // One byte covers Boolean, Byte, SByte, the shortest Char, and a Decimal, whose text has at
    // least a one-byte length prefix.
    default: return 1;
  }
}

class Parser {
 public:
  // Everything but the position and the error is held by reference, so options, graph and scratch
  // must outlive the parser. The lists are expected to be empty, as ReadNrbfInto leaves them.
  Parser(std::span<const uint8_t> bytes, const ReadOptions& options, Graph& graph, ReadScratch& scratch)
      : bytes_(bytes),
        options_(options),
        limits_(options.limits),
        graph_(graph),
        libraryIndex_(scratch.libraryIndex),
        stack_(scratch.stack),
        pendingReferences_(scratch.pendingReferences),
        pendingLibraries_(scratch.pendingLibraries) {}

  // The chain stops at the first step that fails, so Finish sees only a body that reached its
  // message end.
  std::optional<Error> Run() {
    if (!ReadHeader() || !ReadBody() || !Finish()) return std::move(error_);
    return std::nullopt;
  }

 private:
  using Frame = ReadScratch::Frame;

  // Keeps the first error and returns false so that a caller can fail in one statement. The offset
  // is the start of the current record or slot, not the byte where reading stopped.
  bool Fail(ErrorCode code, std::string detail) {
    if (!error_) error_ = Error{code, recordStart_, std::move(detail)};
    return false;
  }
  // Cannot wrap as long as pos_ moves only after a check of the bytes left; new reading code must
  // keep to that.
  size_t Left() const { return bytes_.size() - pos_; }

  bool Need(size_t n, const char* what) {
    if (Left() < n) return Fail(ErrorCode::Truncated, what);
    return true;
  }
  bool U8(uint8_t& v, const char* what) {
    if (!Need(1, what)) return false;
    v = bytes_[pos_++];
    return true;
  }
  // Copies through memcpy because fields lie at any offset in the file, where reading through a
  // cast pointer could be misaligned.
  template <typename T>
  bool Fixed(T& v, const char* what) {
    if (!Need(sizeof(T), what)) return false;
    std::memcpy(&v, bytes_.data() + pos_, sizeof(T));  // the format is little-endian, as are our targets
    pos_ += sizeof(T);
    return true;
  }
  bool I32(int32_t& v, const char* what) { return Fixed(v, what); }

  // Refusing negatives here lets callers cast to unsigned types; a -1 let through would become
  // 4294967295 slots.
  bool Count(int32_t& v, const char* what) {
    if (!I32(v, what)) return false;
    if (v < 0) return Fail(ErrorCode::BadLength, std::string(what) + " is negative");
    return true;
  }

  // The text as a view of the file, or of a repaired copy the graph keeps when it is malformed.
  bool String(std::string_view& out, const char* what) {
    // The length comes in groups of seven bits, lowest first, with the top bit of a byte meaning
    // that more follow. Bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t b = 0;
      if (!U8(b, what)) return false;
      // The fifth byte may add only three bits, which caps the length at 2^31 - 1 and keeps the
      // shift below from losing bits.
      if (shift == 28 && (b & 0xF8) != 0) return Fail(ErrorCode::BadLength, std::string(what) + ": length prefix too large");
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
      if (shift == 28) return Fail(ErrorCode::BadLength, std::string(what) + ": length prefix too long");
    }
    // The limit is tested before the bytes left, so an overlong claim is reported as such even in
    // a short file.
    if (length > limits_.maxStringBytes)
      return Fail(ErrorCode::LimitExceeded, std::string(what) + " of " + std::to_string(length) + " bytes");
    if (!Need(length, what)) return false;
    const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    if (IsValidUtf8(text)) {
      out = text;
    } else {
      // The repaired copy can differ in length from the source, so the position still advances by
      // the length in the file.
      out = graph_.repairedTexts.emplace_back(SanitizeUtf8(text));
    }
    pos_ += length;
    return true;
  }

  // Takes 17 bytes: the record type and four 32-bit fields. The root id is only stored here;
  // Finish checks that such an object exists, since no object has been read yet.
  bool ReadHeader() {
    recordStart_ = 0;
    uint8_t type = 0;
    if (!U8(type, "stream header")) return false;
    if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
      return Fail(ErrorCode::BadHeader, "the file does not start with a stream header");
    if (!I32(graph_.rootId, "stream header") || !I32(graph_.headerId, "stream header") ||
        !I32(graph_.majorVersion, "stream header") || !I32(graph_.minorVersion, "stream header"))
      return false;
    if (graph_.majorVersion != 1 || graph_.minorVersion != 0)
      return Fail(ErrorCode::BadHeader, "version " + std::to_string(graph_.majorVersion) + "." +
                                            std::to_string(graph_.minorVersion));
    return true;
  }

  // Each pass handles one top-level record or one slot of the innermost open object. Nesting lives
  // in stack_, so deep data grows a vector and not the call stack.
  bool ReadBody() {
    for (;;) {
      // Set on each pass so that errors and pending references carry the offset of the record or
      // slot they belong to.
      recordStart_ = pos_;
      if (stack_.empty()) {
        uint8_t type = 0;
        if (!U8(type, "record type")) return false;
        const auto record = static_cast<RecordType>(type);
        // The message end counts only while no object is open. With slots still to fill, ReadSlot
        // meets the same record type and rejects it.
        if (record == RecordType::MessageEnd) return true;
        if (record == RecordType::BinaryLibrary) {
          if (!ReadLibrary()) return false;
          continue;
        }
        uint32_t created = 0;
        if (!IsObjectRecord(record)) return UnexpectedOrUnknown(type, "at the top level");
        if (!ReadObject(record, created)) return false;
        continue;
      }
      if (!ReadSlot()) return false;
    }
  }

  static bool IsObjectRecord(RecordType r) {
    switch (r) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryObjectString:
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: return true;
      default: return false;
    }
  }

  bool UnexpectedOrUnknown(uint8_t type, const char* where) {
    // Sorts a misplaced type into three errors: 18 to 20 and above 22 are not defined, 21 and 22
    // are known but not supported, and the rest are valid records in the wrong place.
    if (type > 22 || (type > 17 && type < 21)) return Fail(ErrorCode::UnknownRecord, "record type " + std::to_string(type));
    if (type == 21 || type == 22) return Fail(ErrorCode::UnsupportedRecord, "remoting record " + std::to_string(type));
    return Fail(ErrorCode::UnexpectedRecord, "record type " + std::to_string(type) + " " + where);
  }

  // Fills the next slot of the innermost open container.
  bool ReadSlot() {
    Frame& frame = stack_.back();
    Object& owner = graph_.objects[frame.object];
    // A full container is closed on the pass after its last slot was filled. The parent's frame
    // already points at its next slot, so reading resumes there.
    if (frame.next == owner.valueCount) {
      stack_.pop_back();
      return true;
    }
    // Members each have a declared type, found beside the names in the class's range; array
    // elements share one type.
    const MemberType& slotType = owner.kind == Object::Kind::Class
                                     ? graph_.memberTypes[graph_.classes[owner.classIndex].firstMember + frame.next]
                                     : owner.elementType;
    // A slot declared primitive has no record type byte in front, so the value is read directly.
    // All other slots start with a record type.
    if (slotType.binaryType == BinaryType::Primitive) {
      if (!Primitive(slotType.primitive, graph_.values[owner.firstValue + frame.next])) return false;
      ++frame.next;
      return true;
    }
    uint8_t type = 0;
    if (!U8(type, "value record")) return false;
    const auto record = static_cast<RecordType>(type);
    const size_t slot = owner.firstValue + frame.next;
    switch (record) {
      // The slot does not advance, so the next pass reads the value for this same slot.
      case RecordType::BinaryLibrary: return ReadLibrary();  // may precede the value it serves
      // Nothing is written because ReadObject created the slots as null values; skipping one
      // leaves it null.
      case RecordType::ObjectNull: ++frame.next; return true;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        if (owner.kind != Object::Kind::Array) return Fail(ErrorCode::UnexpectedRecord, "a run of nulls among class members");
        uint32_t count = 0;
        if (record == RecordType::ObjectNullMultiple256) {
          uint8_t c = 0;
          if (!U8(c, "null run")) return false;
          count = c;
        } else {
          int32_t c = 0;
          if (!Count(c, "null run")) return false;
          count = static_cast<uint32_t>(c);
        }
        // At least one slot is left here, so the subtraction cannot wrap. With 5 elements and 3
        // filled, a run of 2 fits and a run of 3 fails.
        if (count == 0 || count > owner.valueCount - frame.next)
          return Fail(ErrorCode::NullRunOverflow, std::to_string(count) + " nulls for " +
                                                      std::to_string(owner.valueCount - frame.next) + " slots");
        frame.next += count;
        return true;
      }
      case RecordType::MemberReference: {
        int32_t id = 0;
        if (!I32(id, "member reference")) return false;
        SetReference(graph_.values[slot], id);
        ++frame.next;
        return true;
      }
      // A primitive in a slot not declared primitive carries its own type byte, which becomes the
      // stored type of the value.
      case RecordType::MemberPrimitiveTyped: {
        uint8_t p = 0;
        if (!U8(p, "primitive type")) return false;
        if (!IsValuePrimitive(p)) return Fail(ErrorCode::BadPrimitiveType, "primitive type " + std::to_string(p));
        if (!Primitive(static_cast<PrimitiveType>(p), graph_.values[slot])) return false;
        ++frame.next;
        return true;
      }
      default: break;
    }
    if (!IsObjectRecord(record)) return UnexpectedOrUnknown(type, "as a value");
    ++frame.next;  // frame and owner are not used past here: ReadObject may grow the graph's vectors
    uint32_t created = 0;
    if (!ReadObject(record, created)) return false;
    // The slot is looked up again by index, which stays right when the vector moves. The reference
    // is not queued as pending because its object was just created, though that object's own slots
    // may still be unread.
    Value& value = graph_.values[slot];
    value.kind = Value::Kind::Reference;
    value.reference = graph_.objects[created].id;
    return true;
  }

  // A reference may name an object further on in the file, so the id is queued and Finish looks it
  // up.
  void SetReference(Value& value, int32_t id) {
    value.kind = Value::Kind::Reference;
    value.reference = id;
    pendingReferences_.push_back({id, recordStart_});
  }

  // Sets the type before reading because Unsigned and Signed take the name for their error text
  // from the value.
  bool Primitive(PrimitiveType type, Value& value) {
    value.kind = Value::Kind::Primitive;
    value.primitive = type;
    switch (type) {
      case PrimitiveType::Boolean: {
        uint8_t b = 0;
        if (!U8(b, "bool")) return false;
        // Any nonzero byte counts as true and is stored as 1.
        value.bits = b != 0;
        return true;
      }
      case PrimitiveType::Byte: return Unsigned<uint8_t>(value);
      case PrimitiveType::UInt16: return Unsigned<uint16_t>(value);
      case PrimitiveType::UInt32: return Unsigned<uint32_t>(value);
      case PrimitiveType::UInt64: return Unsigned<uint64_t>(value);
      // Floating-point types are kept as raw bits, so a value reaches AsSingle or AsDouble without
      // any conversion.
      case PrimitiveType::Single: return Unsigned<uint32_t>(value);
      case PrimitiveType::Double: return Unsigned<uint64_t>(value);
      case PrimitiveType::DateTime: return Unsigned<uint64_t>(value);
      case PrimitiveType::SByte: return Signed<int8_t>(value);
      case PrimitiveType::Int16: return Signed<int16_t>(value);
      case PrimitiveType::Int32: return Signed<int32_t>(value);
      case PrimitiveType::Int64: return Signed<int64_t>(value);
      case PrimitiveType::TimeSpan: return Signed<int64_t>(value);
      case PrimitiveType::Decimal: {
        std::string_view text;
        if (!String(text, "decimal")) return false;
        // The index is taken before the push, so it names the text added on the next line.
        value.bits = graph_.decimals.size();
        graph_.decimals.push_back(text);
        return true;
      }
      case PrimitiveType::Char: {
        // A UTF-8 character is at most four bytes long; near the end of the file the view is
        // shorter.
        const size_t take = Left() < 4 ? Left() : 4;
        uint32_t cp = 0;
        const size_t n = DecodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), take), cp);
        if (n == 0) {
          const uint8_t lead = Left() > 0 ? bytes_[pos_] : 0;
          // Tells a cut-off character from a malformed one. Lead byte E2 wants 3 bytes, so with 2
          // left it is truncated; a lead of 80 can never start a character and is a bad char.
          const bool validLead = lead >= 0xC2 && lead <= 0xF4;
          const size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
          if (Left() == 0 || (validLead && Left() < wanted)) return Fail(ErrorCode::Truncated, "char");
          return Fail(ErrorCode::BadChar, "malformed UTF-8 char");
        }
        pos_ += n;
        value.bits = cp;
        return true;
      }
      default: return Fail(ErrorCode::BadPrimitiveType, "primitive type " + std::to_string(static_cast<int>(type)));
    }
  }
  // Zero-extends into the 64-bit field, which suits unsigned integers, floating-point bits and the
  // raw date.
  template <typename T>
  bool Unsigned(Value& value) {
    T v{};
    if (!Fixed(v, PrimitiveTypeName(value.primitive).data())) return false;
    value.bits = v;
    return true;
  }
  // Goes through int64_t to extend the sign: an Int16 stored as FFFE becomes 0xFFFFFFFFFFFFFFFE,
  // which AsInt64 returns as -2.
  template <typename T>
  bool Signed(Value& value) {
    T v{};
    if (!Fixed(v, PrimitiveTypeName(value.primitive).data())) return false;
    value.bits = static_cast<uint64_t>(static_cast<int64_t>(v));
    return true;
  }

  bool ReadLibrary() {
    Library library;
    if (!I32(library.id, "library") || !String(library.name, "library name")) return false;
    if (graph_.libraries.size() >= limits_.maxLibraries) return Fail(ErrorCode::LimitExceeded, "too many libraries");
    // The index maps the id to the position the library is about to take, so the push must follow
    // the insert directly.
    if (!libraryIndex_.Insert(library.id, static_cast<uint32_t>(graph_.libraries.size())))
      return Fail(ErrorCode::DuplicateId, "library id " + std::to_string(library.id));
    graph_.libraries.push_back(library);
    return true;
  }

  // Creates the object of an object record; pushes it on the stack when it has slots to fill.
  bool ReadObject(RecordType record, uint32_t& created) {
    Object object;
    size_t slots = 0;
    switch (record) {
      case RecordType::BinaryObjectString:
        object.kind = Object::Kind::String;
        if (!I32(object.id, "string") || !String(object.text, "string")) return false;
        break;
      case RecordType::ClassWithId: {
        object.kind = Object::Kind::Class;
        int32_t metadataId = 0;
        if (!I32(object.id, "class with id") || !I32(metadataId, "class with id")) return false;
        // The metadata id names an earlier object of the wanted class, not a class. Any instance
        // will do, because each one holds the shared class index; names and types are not repeated
        // in this record.
        const uint32_t* at = graph_.objectIndex.Find(metadataId);
        if (!at || graph_.objects[*at].kind != Object::Kind::Class)
          return Fail(ErrorCode::UnknownMetadata, "class with id names object " + std::to_string(metadataId));
        object.classIndex = graph_.objects[*at].classIndex;
        slots = graph_.classes[object.classIndex].memberCount;
        break;
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        object.kind = Object::Kind::Class;
        if (!ReadClassInfo(record, object)) return false;
        slots = graph_.classes[object.classIndex].memberCount;
        break;
      case RecordType::BinaryArray:
        object.kind = Object::Kind::Array;
        if (!ReadBinaryArray(object, slots)) return false;
        break;
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        object.kind = Object::Kind::Array;
        int32_t length = 0;
        if (!I32(object.id, "array") || !Count(length, "array length")) return false;
        // Dimensions go to two parallel arrays, so a length and its lower bound must be added
        // together.
        object.firstDimension = static_cast<uint32_t>(graph_.lengths.size());
        object.rank = 1;
        graph_.lengths.push_back(length);
        graph_.lowerBounds.push_back(0);
        if (record == RecordType::ArraySinglePrimitive) {
          uint8_t p = 0;
          if (!U8(p, "array element type")) return false;
          if (!IsValuePrimitive(p)) return Fail(ErrorCode::BadPrimitiveType, "primitive type " + std::to_string(p));
          object.elementType = {BinaryType::Primitive, static_cast<PrimitiveType>(p), {}, 0};
          // Every primitive element takes bytes, so a length the file cannot hold is refused
          // before slots are reserved: 1000 Int32 need 4000 bytes. Object and string arrays skip
          // this test since a short null run can fill many slots; the value limit bounds them.
          if (static_cast<uint64_t>(length) * MinPrimitiveSize(object.elementType.primitive) > Left())
            return Fail(ErrorCode::BadLength, "array of " + std::to_string(length) + " elements in " +
                                                  std::to_string(Left()) + " bytes");
        } else {
          object.elementType.binaryType = record == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
        }
        slots = static_cast<size_t>(length);
        break;
      }
      default: return Fail(ErrorCode::UnexpectedRecord, "not an object record");
    }
    if (graph_.objects.size() >= limits_.maxObjects) return Fail(ErrorCode::LimitExceeded, "too many objects");
    // Earlier objects passed this same test, so the stored count never exceeds the limit and the
    // subtraction cannot wrap. The second half keeps positions within the 32 bits of firstValue.
    if (slots > limits_.maxValues - graph_.values.size() ||
        slots > std::numeric_limits<uint32_t>::max() - graph_.values.size())
      return Fail(ErrorCode::LimitExceeded, "too many values");
    created = static_cast<uint32_t>(graph_.objects.size());
    // The id is registered before the slots are read, so a nested class-with-id record can already
    // name the object that contains it.
    if (!graph_.objectIndex.Insert(object.id, created))
      return Fail(ErrorCode::DuplicateId, "object id " + std::to_string(object.id));
    object.firstValue = static_cast<uint32_t>(graph_.values.size());
    object.valueCount = static_cast<uint32_t>(slots);
    // All slots are reserved in one block before any child is read, which keeps an object's values
    // contiguous. An array of 3 starting at 10 owns 10 to 12, and a child with 2 members gets 13
    // and 14.
    graph_.values.resize(graph_.values.size() + slots);
    graph_.objects.push_back(object);
    // An object without slots is complete already and needs no frame.
    if (slots > 0) stack_.push_back({created, 0});
    return true;
  }

  bool ReadClassInfo(RecordType record, Object& object) {
    ClassInfo info;
    info.system = record == RecordType::SystemClassWithMembers || record == RecordType::SystemClassWithMembersAndTypes;
    info.typesInStream = record == RecordType::SystemClassWithMembersAndTypes || record == RecordType::ClassWithMembersAndTypes;
    int32_t memberCount = 0;
    if (!I32(object.id, "class") || !String(info.name, "class name") || !Count(memberCount, "member count")) return false;
    if (static_cast<size_t>(memberCount) > limits_.maxMembers)
      return Fail(ErrorCode::LimitExceeded, std::to_string(memberCount) + " members");
    // Each member name takes at least its one-byte length prefix, so more members than bytes left
    // cannot be real. This comes before the resize below.
    if (static_cast<size_t>(memberCount) > Left()) return Fail(ErrorCode::BadLength, "member count beyond the end of the file");
    if (graph_.memberNames.size() > std::numeric_limits<uint32_t>::max() - static_cast<size_t>(memberCount))
      return Fail(ErrorCode::LimitExceeded, "too many members");
    info.firstMember = static_cast<uint32_t>(graph_.memberNames.size());
    info.memberCount = static_cast<uint32_t>(memberCount);
    graph_.memberNames.resize(info.firstMember + info.memberCount);
    for (uint32_t i = 0; i < info.memberCount; ++i)
      if (!String(graph_.memberNames[info.firstMember + i], "member name")) return false;
    // The order follows the stream: names, then member types, then the library id, which system
    // classes do not have.
    if (info.typesInStream && !ReadMemberTypes(info)) return false;
    if (!info.system) {
      if (!I32(info.libraryId, "library id")) return false;
      // The class's own library must have been read already, unlike the libraries of its member
      // types, which are checked in Finish.
      if (!libraryIndex_.Contains(info.libraryId))
        return Fail(ErrorCode::UnknownLibrary,
                    "class " + std::string(info.name) + " names library " + std::to_string(info.libraryId));
    }
    if (!info.typesInStream) {
      const MemberTypeResolver& resolve = options_.resolveMemberTypes;
      const std::span<const std::string_view> names(graph_.memberNames.data() + info.firstMember, info.memberCount);
      // A resolver in the options replaces the built-in table entirely; it is not asked in
      // addition.
      const bool known = resolve ? resolve(info.name, names, graph_.memberTypes)
                                 : KnownMemberTypes(info.name, names, graph_.memberTypes);
      // The resolver must append exactly one type per member. A different count would shift the
      // types of all later classes against their names, since both arrays use the same
      // firstMember.
      if (!known || graph_.memberTypes.size() != graph_.memberNames.size())
        return Fail(ErrorCode::UnknownMemberTypes,
                    "class " + std::string(info.name) + " has no member types and is not a known class");
    }
    if (graph_.classes.size() >= limits_.maxClasses) return Fail(ErrorCode::LimitExceeded, "too many classes");
    object.classIndex = static_cast<uint32_t>(graph_.classes.size());
    graph_.classes.push_back(info);
    return true;
  }

  bool ReadMemberTypes(const ClassInfo& info) {
    graph_.memberTypes.resize(info.firstMember + info.memberCount);
    const std::span<MemberType> types(graph_.memberTypes.data() + info.firstMember, info.memberCount);
    // The stream lists all type bytes first and the extra data after them, hence two loops. For a
    // Primitive, a String and a Class it holds 0, 1, 4, then a primitive code, nothing for the
    // string, and a class name with a library id.
    for (MemberType& type : types) {
      uint8_t b = 0;
      if (!U8(b, "member type")) return false;
      if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return Fail(ErrorCode::BadBinaryType, "binary type " + std::to_string(b));
      type.binaryType = static_cast<BinaryType>(b);
    }
    for (MemberType& type : types)
      if (!ReadAdditionalInfo(type)) return false;
    return true;
  }

  bool ReadAdditionalInfo(MemberType& type) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: {
        uint8_t p = 0;
        if (!U8(p, "primitive type")) return false;
        if (!IsValuePrimitive(p)) return Fail(ErrorCode::BadPrimitiveType, "primitive type " + std::to_string(p));
        type.primitive = static_cast<PrimitiveType>(p);
        return true;
      }
      case BinaryType::SystemClass: return String(type.className, "class name");
      case BinaryType::Class:
        if (!String(type.className, "class name") || !I32(type.libraryId, "library id")) return false;
        // This library may be declared later in the file, so its id is only noted here, with the
        // offset of the record for the error message.
        pendingLibraries_.push_back({type.libraryId, recordStart_});
        return true;
      default: return true;
    }
  }

  bool ReadBinaryArray(Object& object, size_t& slots) {
    uint8_t shape = 0;
    int32_t rank = 0;
    if (!I32(object.id, "array") || !U8(shape, "array shape") || !I32(rank, "array rank")) return false;
    if (shape > static_cast<uint8_t>(ArrayShape::RectangularOffset)) return Fail(ErrorCode::BadArray, "array shape " + std::to_string(shape));
    object.shape = static_cast<ArrayShape>(shape);
    const bool rectangular = object.shape == ArrayShape::Rectangular || object.shape == ArrayShape::RectangularOffset;
    // Only the rectangular shapes may have more than one dimension. The bounds also keep the
    // resize below small.
    if (rank < 1 || rank > 32 || (!rectangular && rank != 1)) return Fail(ErrorCode::BadArray, "array rank " + std::to_string(rank));
    object.firstDimension = static_cast<uint32_t>(graph_.lengths.size());
    object.rank = static_cast<uint32_t>(rank);
    graph_.lengths.resize(object.firstDimension + object.rank);
    // Lower bounds start at 0 and are overwritten only for the shapes that store them.
    graph_.lowerBounds.resize(object.firstDimension + object.rank, 0);
    uint64_t total = 1;
    for (uint32_t i = 0; i < object.rank; ++i) {
      int32_t& length = graph_.lengths[object.firstDimension + i];
      if (!Count(length, "array length")) return false;
      total *= static_cast<uint64_t>(length);
      // Checked after each factor, so the product going into the next step is at most the limit;
      // with the default 2^20 and a length below 2^31 it stays far inside 64 bits. A zero length
      // makes the whole array empty.
      if (total > limits_.maxValues) return Fail(ErrorCode::LimitExceeded, "array too large");
    }
    const bool offset = object.shape == ArrayShape::SingleOffset || object.shape == ArrayShape::JaggedOffset ||
                        object.shape == ArrayShape::RectangularOffset;
    if (offset)
      for (uint32_t i = 0; i < object.rank; ++i)
        if (!I32(graph_.lowerBounds[object.firstDimension + i], "array lower bound")) return false;
    uint8_t b = 0;
    if (!U8(b, "array element type")) return false;
    if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return Fail(ErrorCode::BadBinaryType, "binary type " + std::to_string(b));
    object.elementType.binaryType = static_cast<BinaryType>(b);
    if (!ReadAdditionalInfo(object.elementType)) return false;
    // Same test as for single primitive arrays, but possible only now because the element type
    // follows the lengths.
    if (object.elementType.binaryType == BinaryType::Primitive &&
        total * MinPrimitiveSize(object.elementType.primitive) > Left())
      return Fail(ErrorCode::BadLength, "array of " + std::to_string(total) + " elements in " + std::to_string(Left()) + " bytes");
    slots = static_cast<size_t>(total);
    return true;
  }

  // Runs the checks that need the whole file: nothing after the message end, every queued
  // reference and library id present, and a root object.
  bool Finish() {
    recordStart_ = pos_;
    if (pos_ != bytes_.size()) return Fail(ErrorCode::TrailingData, std::to_string(Left()) + " bytes after the message end");
    for (const auto& [id, offset] : pendingReferences_) {
      if (!graph_.objectIndex.Contains(id)) {
        // Moves the reported offset back to the record that held the reference, since the reader
        // itself is at the end by now.
        recordStart_ = offset;
        return Fail(ErrorCode::UnresolvedReference, "reference to missing object " + std::to_string(id));
      }
    }
    for (const auto& [id, offset] : pendingLibraries_) {
      if (!libraryIndex_.Contains(id)) {
        recordStart_ = offset;
        return Fail(ErrorCode::UnknownLibrary, "member type names library " + std::to_string(id));
      }
    }
    if (!graph_.objectIndex.Contains(graph_.rootId))
      return Fail(ErrorCode::MissingRoot, "root object " + std::to_string(graph_.rootId) + " is not in the file");
    return true;
  }

  std::span<const uint8_t> bytes_;
  const ReadOptions& options_;
  const Limits& limits_;
  size_t pos_ = 0;
  // Where Fail says an error happened; ReadBody moves it forward and Finish sets it back for ids
  // queued earlier.
  size_t recordStart_ = 0;
  Graph& graph_;
  IdIndex& libraryIndex_;
  std::vector<Frame>& stack_;
  std::vector<ReadScratch::Pending>& pendingReferences_;
  std::vector<ReadScratch::Pending>& pendingLibraries_;
  std::optional<Error> error_;
};

}  // namespace

// Keeps the vectors' capacity, so the next file of similar size reuses it.
void ReadScratch::Clear() {
  libraryIndex.Clear();
  stack.clear();
  pendingReferences.clear();
  pendingLibraries.clear();
}

size_t ReadScratch::HeldBytes() const {
  return libraryIndex.HeldBytes() + stack.capacity() * sizeof(Frame) +
         (pendingReferences.capacity() + pendingLibraries.capacity()) * sizeof(Pending);
}

// Both are emptied first because ids left from the last file would show up as duplicates. On an
// error the graph keeps whatever was read so far, so use it only when no error is returned.
std::optional<Error> ReadNrbfInto(std::span<const uint8_t> bytes, const ReadOptions& options, Graph& graph,
                                  ReadScratch& scratch) {
  graph.Clear();
  scratch.Clear();
  return Parser(bytes, options, graph, scratch).Run();
}

Result<Graph> ReadNrbf(std::span<const uint8_t> bytes, const ReadOptions& options) {
  // The graph outlives the caller's bytes, so it reads (and its texts view) a copy of its own.
  std::vector<uint8_t> copy(bytes.begin(), bytes.end());
  Graph graph;
  ReadScratch scratch;
  // On failure the partly filled graph and the copy it views are dropped together.
  if (auto error = ReadNrbfInto(copy, options, graph, scratch)) return std::move(*error);
  graph.ownedBytes = std::move(copy);  // the buffer moves whole, so the views stay good
  // The graph moves into the result. Moving vectors and the list hands over their storage, so the
  // text views stay valid here too.
  return graph;
}

}  // namespace engine::nrbf
