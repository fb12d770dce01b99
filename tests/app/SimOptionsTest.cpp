// How many attempts the simulator gives a bot at a level, and when a block is done with one.
#include "app/SimOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(SimOptionsTest, EachBotGetsItsOwnTriesUnlessTheyAreGiven) {
  SimOptions o;
  EXPECT_EQ(o.TriesFor("greedy"), 0) << "a player replays a level until it is won";
  EXPECT_EQ(o.TriesFor("casual"), 0);
  EXPECT_EQ(o.TriesFor("idle"), 1) << "it cannot win a level that asks for steering";
  o.tries = 3;
  o.triesGiven = true;
  EXPECT_EQ(o.TriesFor("idle"), 3);
  EXPECT_EQ(o.TriesFor("greedy"), 3);
}

TEST(SimOptionsTest, ALevelIsLeftWhenWonOrLostAtItsLastTry) {
  SimOptions o;
  struct Case {
    const char* bot;
    bool won;
    int attempt;
    bool leaves;
  } cases[] = {
      {"greedy", true, 1, true}, {"greedy", false, 1, false}, {"greedy", false, 50, false},
      {"idle", false, 1, true},  {"idle", true, 1, true},     {"casual", false, 2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(o.LeavesLevel(c.bot, c.won, c.attempt), c.leaves)
        << c.bot << (c.won ? " won" : " lost") << " attempt " << c.attempt;
  o.tries = 2;
  o.triesGiven = true;
  EXPECT_FALSE(o.LeavesLevel("greedy", false, 1));
  EXPECT_TRUE(o.LeavesLevel("greedy", false, 2));
}

}  // namespace
