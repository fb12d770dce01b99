#pragma once
// A player stand-in for headless runs. Once a frame, in the input phase, it looks at the scene
// and answers with what a person could do: pointer input and presses of controls.
namespace fl {
class World;
}

class Bot {
 public:
  virtual ~Bot() = default;
  virtual void Act(fl::World& world) = 0;
};
