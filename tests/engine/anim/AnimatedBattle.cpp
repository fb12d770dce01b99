#include "tests/engine/anim/AnimatedBattle.h"

#include "engine/anim/AnimatorLibrary.h"

namespace fltest {

FL_DEFINE_TYPE(Fighter)

AnimatedBattle::AnimatedBattle(fl::World& world, fl::ContentLoader& loader, int figures) {
  fl::AnimatorLibrary& library = world.AddSystem<fl::AnimatorLibrary>();
  const auto files = [&loader](const std::string& file) { return &loader.File(file); };
  const fl::GameObject& look = loader.Asset("templates/visual_soldier");
  for (int i = 0; i < figures; ++i) {
    const Role role = i == 0       ? Role::Boss
                      : i % 3 == 1 ? Role::Runner
                      : i % 3 == 2 ? (i % 2 ? Role::Archer : Role::Swordsman)
                                   : Role::Enemy;
    fl::GameObject* root = world.CreateObject("Figure" + std::to_string(i));
    root->transform().localPosition = {float(i % 10) * 2, 0, float(i / 10) * 2};
    root->AddComponent<Fighter>();
    auto* animator = root->AddComponent<fl::Animator>();
    const char* controller = role == Role::Boss    ? "animators/boss"
                             : role == Role::Enemy ? "animators/enemy"
                                                   : "animators/soldier";
    animator->controller = library.Controller(controller, files);
    world.Instantiate(look, &root->transform());
    animator->SetFloat("offset", float(i % 7) / 7);
    if (role != Role::Boss) animator->SetTrigger("Run");
    figures_.push_back({animator, role, i * 13});
  }
}

void AnimatedBattle::Provoke(int frame) {
  static const std::string attack = "Attack", shoot = "Shoot";
  for (const Figure& f : figures_) {
    const int t = frame + f.phase;
    switch (f.role) {
      case Role::Runner:
        break;
      case Role::Swordsman:
        if (t % 59 == 0) f.animator->SetTrigger(attack);
        break;
      case Role::Archer:
        if (t % 89 == 0) f.animator->SetTrigger(shoot);
        break;
      case Role::Enemy:
        if (t % 45 == 0) f.animator->SetTrigger(attack);
        break;
      case Role::Boss:
        if (t % 150 == 0) f.animator->SetTrigger(attack);
        break;
    }
  }
}

}  // namespace fltest
