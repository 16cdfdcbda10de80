// The typed layer over the record graph: builds a save record only from the known classes with
// exactly their members, so a damaged or foreign file is an error and never a half-read record.
#include <array>

#include "engine/formats/nrbf_graph_reader.h"
#include "engine/formats/save_record_schema.h"
#include "engine/formats/save_records.h"

namespace engine::nrbf {
namespace {

// The values of one object's members in schema order; no known class has more than six.
using FieldValues = std::array<const Value*, 8>;

// Walks the graph once, from the root down. One rule runs through the helpers: a false return
// means Fail has stored an error, while a null member that may be null counts as success and
// leaves its optional empty. Since error_ is not reset, each instance is good for one Map call.
class Mapper {
 public:
  explicit Mapper(const Graph& graph) : graph_(graph) {}

  Result<SaveRecord> Map() {
    const Object* root = graph_.Root();
    if (!root || root->kind != Object::Kind::Class) return Error{ErrorCode::UnknownClass, 0, "the root is not a class"};
    const std::string_view name = graph_.classes[root->classIndex].name;
    std::optional<SaveRecord> record;
    if (name == kPlayerSaveDataClass) {
      PlayerSaveRecord r;
      if (Player(*root, r)) record = std::move(r);
    } else if (name == kOptionsSaveDataClass) {
      OptionsSaveRecord r;
      if (Options(*root, r)) record = std::move(r);
    } else if (name == kAnalyticsSavedDataClass) {
      AnalyticsSaveRecord r;
      if (Analytics(*root, r)) record = std::move(r);
    } else if (name == kExampleSaveDataClass) {
      ExampleSaveRecord r;
      if (Example(*root, r)) record = std::move(r);
    } else {
      return Error{ErrorCode::UnknownClass, 0, "the root is of class " + std::string(name)};
    }
    // An empty record implies a stored error, because each false path goes through Fail. A new
    // method that returns plain false without calling it would make this dereference undefined.
    if (!record) return *error_;
    return std::move(*record);
  }

 private:
  bool Fail(ErrorCode code, std::string detail) {
    // The first error wins, so the detail names the place where mapping first went wrong.
    if (!error_) error_ = Error{code, 0, std::move(detail)};
    return false;
  }

  // The object a class-typed value names: nullptr for null (with `present` false) or on a mismatch.
  const Object* ClassObject(const Value& value, std::string_view schemaName, bool& present) {
    present = false;
    if (value.IsNull()) return nullptr;
    const Object* object = value.IsReference() ? graph_.Find(value.reference) : nullptr;
    // The kind is tested before classIndex is used, as only class objects index graph_.classes.
    if (!object || object->kind != Object::Kind::Class ||
        !ClassNameMatches(graph_.classes[object->classIndex].name, schemaName)) {
      Fail(ErrorCode::WrongValue, "a member of class " + std::string(schemaName) + " holds something else");
      return nullptr;
    }
    present = true;
    return object;
  }

  static bool TypeMatches(const FieldSchema& field, const MemberType& type) {
    switch (field.kind) {
      case FieldSchema::Kind::Primitive: return type.binaryType == BinaryType::Primitive && type.primitive == field.primitive;
      case FieldSchema::Kind::String: return type.binaryType == BinaryType::String;
      case FieldSchema::Kind::Object:
        return (type.binaryType == BinaryType::Class || type.binaryType == BinaryType::SystemClass) &&
               ClassNameMatches(type.className, field.className);
      case FieldSchema::Kind::LevelArray:
        // A level array may be declared as a general object array or by its exact class name.
        // Levels checks the object actually referenced.
        return type.binaryType == BinaryType::ObjectArray ||
               (type.binaryType == BinaryType::Class && type.className == kLevelArrayClass);
    }
    return false;
  }

