#pragma once
// Identity of everything a reference can point at: game objects, components and assets.
// Ids carry a generation, so a handle to a removed object never resolves to its successor.
#include <cstdint>
#include <string>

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

  // Looks an id up; null once the object is gone.
  static Object* Resolve(ObjectId id);

 private:
  friend class World;
  ObjectId id_;
  bool destroyPending_ = false;
};

}  // namespace fl
