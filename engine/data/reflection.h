// Reflection: one Describe function per component, asset or record class lists its designer fields
// and bindable operations; loading, copying, event wiring and error messages all read that one list.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/easing.h"
#include "engine/core/gradient.h"
#include "engine/core/math.h"
#include "engine/data/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {

class EventList;
class SceneObject;
class TypeInfo;
template <class T> class TypeBuilder;

/// How a field's value is written in a data file (see docs/level_design.md for each form).
enum class ValueKind : uint8_t {
  Bool, Int, Float, String,
  Vector2, Vector3, Vector4, Vector2Int, Vector3Int, Quaternion, Rect, Color,
  Curve, Gradient, Ease, Enum,
  Reference,  // Handle<T> to a scene object, a component or an asset; T* to an asset
  List,       // std::vector of any kind
  Record,     // a plain struct with its own Describe
  EventList,  // designer-wired calls
};

/// What a reference points at.
enum class RefTarget : uint8_t { SceneObject, Component, Asset };

/// The names of a registered enum, in declaration order.
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int64_t>> values;
};

/// The type of one field (or list element, or operation argument), erased: what the readers and
/// writers need to reach a value of that type through a void pointer.
struct ValueType {
  ValueKind kind;
  // Enum
  const EnumInfo* enumInfo = nullptr;
  int64_t (*getEnum)(const void*) = nullptr;
  void (*setEnum)(void*, int64_t) = nullptr;
  // Reference
  RefTarget refTarget = RefTarget::SceneObject;
  const std::type_info* refClass = nullptr;
  Object* (*getRef)(const void*) = nullptr;
  void (*setRef)(void*, Object*) = nullptr;  // the object must pass acceptsRef
  bool (*acceptsRef)(Object*) = nullptr;
  // List
  const ValueType& (*element)() = nullptr;
  size_t (*listSize)(const void*) = nullptr;
  void (*listResize)(void*, size_t) = nullptr;
  void* (*listAt)(void*, size_t) = nullptr;
  // Record (a function, so a record may hold a list of itself)
  const TypeInfo& (*record)() = nullptr;
};

/// The one constant an event entry passes to its operation.
struct EventArgument {
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  Handle<Object> object;
};

struct FieldInfo {
  std::string name;
  const ValueType& (*type)();
  std::function<void*(void* self)> address;
};

struct OperationInfo {
  std::string name;
  const ValueType* argument = nullptr;  // null: takes no argument
  std::function<void(void* self, const EventArgument&)> invoke;
};

enum class TypeCategory : uint8_t { Record, Component, Asset, SceneObject };

/// Everything reflection knows of one class. Built once, lives for the run.
class TypeInfo {
 public:
  [[nodiscard]] const std::string& Name() const { return name; }
  [[nodiscard]] const FieldInfo* FindField(std::string_view fieldName) const;
  [[nodiscard]] const OperationInfo* FindOperation(std::string_view operationName) const;
  /// The object as this class (for fields and operations), or null when it is not one.
  [[nodiscard]] void* Cast(Object* object) const { return fromObject ? fromObject(object) : nullptr; }

  std::string name;  // set by RegisterType; empty until then
  std::type_index type{typeid(void)};
  TypeCategory category = TypeCategory::Record;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  void* (*fromObject)(Object*) = nullptr;
  std::unique_ptr<Object> (*create)() = nullptr;  // registered concrete components and assets
};

namespace detail {
TypeInfo& NewTypeInfo(std::type_index type, TypeCategory category);
EnumInfo& NewEnumInfo();
void AddToRegistry(TypeInfo& info, std::string name);
void AddEnumNames(EnumInfo& info, std::string name, std::vector<std::pair<std::string, int64_t>> values);
void DescribeSceneObject(TypeInfo& info);
void ReportDescribeMistake(const TypeInfo& info, const std::string& what);

template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type { using Target = T; };
template <class F> struct Pointee { using Type = typename IsHandle<F>::Target; };
template <class T> struct Pointee<T*> { using Type = T; };
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };

