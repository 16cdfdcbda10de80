// The registry of described types and enums, and the reflection of scene objects themselves.
#include "engine/data/reflection.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/data/object_template.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// A type enters byType when TypeOf first builds it, but byName only through AddToRegistry, so a
// type that is described but unregistered can be found by class and not by name. Both maps point
// into the deque.
struct Registry {
  std::deque<TypeInfo> types;  // deque: addresses stay put as types are added
  std::deque<EnumInfo> enums;
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::map<std::string, TypeInfo*, std::less<>> byName;
};

// Constructed on first call, so registration also works from static initializers in other source
// files.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Scene objects are always known, so event entries can switch objects on and off.
void EnsureEngineTypes() {
  // The static initializer runs the lambda once. Nothing it calls may come back here through
  // FindType or TypeNameOf, because re-entering a static's initialization is undefined.
  static const bool once = [] {
    RegisterType<SceneObject>("SceneObject");
    RegisterType<Template>("Template");
    return true;
  }();
  (void)once;
}

std::string Demangle(const char* mangled) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled;
  // __cxa_demangle allocates its result with malloc; on failure it is null, which free accepts.
  std::free(readable);
  return name;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  // The first match wins, so a name listed twice resolves to the earlier entry.
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
  for (const OperationInfo& op : operations)
    if (op.name == operationName) return &op;
  return nullptr;
}

namespace detail {

TypeInfo& NewTypeInfo(std::type_index type, TypeCategory category) {
  Registry& r = TheRegistry();
  TypeInfo& info = r.types.emplace_back();
  info.type = type;
  info.category = category;
  // Stored before Describe fills in the fields; info.name is still empty at this point.
  r.byType[type] = &info;
  return info;
}

EnumInfo& NewEnumInfo() { return TheRegistry().enums.emplace_back(); }

void AddToRegistry(TypeInfo& info, std::string name) {
  Registry& r = TheRegistry();
  auto found = r.byName.find(name);
  // The same type under the same name passes both checks, and the emplace below then changes
  // nothing.
  if (found != r.byName.end() && found->second != &info) {
    Log::Error("RegisterType: two classes are registered as '" + name + "'; the second one is ignored");
    return;
  }
  // A type registered as "Door" and then "Gate" stays "Door", and FindType("Gate") returns null.
  if (!info.name.empty() && info.name != name) {
    Log::Error("RegisterType: '" + info.name + "' is registered again as '" + name + "'; the first name stays");
    return;
  }
  info.name = name;
  r.byName.emplace(std::move(name), &info);
}

void AddEnumNames(EnumInfo& info, std::string name, std::vector<std::pair<std::string, int64_t>> values) {
  // Overwritten in place, so each ValueType already holding this EnumInfo's address sees the new
  // names.
  info.name = std::move(name);
  info.values = std::move(values);
}

void DescribeSceneObject(TypeInfo& info) {
  TypeBuilder<SceneObject> t(info);
  t.Operation("SetActive", &SceneObject::SetActive);
}

void ReportDescribeMistake(const TypeInfo& info, const std::string& what) {
  // During a first Describe the name is still empty, so the message falls back to the C++ class
  // name.
  Log::Error("Describe of " + (info.name.empty() ? Demangle(info.type.name()) : info.name) + ": " + what);
}

}  // namespace detail

const TypeInfo* FindType(std::string_view name) {
  EnsureEngineTypes();
  const Registry& r = TheRegistry();
  auto found = r.byName.find(name);
  return found == r.byName.end() ? nullptr : found->second;
}

const TypeInfo* FindTypeOf(const Object& object) {
  EnsureEngineTypes();
  const Registry& r = TheRegistry();
  // typeid gives the dynamic class and the match is exact: an undescribed subclass yields null
  // even if its base is described.
  auto found = r.byType.find(std::type_index(typeid(object)));
  return found == r.byType.end() ? nullptr : found->second;
}

std::string TypeNameOf(const std::type_info& type) {
  EnsureEngineTypes();
  const Registry& r = TheRegistry();
  auto found = r.byType.find(std::type_index(type));
  if (found != r.byType.end() && !found->second->name.empty()) return found->second->name;
  return Demangle(type.name());
}

std::string TypeNameOf(const Object& object) { return TypeNameOf(typeid(object)); }

}  // namespace engine
