// The object table: slots reused with a new generation, so stale ids never resolve.
#include "engine/scene/handle.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays unused so a zero index is never valid
  std::vector<uint32_t> free;
  uint32_t live = 0;
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

ObjectId ObjectRegistry::Register(Object* object) {
  Table& t = TheTable();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = object;
  ++t.live;
  return {index, t.slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  Table& t = TheTable();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& slot = t.slots[id.index];
  assert(slot.generation == id.generation && "Unregistering a stale id: was the object destroyed twice?");
  if (slot.generation != id.generation) return;
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;  // zero is the null generation
  t.free.push_back(id.index);
  --t.live;
}

Object* ObjectRegistry::Resolve(ObjectId id) {
  const Table& t = TheTable();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

uint32_t ObjectRegistry::LiveCount() { return TheTable().live; }

Object::Object() : id_(ObjectRegistry::Register(this)) {}
Object::~Object() { ObjectRegistry::Unregister(id_); }

}  // namespace engine