template <class T>
concept Describable = requires(TypeBuilder<T>& b) { T::Describe(b); };

template <class T>
constexpr RefTarget RefTargetOf() {
  if constexpr (std::is_base_of_v<Asset, T>) return RefTarget::Asset;
  else if constexpr (std::is_same_v<T, SceneObject>) return RefTarget::SceneObject;
  else {
    static_assert(std::is_base_of_v<Component, T>, "a reference points at a SceneObject, a Component or an Asset");
    return RefTarget::Component;
  }
}
}  // namespace detail

template <class T> TypeInfo& TypeOf();
template <class E> EnumInfo& EnumOf();

/// The erased type of a field of C++ type F. Unsupported types fail to compile here.
template <class F>
const ValueType& ValueTypeOf() {
  if constexpr (std::is_same_v<F, bool>) { static const ValueType t{ValueKind::Bool}; return t; }
  else if constexpr (std::is_same_v<F, int>) { static const ValueType t{ValueKind::Int}; return t; }
  else if constexpr (std::is_same_v<F, float>) { static const ValueType t{ValueKind::Float}; return t; }
  else if constexpr (std::is_same_v<F, std::string>) { static const ValueType t{ValueKind::String}; return t; }
  else if constexpr (std::is_same_v<F, Vector2>) { static const ValueType t{ValueKind::Vector2}; return t; }
  else if constexpr (std::is_same_v<F, Vector3>) { static const ValueType t{ValueKind::Vector3}; return t; }
  else if constexpr (std::is_same_v<F, Vector4>) { static const ValueType t{ValueKind::Vector4}; return t; }
  else if constexpr (std::is_same_v<F, Vector2Int>) { static const ValueType t{ValueKind::Vector2Int}; return t; }
  else if constexpr (std::is_same_v<F, Vector3Int>) { static const ValueType t{ValueKind::Vector3Int}; return t; }
  else if constexpr (std::is_same_v<F, Quaternion>) { static const ValueType t{ValueKind::Quaternion}; return t; }
  else if constexpr (std::is_same_v<F, Rect>) { static const ValueType t{ValueKind::Rect}; return t; }
  else if constexpr (std::is_same_v<F, Color>) { static const ValueType t{ValueKind::Color}; return t; }
  else if constexpr (std::is_same_v<F, Curve>) { static const ValueType t{ValueKind::Curve}; return t; }
  else if constexpr (std::is_same_v<F, Gradient>) { static const ValueType t{ValueKind::Gradient}; return t; }
  else if constexpr (std::is_same_v<F, Ease>) { static const ValueType t{ValueKind::Ease}; return t; }
  else if constexpr (std::is_same_v<F, EventList>) { static const ValueType t{ValueKind::EventList}; return t; }
  else if constexpr (std::is_enum_v<F>) {
    static const ValueType t = [] {
      ValueType v{ValueKind::Enum};
      v.enumInfo = &EnumOf<F>();
      v.getEnum = [](const void* p) { return static_cast<int64_t>(*static_cast<const F*>(p)); };
      v.setEnum = [](void* p, int64_t value) { *static_cast<F*>(p) = static_cast<F>(value); };
      return v;
    }();
    return t;
  } else if constexpr (detail::IsHandle<F>::value || std::is_pointer_v<F>) {
    using T = typename detail::Pointee<F>::Type;
    static_assert(std::is_base_of_v<Object, T>, "references point at engine objects");
    static const ValueType t = [] {
      ValueType v{ValueKind::Reference};
      v.refTarget = detail::RefTargetOf<T>();
      v.refClass = &typeid(T);
      v.acceptsRef = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
      if constexpr (std::is_pointer_v<F>) {
        v.getRef = [](const void* p) -> Object* { return *static_cast<T* const*>(p); };
        v.setRef = [](void* p, Object* o) { *static_cast<T**>(p) = dynamic_cast<T*>(o); };
      } else {
        v.getRef = [](const void* p) -> Object* { return static_cast<const Handle<T>*>(p)->Get(); };
        v.setRef = [](void* p, Object* o) { *static_cast<Handle<T>*>(p) = Handle<T>(dynamic_cast<T*>(o)); };
      }
      return v;
    }();
    return t;
  } else if constexpr (detail::IsVector<F>::value) {
    using E = typename detail::IsVector<F>::Element;
    static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no element addresses; use std::vector<int>");
    static const ValueType t = [] {
      ValueType v{ValueKind::List};
      v.element = &ValueTypeOf<E>;
      v.listSize = [](const void* p) { return static_cast<const F*>(p)->size(); };
      v.listResize = [](void* p, size_t n) { static_cast<F*>(p)->resize(n); };
      v.listAt = [](void* p, size_t i) -> void* { return &(*static_cast<F*>(p))[i]; };
      return v;
    }();
    return t;
  } else {
    static_assert(detail::Describable<F>, "this field type has no data form: give it a static Describe");
    static const ValueType t = [] {
      ValueType v{ValueKind::Record};
      v.record = [] () -> const TypeInfo& { return TypeOf<F>(); };
      return v;
    }();
    return t;
  }
}

