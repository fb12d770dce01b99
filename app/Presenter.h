#pragma once
// What shows a run to a person: nothing (plain `run`), off-screen screenshots, or the window.
// A presenter plugs into the world's hooks; the run itself (content, store, services, input
// track, bot) is the same in every case.
namespace fl {
class World;
}

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Called once the world and its input hook exist, before the first scene is built. False
  // (with the reason on stderr) when it cannot show anything; the run then stops.
  virtual bool Attach(fl::World& world) = 0;
  // After every frame; false ends the run (the window was closed).
  virtual bool AfterFrame() = 0;
  // A window plays on until it is closed instead of stopping when the input track is over.
  virtual bool RunsUntilClosed() const = 0;
  // At the end of the run: 0, or 1 when something asked of it was not done (reported).
  virtual int Finish() = 0;
};
