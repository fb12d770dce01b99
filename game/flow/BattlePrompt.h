#pragma once
// The tap prompt goes as soon as the final battle is decided: once the last opponent or the
// last soldier has fallen, tapping can change nothing, and a prompt left standing says it could.
// It hides the prompt's parts rather than its group, which the scene controller fades.
#include <vector>

#include "engine/core/Behaviour.h"

class PlayerController;

class BattlePrompt : public fl::Behaviour {
  FL_TYPE(BattlePrompt, fl::Behaviour)
 public:
  std::vector<fl::Ref<fl::GameObject>> parts;

  void Start() override;
  void LateUpdate() override;

  static void Reflect(fl::TypeBuilder<BattlePrompt>& t) { t.Field("parts", &BattlePrompt::parts); }

 private:
  fl::Ref<PlayerController> PC;
};