/// Handed to T::Describe. Field and operation names are the names designers write.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F, class C>
  TypeBuilder& Field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field belongs to another class");
    static_assert(!std::is_function_v<F>, "use Operation for member functions");
    static_assert(!std::is_pointer_v<F> || std::is_base_of_v<Asset, std::remove_pointer_t<F>>,
                  "hold scene objects and components through Handle<T>; raw pointers are for assets only");
    CheckUnique(name);
    info_.fields.push_back({std::move(name), &ValueTypeOf<F>,
                            [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); }});
    return *this;
  }

  /// An operation an event entry may call: no argument, or one bool, int, float, string, or
  /// pointer/handle to an engine object. Its result is ignored.
  template <class C, class R, class... A>
  TypeBuilder& Operation(std::string name, R (C::*fn)(A...)) {
    return AddOperation<C, A...>(std::move(name), [fn](C& self, auto&&... a) { (self.*fn)(a...); });
  }
  template <class C, class R, class... A>
  TypeBuilder& Operation(std::string name, R (C::*fn)(A...) const) {
    return AddOperation<C, A...>(std::move(name), [fn](C& self, auto&&... a) { (self.*fn)(a...); });
  }

  /// Takes in the fields and operations of a described base class, so a family shares one list.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    const TypeInfo& base = TypeOf<B>();
    for (const FieldInfo& f : base.fields) {
      CheckUnique(f.name);
      info_.fields.push_back({f.name, f.type, [inner = f.address](void* self) {
                                return inner(static_cast<B*>(static_cast<T*>(self)));
                              }});
    }
    for (const OperationInfo& op : base.operations)
      info_.operations.push_back({op.name, op.argument, [inner = op.invoke](void* self, const EventArgument& a) {
                                    inner(static_cast<B*>(static_cast<T*>(self)), a);
                                  }});
    return *this;
  }

 private:
  template <class A>
  static decltype(auto) ArgumentAs(const EventArgument& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return a.boolValue;
    else if constexpr (std::is_same_v<D, int>) return a.intValue;
    else if constexpr (std::is_same_v<D, float>) return a.floatValue;
    else if constexpr (std::is_same_v<D, std::string>) return (a.stringValue);
    else if constexpr (std::is_same_v<D, std::string_view>) return std::string_view(a.stringValue);
    else if constexpr (std::is_pointer_v<D>) return dynamic_cast<D>(a.object.Get());
    else if constexpr (detail::IsHandle<D>::value)
      return D(dynamic_cast<typename detail::IsHandle<D>::Target*>(a.object.Get()));
    else static_assert(sizeof(D) == 0, "operation arguments are bool, int, float, strings or engine objects");
  }

  template <class A>
  static const ValueType* ArgumentType() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, std::string_view>) return &ValueTypeOf<std::string>();
    else return &ValueTypeOf<D>();
  }

  template <class C, class... A, class Call>
  TypeBuilder& AddOperation(std::string name, Call call) {
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to another class");
    static_assert(sizeof...(A) <= 1, "an event entry passes at most one argument");
    for (const OperationInfo& op : info_.operations)
      if (op.name == name) detail::ReportDescribeMistake(info_, "operation '" + name + "' is listed twice");
    const ValueType* argument = nullptr;
    if constexpr (sizeof...(A) == 1) argument = (ArgumentType<A>(), ...);
    info_.operations.push_back({std::move(name), argument, [call](void* self, const EventArgument& a) {
                                  C& target = *static_cast<T*>(self);
                                  if constexpr (sizeof...(A) == 0) {
                                    (void)a;
                                    call(target);
                                  } else {
                                    call(target, ArgumentAs<A>(a)...);
                                  }
                                }});
    return *this;
  }

  void CheckUnique(const std::string& name) {
    for (const FieldInfo& f : info_.fields)
      if (f.name == name) detail::ReportDescribeMistake(info_, "field '" + name + "' is listed twice");
  }

  TypeInfo& info_;
};

