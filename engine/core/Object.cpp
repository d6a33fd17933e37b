/*
 * Gives every Object a table slot when constructed and takes it back on release, so a slot and
 * generation pair resolves only while its object holds the slot. Freed slots are reused last in,
 * first out, and the raised generation makes older pairs resolve to null.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Assert.h"

namespace sf {
namespace {

struct Entry {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Table {
  std::vector<Entry> entries = std::vector<Entry>(1);  // slot 0 stays empty
  std::vector<uint32_t> freeSlots;
  size_t live = 0;
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

Object::Object() {
  Table& table = TheTable();
  if (table.freeSlots.empty()) {
    _slot = static_cast<uint32_t>(table.entries.size());
    table.entries.push_back({});
  } else {
    _slot = table.freeSlots.back();
    table.freeSlots.pop_back();
  }
  Entry& entry = table.entries[_slot];
  entry.object = this;
  _generation = entry.generation;
  ++table.live;
}

Object::Object(const Object&) : Object() {}

Object::~Object() { ReleaseIdentity(); }

void Object::ReleaseIdentity() {
  // A second call does nothing, so identity can be released early and the destructor still runs.
  if (_slot == 0) return;
  Table& table = TheTable();
  Entry& entry = table.entries[_slot];
  SF_ASSERT(entry.object == this, "object table slot owned by another object");
  entry.object = nullptr;
  ++entry.generation;
  // After 4294967295 the count wraps to 0, which is skipped, so a slot's generation goes on from
  // 1.
  if (entry.generation == 0) entry.generation = 1;
  table.freeSlots.push_back(_slot);
  --table.live;
  _slot = 0;
}

namespace ObjectTable {

Object* Resolve(uint32_t slot, uint32_t generation) {
  const Table& table = TheTable();
  if (slot == 0 || slot >= table.entries.size()) return nullptr;
  const Entry& entry = table.entries[slot];
  return entry.generation == generation ? entry.object : nullptr;
}

size_t LiveCount() { return TheTable().live; }

}  // namespace ObjectTable
}  // namespace sf
