// Graph to JSON: every value keeps its declared and stored type so nothing of the file is hidden.
#include "engine/formats/nrbf_json.h"

#include <nlohmann/json.hpp>

namespace engine::nrbf {
namespace {

// Keys in the order written, so the dump reads like the file.
using json = nlohmann::ordered_json;

// Renders a record graph as ordered JSON. GraphToJson writes the header fields and libraries, then
// passes each object to ObjectJson, which uses TypeJson for declared types and ValueJson for
// stored values. A reference is written as an id and never followed, so the depth of the output
// does not grow with the nesting of the graph. The graph is expected to be one the reader finished
// successfully, because class indexes and value ranges are used as they stand.
json TypeJson(const MemberType& type) {
  json t = {{"binaryType", BinaryTypeName(type.binaryType)}};
  if (type.binaryType == BinaryType::Primitive || type.binaryType == BinaryType::PrimitiveArray)
    t["primitive"] = PrimitiveTypeName(type.primitive);
  // Only these two kinds carry a class name, and only Class adds a library id; the other kinds
  // leave those fields at their defaults, so they are not printed.
  if (type.binaryType == BinaryType::Class || type.binaryType == BinaryType::SystemClass) t["class"] = std::string(type.className);
  if (type.binaryType == BinaryType::Class) t["library"] = type.libraryId;
  return t;
}

// Plain JSON numbers and booleans stand for the simple types. Types that would look like a bare
// number or text get a tagged object instead, so a Char 65 prints as {"char": 65} and cannot be
// taken for an integer.
json ValueJson(const Graph& graph, const Value& value) {
  switch (value.kind) {
    case Value::Kind::Null: return nullptr;
    case Value::Kind::Reference: return {{"ref", value.reference}};
    case Value::Kind::Primitive: break;
  }
  switch (value.primitive) {
    case PrimitiveType::Boolean: return value.bits != 0;
    case PrimitiveType::Byte:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    // Unsigned types print the raw bits, which keeps UInt64 values above the signed range
    // positive; the signed group below reinterprets the same field, so all bits set prints as -1.
    case PrimitiveType::UInt64: return value.bits;
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64: return value.AsInt64();
    // The float widens to double, so 0.1f prints as 0.10000000149011612. A NaN or an infinity
    // comes out as null, since JSON has no number for it.
    case PrimitiveType::Single: return value.AsSingle();
    case PrimitiveType::Double: return value.AsDouble();
    // For a Decimal the bits are an index into the graph's text list, not the number itself.
    case PrimitiveType::Decimal: return {{"decimal", std::string(graph.decimals.at(value.bits))}};
    case PrimitiveType::TimeSpan: return {{"timeSpanTicks", value.AsInt64()}};
    case PrimitiveType::Char: return {{"char", value.bits}};
    case PrimitiveType::DateTime: {
      // The raw field splits into kind and ticks: 0x4000000000000005 has top bits 01 and prints as
      // 5 ticks, "Utc".
      const DateTimeValue d{value.bits};
      static constexpr const char* kKinds[] = {"Unspecified", "Utc", "Local", "Reserved"};
      return {{"ticks", d.Ticks()}, {"kind", kKinds[static_cast<int>(d.GetKind())]}};
    }
    default: return nullptr;
  }
}

json ObjectJson(const Graph& graph, const Object& object) {
  json o = {{"id", object.id}};
  switch (object.kind) {
    case Object::Kind::String:
      o["kind"] = "string";
      o["value"] = std::string(object.text);
      break;
    case Object::Kind::Class: {
      const ClassInfo& info = graph.classes[object.classIndex];
      o["kind"] = "class";
      o["class"] = std::string(info.name);
      if (!info.system) o["library"] = std::string(graph.LibraryName(info.libraryId));
      o["typesInFile"] = info.typesInStream;
      // An explicit array makes a class without members print [] rather than null.
      json members = json::array();
      const auto names = graph.MemberNames(info);
      const auto types = graph.MemberTypes(info);
      const auto values = graph.Values(object);
      // Names, types and values run in parallel: entry i of each describes the same member, names
      // and types from the class, the value from the instance.
      for (size_t i = 0; i < names.size(); ++i)
        members.push_back({{"name", std::string(names[i])}, {"type", TypeJson(types[i])},
                           {"value", ValueJson(graph, values[i])}});
      o["members"] = std::move(members);
      break;
    }
    case Object::Kind::Array: {
      // Indexed by the enum's number, so the order must match ArrayShape.
      static constexpr const char* kShapes[] = {"Single", "Jagged", "Rectangular", "SingleOffset", "JaggedOffset",
                                                "RectangularOffset"};
      o["kind"] = "array";
      o["shape"] = kShapes[static_cast<int>(object.shape)];
      o["elementType"] = TypeJson(object.elementType);
      // Elements are printed flat whatever the rank; a 2 by 3 array shows lengths [2, 3] and six
      // values, and the reader of the dump needs both to place an element.
      const auto lengths = graph.Lengths(object);
      const auto lowerBounds = graph.LowerBounds(object);
      o["lengths"] = std::vector<int32_t>(lengths.begin(), lengths.end());
      o["lowerBounds"] = std::vector<int32_t>(lowerBounds.begin(), lowerBounds.end());
      json values = json::array();
      for (const Value& v : graph.Values(object)) values.push_back(ValueJson(graph, v));
      o["values"] = std::move(values);
      break;
    }
  }
  return o;
}

}  // namespace

std::string GraphToJson(const Graph& graph, int indent) {
  json root = {{"rootId", graph.rootId},
               {"headerId", graph.headerId},
               {"version", std::to_string(graph.majorVersion) + "." + std::to_string(graph.minorVersion)}};
  json libraries = json::array();
  for (const Library& library : graph.libraries) libraries.push_back({{"id", library.id}, {"name", std::string(library.name)}});
  root["libraries"] = std::move(libraries);
  json objects = json::array();
  for (const Object& object : graph.objects) objects.push_back(ObjectJson(graph, object));
  root["objects"] = std::move(objects);
  // Strings are valid UTF-8 already (the reader repairs them); replace guards any future path.
  return root.dump(indent, ' ', false, json::error_handler_t::replace);
}

}  // namespace engine::nrbf
