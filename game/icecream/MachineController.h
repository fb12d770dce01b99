#pragma once
// A topping machine over the track. Three switches say what it does, each on its own:
// `balls` presses scoops out of its head onto the cones running underneath; `softServe`
// extrudes a rope of soft serve from every nozzle and draws a soft-serve strand over the cones
// under it; `syrup` sways its nozzles from side to side and draws syrup strands the same way.
// Strands are drawn per nozzle by a StrandDrawer, frozen on each cone (`separate`) or held over
// several cones by a follower.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/icecream/StrandDrawer.h"

class MachineController : public fl::Behaviour {
  FL_TYPE(MachineController, fl::Behaviour)
 public:
  fl::Ref<fl::Transform> movingPart;  // the head
  bool balls = true;
  bool softServe = true;
  bool syrup = true;
  float movementSpeed = 2;        // of the scoop press, in press phases per second
  float offset = 0.15f;           // strand points lie this far above what the ray hit
  fl::Vector2 range{3.1f, 2.8f};  // the head's local height at the top and the bottom of a press
  fl::Ref<fl::Transform> spawnPoint;
  fl::Ref<fl::Transform> holder;   // carries the rope segments down
  fl::Ref<fl::GameObject> piece;   // a scoop, or one rope segment
  fl::Ref<fl::GameObject> prefab;  // a strand
  fl::Ref<fl::GameObject> roadPiece;
  std::vector<fl::Ref<fl::Transform>> nozzles;
  bool separate = true;
  fl::Ref<fl::GameObject> PS;  // the machine's particle effect
  float a = 1.25f;             // syrup sway: amplitude of the nozzles
  float b = 0.33f;             // and their phase, b / c
  float c = 4;
  float d = 4;  // phase of the particle effect's sway

  void Start() override;
  void Update() override;

  // The rope of ServeSoftServe, pressed out at spawnPoint instead of a nozzle; nothing starts it.
  fl::Routine SoftServe();

  // Read-only views for tools and tests.
  const std::vector<std::unique_ptr<StrandDrawer>>& drawers() const { return drawers_; }
  float phase() const { return t; }
  float direction() const { return k; }
  fl::Transform* growingScoop() const { return insBall.get(); }

  static void Reflect(fl::TypeBuilder<MachineController>& t);

 private:
  void PressScoops(float dt);
  fl::Routine ServeSoftServe(fl::Ref<fl::Transform> nozzle, int i);
  fl::Routine ServeSyrup(fl::Ref<fl::Transform> nozzle, int i);
  fl::Routine DrawSoftServe(fl::Ref<fl::Transform> nozzle, int i);

  float t = 0;  // phase of the scoop press, in [0, 1]
  float k = 1;  // direction of the press; sign of the head's swing
  fl::Ref<fl::Transform> insBall;
  std::vector<std::unique_ptr<StrandDrawer>> drawers_;
};