  // Checks the members of a known class and gives their values in schema order.
  bool Members(const Object& object, std::string_view className, FieldValues& values) {
    const ClassInfo& info = graph_.classes[object.classIndex];
    const ClassSchema* schema = FindKnownClass(className);
    // Equal counts do two jobs: position n can be tried directly in the loop below, and once each
    // distinct schema name is found there is no room left for an extra member.
    if (!schema || info.memberCount != schema->fields.size())
      return Fail(ErrorCode::MemberMismatch, "class " + std::string(info.name) + " has " + std::to_string(info.memberCount) + " members");
    const auto names = graph_.MemberNames(info);
    const auto types = graph_.MemberTypes(info);
    const auto members = graph_.Values(object);
    size_t n = 0;
    for (const FieldSchema& field : schema->fields) {
      // The file's order is the schema's as a rule: try that slot first.
      size_t at = n;
      // For a schema of A, B and a file holding B, A: at n = 0 the names differ, FindMember gives
      // 1, and values[0] points at members[1]. Callers can therefore use fixed schema positions
      // whatever the file's order.
      if (names[at] != field.name) {
        const int found = graph_.FindMember(info, field.name);
        if (found < 0) return Fail(ErrorCode::MemberMismatch, "class " + std::string(info.name) + " lacks member " + std::string(field.name));
        at = static_cast<size_t>(found);
      }
      // Types from our own table (the file had none) match by construction.
      if (info.typesInStream && !TypeMatches(field, types[at]))
        return Fail(ErrorCode::MemberMismatch, "member " + std::string(info.name) + "." + std::string(field.name) + " has another type");
      const Value& value = members[at];
      // This runs even when the file carried no types. Strings and objects are checked later, by
      // Text, ClassObject or Levels, when the reference is followed.
      if (field.kind == FieldSchema::Kind::Primitive && !value.Is(field.primitive))
        return Fail(ErrorCode::WrongValue, "member " + std::string(info.name) + "." + std::string(field.name) + " holds another type");
      // The pointers borrow from the graph and hold only while it is unchanged.
      values[n++] = &value;
    }
    return true;
  }

  // Null gives an empty optional, which stays distinct from a present string of length zero.
  bool Text(const Value& value, OptionalString& out) {
    if (value.IsNull()) {
      out.reset();
      return true;
    }
    const Object* object = value.IsReference() ? graph_.Find(value.reference) : nullptr;
    if (!object || object->kind != Object::Kind::String) return Fail(ErrorCode::WrongValue, "a string member holds something else");
    out.emplace(object->text);
    return true;
  }

  // Narrows without a range check, so it suits only members whose schema type fits in 32 bits.
  static int32_t Int(const Value* v) { return static_cast<int32_t>(v->AsInt64()); }
  static DateTimeValue Date(const Value* v) { return {v->bits}; }

  bool Vector(const Value& value, std::optional<Vector2Record>& out) {
    bool present = false;
    const Object* object = ClassObject(value, kSerializableVector2Class, present);
    // Not present means either null or a mismatch, and error_ tells them apart. This works because
    // callers stop at the first failure, so an error seen here came from this call.
    if (!present) return !error_;
    FieldValues v;
    if (!Members(*object, kSerializableVector2Class, v)) return false;
    out = Vector2Record{v[0]->AsSingle(), v[1]->AsSingle()};
    return true;
  }

  bool Options(const Object& object, OptionsSaveRecord& r) {
    FieldValues v;
    if (!Members(object, kOptionsSaveDataClass, v)) return false;
    // The indices into v are positions in the class's schema, so reordering the schema means
    // renumbering them here.
    r.enableSound = v[0]->bits != 0;
    return Vector(*v[1], r.randomGenericErrorCountInterval) && Vector(*v[2], r.randomSpecificErrorCountInterval) &&
           Text(*v[3], r.saveFileName);
  }

  bool Player(const Object& object, PlayerSaveRecord& r) {
    FieldValues v;
    if (!Members(object, kPlayerSaveDataClass, v) || !Text(*v[0], r.playerName)) return false;
    r.lastSaveDate = Date(v[1]);
    r.maxLevelReached = Int(v[2]);
    r.coinsCount = Int(v[3]);
    r.hasAlreadyLaunchApp = v[5]->bits != 0;
    bool present = false;
    const Object* options = ClassObject(*v[4], kOptionsSaveDataClass, present);
    // Null options end the method successfully, so any further member must be read above this
    // line.
    if (!present) return !error_;
    r.options.emplace();
    return Options(*options, *r.options);
  }

