#pragma once
// What the player feels of the column, drawn over the game and changing nothing in it: a
// pop-up over the column whenever it gains or loses units ("+1", "-3") or value ("+$2"), a red
// flash and a short shake of the view when a unit is lost, a kick of the view when many units
// join at once (both CameraKick's), and the level's progress bar, filled as the leader runs from
// its start to the end line.
//
// The pop-ups are a pool of labels in the world that content provides; each rises and fades
// over its life and is then free again, and a new one lifts those still rising above it. The
// behaviour reads the crowd controller after it has published the column's value (its object
// comes later in the scene), so one frame's changes make one pop-up. Nothing here draws from
// the game's random generator.
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CameraKick;
class PlayerController;

class ColumnFeedback : public fl::Behaviour {
  FL_TYPE(ColumnFeedback, fl::Behaviour)
 public:
  std::vector<fl::Ref<fl::Text>> popups;  // world-space labels, inactive until used
  fl::Ref<fl::CanvasGroup> flash;         // a full-screen tint shown on a loss
  fl::Ref<fl::Image> trackFill;           // filled from 0 to 1 along the track
  fl::Ref<CameraKick> kick;               // the view's kick on a big gain, its shake on a loss
  fl::Color gainColor{1, 1, 1, 1};
  fl::Color lossColor{1, 0.3f, 0.3f, 1};
  float popupSeconds = 0.8f;
  float popupRise = 1.4f;

  void Start() override;
  void LateUpdate() override;

  static constexpr int kMaxPopups = 16;

  static void Reflect(fl::TypeBuilder<ColumnFeedback>& t);

 private:
  void Pop(int amount, bool money, const fl::Vector3& at);
  void Loss();
  void StepPopups(float dt);
  void ShowProgress(const fl::Vector3& leader);

  struct Live {
    float age = -1;  // < 0: free
    fl::Vector3 from{0};
    int amount = 0;  // what it says
    bool money = false;
  };
  std::array<Live, kMaxPopups> live_{};
  size_t next_ = 0;
  fl::Ref<PlayerController> crowd_;
  bool seen_ = false;
  int units_ = 0;
  int value_ = 0;
  float startZ_ = 0, endZ_ = 0;
  std::string line_;  // the pop-up's text, built in place
};
