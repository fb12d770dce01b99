#pragma once
// The wheel ticks: each time its pointer passes from one band into the next, the band's label it
// enters and the hub pop, the pop easing out over `tickSeconds`, and the scene controller's
// wheel clip sounds. It reads the pointer as the
// scene controller turns it and changes nothing of it, so the wheel pays what its pointer shows
// when it is stopped, as ever.
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/graphics/Pulse.h"

class SceneController;

class WheelTicks : public fl::Behaviour {
  FL_TYPE(WheelTicks, fl::Behaviour)
 public:
  fl::Ref<fl::GameObject> pointer;
  // The bands' labels from the pointer's left end to its right: x1, x2, x3, x2, x1.
  std::vector<fl::Ref<fl::GameObject>> bands;
  fl::Ref<fl::GameObject> hub;
  float tickScale = 0.35f;  // the pop at its height, as a share of the size
  float tickSeconds = 0.22f;

  static constexpr int kBands = 5;

  void Start() override;
  void LateUpdate() override;

  int ticks() const { return ticks_; }
  // Which band, 0 to kBands - 1 from the left, a pointer turned by `angle` degrees stands in.
  static int BandAt(float angle);

  static void Reflect(fl::TypeBuilder<WheelTicks>& t);

 private:
  struct Popped {
    fl::Ref<fl::GameObject> object;
    fl::Vector3 rest{1};
    fl::Pulse pop;
  };
  void Pop(Popped& p);
  void Show(Popped& p, float dt);

  std::array<Popped, kBands> bands_{};
  Popped hub_;
  int band_ = -1;  // where the pointer stood last frame; -1 before it was seen
  fl::Ref<SceneController> scene_;
  int ticks_ = 0;
};
