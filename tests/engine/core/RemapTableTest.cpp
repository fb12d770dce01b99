#include "engine/core/RemapTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

using fl::ObjectId;
using fl::RemapTable;

namespace {

// Enough copies for the table to grow several times over, ids as the world hands them out
// (dense indexes, generations past the first where slots were used before).
TEST(RemapTable, FindsEveryCopyAndNothingElse) {
  RemapTable map;
  constexpr uint32_t kCopies = 5000;
  for (uint32_t i = 1; i <= kCopies; ++i)
    map[ObjectId{i, 1 + i % 3}] = ObjectId{kCopies + i, 1};
  map[ObjectId{7, 1 + 7 % 3}] = ObjectId{42, 9};  // a slot set again keeps one entry
  EXPECT_EQ(map.size(), size_t{kCopies});
  for (uint32_t i = 1; i <= kCopies; ++i) {
    const ObjectId original{i, 1 + i % 3};
    const ObjectId copy = i == 7 ? ObjectId{42, 9} : ObjectId{kCopies + i, 1};
    const RemapTable::Entry* e = map.find(original);
    ASSERT_NE(e, map.end()) << i;
    EXPECT_EQ(e->first, original) << i;
    EXPECT_EQ(e->second, copy) << i;
    EXPECT_EQ(map.at(original), copy) << i;
    EXPECT_EQ(map.find(ObjectId{i, 5}), map.end()) << i << ": another generation of that slot";
  }
  EXPECT_EQ(map.find(ObjectId{}), map.end()) << "a null reference has no copy";
  EXPECT_EQ(map.find(ObjectId{kCopies + 1, 1}), map.end());
  EXPECT_THROW(map.at(ObjectId{kCopies + 1, 1}), std::out_of_range);
  EXPECT_EQ(RemapTable().find(ObjectId{1, 1}), nullptr) << "an empty table";
}

// Room made before (for a whole copy at once) or in the middle of filling (a second hierarchy
// copied into the same table): every entry stays findable, none is counted twice.
TEST(RemapTable, EveryEntrySurvivesAReserveWhereverItComes) {
  struct Case {
    uint32_t before;  // entries added before Reserve
    size_t reserve;   // the room asked for
    uint32_t after;   // entries added after it
  };
  for (const Case& c :
       {Case{0, 3000, 3000}, Case{40, 10, 0}, Case{40, 1000, 2000}, Case{0, 0, 5}}) {
    RemapTable map;
    const uint32_t total = c.before + c.after;
    for (uint32_t i = 1; i <= total; ++i) {
      if (i == c.before + 1) map.Reserve(c.reserve);
      map[ObjectId{i, 2}] = ObjectId{i + 100000, 1};
    }
    if (c.after == 0) map.Reserve(c.reserve);
    ASSERT_EQ(map.size(), size_t{total}) << c.before << "+" << c.after;
    for (uint32_t i = 1; i <= total; ++i)
      EXPECT_EQ(map.at(ObjectId{i, 2}), (ObjectId{i + 100000, 1})) << c.before << "+" << c.after;
    EXPECT_EQ(map.find(ObjectId{total + 1, 2}), map.end());
  }
}

}  // namespace
