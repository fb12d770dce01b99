#pragma once
// Where a hook stands within its phase (the order of FramePhases::Add), by name, so that a new
// hook finds its place beside the others instead of guessing a number. Hooks of negative order
// run before the world's own work of the phase, the others after it; equal orders run in the
// order they were added.
//
// The input phase of a frame, in order:
//   kFirst       the store commits what was saved since the last frame (StoreFlush)
//   kFrameStart  the pointer's per-frame state cleared, the social platform's callbacks (Host)
//   kFramePlan   whether this frame is drawn (screenshots); the frame start's own order, which
//                it follows because the engine's boot adds its hook first
//   kScript      the run's own input: the input track, the bot, the page's pointer, a test
//   kWindow      the window's events, after the scripted ones so that a finger wins
//   kRecorder    the recorder notes the pointer as every source left it (InputRecorder)
//   kRouter      the frame's press goes to the interface (PointerRouter)
// The end-of-frame phase ends with the sound: the frame's share of the stream is mixed at kMix,
// after the world's routines waiting for the frame's end, which may play sounds too
// (AudioSystem). The scene-load phase ends with the store's commit of the frame at kLast.
#include <limits>

namespace fl {

struct PhaseOrder {
  static constexpr int kFirst = std::numeric_limits<int>::min();
  static constexpr int kFrameStart = -1000;
  static constexpr int kFramePlan = kFrameStart;
  static constexpr int kScript = 0;
  static constexpr int kWindow = 100;
  static constexpr int kRecorder = 500;
  static constexpr int kRouter = 1000;
  static constexpr int kMix = 1000;
  static constexpr int kLast = std::numeric_limits<int>::max();
  // A phase's engine system (the physics step, contacts, effects, animators, splines, drawing),
  // right after the world's own work of that phase.
  static constexpr int kSystem = 0;
};

}  // namespace fl
