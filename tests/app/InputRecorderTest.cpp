// Within one frame only the outcome of the pointer shows. Whatever a frame's input did, the
// events the recorder writes must give the game the same pointer when they are played again.
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "engine/input/Input.h"
#include "tests/CaseName.h"

namespace {

using fl::Input;
using State = InputRecorder::PointerState;

State Now() {
  const fl::Vector3 at = Input::mousePosition();
  return {Input::GetMouseButtonDown(0),
          Input::GetMouseButton(0),
          Input::GetMouseButtonUp(0),
          {at.x, at.y},
          Input::pressPosition()};
}

// Puts the pointer where a previous frame left it: held at `at`, or free at `at`.
void Start(bool held, fl::Vector2 at) {
  Input::Reset();
  if (held) Input::Press(at);
  Input::Move(at);
  Input::BeginFrame();
}

void Feed(const std::vector<InputScript::Event>& events) {
  for (const InputScript::Event& e : events) {
    switch (e.kind) {
      case InputScript::Event::Kind::Press:
        Input::Press(e.position);
        break;
      case InputScript::Event::Kind::Move:
        Input::Move(e.position);
        break;
      case InputScript::Event::Kind::Release:
        Input::Release();
        break;
      default:
        FAIL() << "not a pointer event";
    }
  }
}

struct FrameCase {
  const char* what;
  bool heldBefore;
  std::function<void()> frame;  // what the frame's sources did
  size_t events;                // how many events it takes to tell
};
void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.what;
}

class PointerChangeTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(PointerChangeTest, ReplayedEventsGiveTheSamePointer) {
  const FrameCase& c = GetParam();
  const fl::Vector2 before{100, 200};
  Start(c.heldBefore, before);
  const State start = Now();
  c.frame();
  const State after = Now();

  const std::vector<InputScript::Event> events = InputRecorder::PointerChange(start, after, 7);
  EXPECT_EQ(events.size(), c.events);
  for (const InputScript::Event& e : events)
    EXPECT_EQ(e.frame, 7);
  Start(c.heldBefore, before);
  Feed(events);
  const State replayed = Now();
  EXPECT_EQ(replayed.down, after.down);
  EXPECT_EQ(replayed.held, after.held);
  EXPECT_EQ(replayed.up, after.up);
  EXPECT_EQ(replayed.position, after.position);
  if (after.down) {
    EXPECT_EQ(replayed.pressPosition, after.pressPosition);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, PointerChangeTest,
    ::testing::Values(FrameCase{"nothing happens", false, [] {}, 0},
                      FrameCase{"the finger stays still", true, [] {}, 0},
                      FrameCase{"the mouse hovers", false,
                                [] {
                                  Input::Move({300, 400});
                                },
                                1},
                      FrameCase{"a press", false,
                                [] {
                                  Input::Press({10, 20});
                                },
                                1},
                      FrameCase{"a press that moves on in its frame", false,
                                [] {
                                  Input::Press({10, 20});
                                  Input::Move({30, 40});
                                },
                                2},
                      FrameCase{"a drag", true,
                                [] {
                                  Input::Move({150, 200});
                                },
                                1},
                      FrameCase{"a release", true, [] { Input::Release(); }, 1},
                      FrameCase{"a release away from the press", true,
                                [] {
                                  Input::Move({180, 210});
                                  Input::Release();
                                },
                                2},
                      FrameCase{"a tap within one frame", false,
                                [] {
                                  Input::Press({10, 20});
                                  Input::Release();
                                },
                                2},
                      FrameCase{"a release and a new press (a battle tap)", true,
                                [] {
                                  Input::Release();
                                  Input::Press({540, 768});
                                },
                                2},
                      FrameCase{"a release and a tap", true,
                                [] {
                                  Input::Release();
                                  Input::Press({540, 768});
                                  Input::Release();
                                },
                                3},
                      FrameCase{"a tap and a new press", false,
                                [] {
                                  Input::Press({10, 20});
                                  Input::Release();
                                  Input::Press({50, 60});
                                  Input::Move({70, 80});
                                },
                                4}),
    frostline::testing::ByWhat());

TEST(RecordedTrackTest, ASavedTrackLoadsBackEventForEvent) {
  InputScript track;
  track.SetFrames(1200);
  track.SetSeed(4000000000u);
  track.SetScreen({720, 1280});
  using Kind = InputScript::Event::Kind;
  const std::vector<InputScript::Event> events = {
      {3, Kind::Click, "StartButton", {0, 0}, false},
      {4, Kind::Press, "", {540.25f, 0.1f}, false},
      {5, Kind::Move, "", {1.0f / 3, 1919.75f}, false},
      {6, Kind::Release, "", {0, 0}, false},
      {9, Kind::Screen, "", {1080, 1920}, false},
      {11, Kind::Pause, "", {0, 0}, true},
      {12, Kind::Pause, "", {0, 0}, false},
      {12, Kind::Click, "Sound \"on\"", {0, 0}, false},
  };
  for (const auto& e : events)
    track.Add(e);
  const auto file = std::filesystem::temp_directory_path() /
                    ("fl_input_track_round_trip_" + std::to_string(getpid()) + ".json");
  ASSERT_TRUE(track.Save(file));
  const InputScript loaded = InputScript::Load(file);
  std::filesystem::remove(file);
  EXPECT_EQ(loaded.frames(), 1200);
  ASSERT_TRUE(loaded.seed());
  EXPECT_EQ(*loaded.seed(), 4000000000u);
  ASSERT_TRUE(loaded.screen());
  EXPECT_EQ(loaded.screen()->width, 720);
  EXPECT_EQ(loaded.screen()->height, 1280);
  ASSERT_EQ(loaded.events().size(), events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    const InputScript::Event &a = events[i], &b = loaded.events()[i];
    EXPECT_EQ(b.frame, a.frame) << i;
    EXPECT_EQ(b.kind, a.kind) << i;
    EXPECT_EQ(b.control, a.control) << i;
    if (a.kind != Kind::Click && a.kind != Kind::Release && a.kind != Kind::Pause) {
      EXPECT_EQ(b.position, a.position) << i << ": positions come back to the bit";
    }
    EXPECT_EQ(b.paused, a.paused) << i;
  }
  EXPECT_FALSE(loaded.Finished(1199));
  EXPECT_TRUE(loaded.Finished(1200)) << "a recorded track lasts as long as its run";
}

}  // namespace
