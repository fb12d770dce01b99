#pragma once
// Identity of everything a reference can point at: game objects, components and assets.
// Ids carry a generation, so a handle to a removed object never resolves to its successor.
#include <cstdint>
#include <string>
#include <vector>

namespace fl {

class TypeInfo;

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return index != 0; }
};

struct ObjectIdHash {
  size_t operator()(ObjectId id) const { return (uint64_t(id.generation) << 32) | id.index; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  static const TypeInfo& StaticType();
  virtual const TypeInfo& Type() const;

  ObjectId id() const { return id_; }
  // Set by Destroy: the object is removed at the end of the frame (or a later one).
  bool destroyPending() const { return destroyPending_; }

  // Looks an id up; null once the object is gone. Every reference followed goes through here,
  // hundreds of times a frame, so it is a bounds check and one compare in line.
  static Object* Resolve(ObjectId id) {
    if (!id || id.index >= slotCount_) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }

 private:
  friend class World;
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  // The table of every id's slot (owned by Object.cpp), seen through a plain pointer and count:
  // both start out zero before any constructor runs, so even an object made while the program
  // starts resolves safely.
  static std::vector<Slot>& SlotTable();
  static inline Slot* slots_ = nullptr;
  static inline uint32_t slotCount_ = 0;

  ObjectId id_;
  bool destroyPending_ = false;
};

}  // namespace fl