/// The reflection of T, built on first use from T::Describe.
template <class T>
TypeInfo& TypeOf() {
  static TypeInfo& info = [] () -> TypeInfo& {
    TypeCategory category = TypeCategory::Record;
    if constexpr (std::is_base_of_v<Component, T>) category = TypeCategory::Component;
    else if constexpr (std::is_base_of_v<Asset, T>) category = TypeCategory::Asset;
    else if constexpr (std::is_same_v<T, SceneObject>) category = TypeCategory::SceneObject;
    TypeInfo& made = detail::NewTypeInfo(typeid(T), category);
    if constexpr (std::is_base_of_v<Object, T>)
      made.fromObject = [](Object* o) -> void* { return o ? dynamic_cast<T*>(o) : nullptr; };
    if constexpr (std::is_same_v<T, SceneObject>) {
      detail::DescribeSceneObject(made);
    } else {
      static_assert(detail::Describable<T>, "give the class a static void Describe(engine::TypeBuilder<T>&)");
      TypeBuilder<T> builder(made);
      T::Describe(builder);
    }
    return made;
  }();
  return info;
}

template <class E>
EnumInfo& EnumOf() {
  static EnumInfo& info = detail::NewEnumInfo();
  return info;
}

/// Makes T known to data files by `name`. Components and assets that can be default-constructed
/// can then be created by files; records only get their name (for messages). Registering the same
/// type twice under one name is harmless; two types under one name is a mistake the log reports.
template <class T>
void RegisterType(std::string name) {
  TypeInfo& info = TypeOf<T>();
  if constexpr ((std::is_base_of_v<Component, T> || std::is_base_of_v<Asset, T>) &&
                std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    info.create = [] () -> std::unique_ptr<Object> { return std::make_unique<T>(); };
  detail::AddToRegistry(info, std::move(name));
}

/// Makes an enum readable by its names: RegisterEnum<MenuType>("MenuType", {{"Play", MenuType::Play}}).
template <class E>
void RegisterEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
  std::vector<std::pair<std::string, int64_t>> table;
  for (const auto& [n, v] : values) table.emplace_back(n, static_cast<int64_t>(v));
  detail::AddEnumNames(EnumOf<E>(), std::move(name), std::move(table));
}

/// A registered type by its file name, or null.
[[nodiscard]] const TypeInfo* FindType(std::string_view name);
/// The reflection of an object's dynamic class, or null when the class was never described.
[[nodiscard]] const TypeInfo* FindTypeOf(const Object& object);
/// The registered name of an object's class, or a readable C++ name when it has none (for messages).
[[nodiscard]] std::string TypeNameOf(const Object& object);
/// The registered name of a C++ class, or a readable C++ name.
[[nodiscard]] std::string TypeNameOf(const std::type_info& type);

}  // namespace engine