  // Unlike Vector or Levels, null is an error here, both for the entry and for its state.
  bool Level(const Value& value, LevelAnalyticsRecord& r) {
    bool present = false;
    const Object* object = ClassObject(value, kLevelAnalyticsClass, present);
    if (!present) return error_ ? false : Fail(ErrorCode::WrongValue, "a null entry in the level list");
    FieldValues v;
    if (!Members(*object, kLevelAnalyticsClass, v)) return false;
    r.index = Int(v[0]);
    // The state is an object of its own, with its number as first member, hence the second lookup
    // and a second value array.
    const Object* state = ClassObject(*v[1], kLevelStateClass, present);
    if (!present) return error_ ? false : Fail(ErrorCode::WrongValue, "a level entry without a state");
    FieldValues s;
    if (!Members(*state, kLevelStateClass, s)) return false;
    r.status = Int(s[0]);
    return true;
  }

  bool Levels(const Value& value, std::optional<LevelListRecord>& out) {
    bool present = false;
    const Object* list = ClassObject(value, kLevelListClassPrefix, present);
    if (!present) return !error_;
    FieldValues v;
    // Looks the schema up by the name the file gives, which ClassObject has already matched
    // against kLevelListClassPrefix.
    if (!Members(*list, graph_.classes[list->classIndex].name, v)) return false;
    const Object* items = v[0]->IsReference() ? graph_.Find(v[0]->reference) : nullptr;
    if (!items || items->kind != Object::Kind::Array || items->rank != 1)
      return Fail(ErrorCode::WrongValue, "the level list has no element array");
    const auto slots = graph_.Values(*items);
    const int32_t size = Int(v[1]);
    // Checked before the resize, so a false count cannot ask for more entries than there are
    // slots. With 4 slots, a size of 3 maps three and ignores the last, which may be null; a size
    // of 5 fails.
    if (size < 0 || static_cast<size_t>(size) > slots.size())
      return Fail(ErrorCode::WrongValue, "the level list counts " + std::to_string(size) + " of " +
                                             std::to_string(slots.size()) + " slots");
    // Filled locally and moved out at the end, so a failing entry leaves the caller's optional
    // untouched.
    LevelListRecord r;
    r.capacity = graph_.Lengths(*items)[0];
    r.version = Int(v[2]);
    r.items.resize(static_cast<size_t>(size));
    for (size_t i = 0; i < r.items.size(); ++i)
      if (!Level(slots[i], r.items[i])) return false;
    out = std::move(r);
    return true;
  }

  bool Analytics(const Object& object, AnalyticsSaveRecord& r) {
    FieldValues v;
    if (!Members(object, kAnalyticsSavedDataClass, v)) return false;
    r.firstAppLaunchDate = Date(v[0]);
    r.hasAlreadyLaunchedOnce = v[1]->bits != 0;
    return Levels(*v[2], r.levels) && Text(*v[3], r.saveFileName);
  }

  bool Example(const Object& object, ExampleSaveRecord& r) {
    FieldValues v;
    if (!Members(object, kExampleSaveDataClass, v) || !Text(*v[0], r.name)) return false;
    r.creationDate = Date(v[1]);
    return Text(*v[2], r.saveFileName);
  }

  // Not owned: the graph must outlive the mapper.
  const Graph& graph_;
  std::optional<Error> error_;
};

}  // namespace

Result<SaveRecord> SaveRecordFromGraph(const Graph& graph) { return Mapper(graph).Map(); }

Result<SaveRecord> ReadSaveRecord(std::span<const uint8_t> bytes, const Limits& limits) {
  // Each thread keeps the graph buffers of its last load, so loading a record allocates only the
  // record's own strings; the buffers a big (perhaps hostile) file made grow are let go at once.
  constexpr size_t kKeptBytes = 64 * 1024;
  thread_local Graph graph;
  thread_local ReadScratch scratch;
  ReadOptions options;
  options.limits = limits;
  std::optional<Error> error = ReadNrbfInto(bytes, options, graph, scratch);
  // The record is complete before the buffers are cleared or replaced below, so nothing in it may
  // point into the graph.
  Result<SaveRecord> record = error ? Result<SaveRecord>(std::move(*error)) : SaveRecordFromGraph(graph);
  // The two are judged together: 40 KiB of graph and 30 KiB of scratch exceed the limit and both
  // go, while exactly 64 KiB is kept.
  if (graph.HeldBytes() + scratch.HeldBytes() > kKeptBytes) {
    graph = Graph{};
    scratch = ReadScratch{};
  } else {
    graph.Clear();  // its views name the caller's bytes
  }
  return record;
}

}  // namespace engine::nrbf
