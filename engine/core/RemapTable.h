#pragma once
// The copy of every object a copy of a hierarchy made, by the original's id. It is filled once
// per copy and read for every reference field of it, so it is one open-addressed array rather
// than a node per object. Reads look like a map's: find() is end() when there is no copy.
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace fl {

class RemapTable {
 public:
  struct Entry {
    ObjectId first;   // the original; the null id where the slot is free
    ObjectId second;  // its copy
  };

  // The slot of `original`'s copy, made (holding the null id) when there is none yet.
  // `original` is never the null id.
  ObjectId& operator[](ObjectId original);
  // Null (end()) when `original` has no copy, the null id included.
  const Entry* find(ObjectId original) const;
  const Entry* end() const { return nullptr; }
  // Throws std::out_of_range when `original` has no copy.
  const ObjectId& at(ObjectId original) const;
  size_t size() const { return size_; }
  // Makes room for `count` originals in all, so that filling it never grows the table on the way.
  void Reserve(size_t count);

 private:
  size_t Home(ObjectId id) const;
  void Rehash(size_t slots);

  std::vector<Entry> slots_;  // empty, or a power of two long and at most half full
  size_t size_ = 0;
};

}  // namespace fl
