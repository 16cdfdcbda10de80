// Ids with a generation for every engine object, and handles that read empty once the object is gone.
#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Object;

/// A slot and a generation; the zero id is null.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  [[nodiscard]] constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

/// The process-wide table behind every ObjectId. Main thread only.
namespace ObjectRegistry {
ObjectId Register(Object* object);
void Unregister(ObjectId id);
[[nodiscard]] Object* Resolve(ObjectId id);
[[nodiscard]] uint32_t LiveCount();
}  // namespace ObjectRegistry

/// Base of scene objects, components and shared assets: something a handle can point at.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  [[nodiscard]] ObjectId Id() const { return id_; }

 private:
  ObjectId id_;
};

/// A weak reference: `if (handle)` is false once the object has been destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : id_(object ? object->Id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& other) : id_(other.Id()) {}

  [[nodiscard]] T* Get() const {
    Object* o = ObjectRegistry::Resolve(id_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  operator T*() const { return Get(); }
  [[nodiscard]] ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace engine
