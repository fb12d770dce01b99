#pragma once
// The player's column: the leader "Hand" first, then the units, later ones further along +z.
// This holds the column and the money it earns; steering, the follow chain, the cameras and the
// level-end check live here too as the crowd grows.
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Text.h"

class PlayerController : public fl::Behaviour {
  FL_TYPE(PlayerController, fl::Behaviour)
 public:
  static inline float movementSpeed = 5;

  std::vector<fl::Ref<fl::GameObject>> soldiers;
  std::vector<fl::Ref<fl::GameObject>> battleSoldiers;
  bool startedEnding = false;
  bool angledCam = false;
  fl::Ref<fl::GameObject> unitPrefab;
  int endedWith = 0;
  int totalPrice = 0;
  int reward = 0;
  fl::Ref<fl::Text> priceText;

  void Start() override;

  void AddSoldier(fl::GameObject* s);
  void RemoveSoldier(fl::GameObject* s, bool isAlive);

  static void Reflect(fl::TypeBuilder<PlayerController>& t);

 private:
  float speed = 0;
};
