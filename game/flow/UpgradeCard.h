#pragma once
// An upgrade card that tells the truth about itself: greyed while its next level costs more than
// the player has, a plain "MAX" with no coin and no button face once it is at its highest level,
// and a shake with a word from `notice` ("NOT ENOUGH MONEY") when it is pressed without the
// money. It only shows: buying stays the scene controller's Upgrade, which the card's button
// calls after Pressed, so a press does exactly what it did before.
#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class SceneController;

class UpgradeCard : public fl::Behaviour {
  FL_TYPE(UpgradeCard, fl::Behaviour)
 public:
  int index = 0;  // which upgrade, as the card's button passes it to Upgrade
  fl::Ref<SceneController> SC;
  fl::Ref<fl::Image> card, icon, priceBack;
  fl::Ref<fl::Text> price;
  fl::Ref<fl::GameObject> coin;
  fl::Ref<fl::CanvasGroup> notice;
  fl::Color greyed{0.72f, 0.72f, 0.72f, 1};  // multiplies the card's look when it is too dear
  fl::Color maxColor{0.55f, 0.43f, 0.39f, 1};

  void Start() override;
  void LateUpdate() override;
  // The card was pressed: too dear, it shakes and says so.
  void Pressed();

  enum class State { Affordable, TooDear, Max };
  State Now() const;

  static void Reflect(fl::TypeBuilder<UpgradeCard>& t);

 private:
  void Show(State s);

  bool started_ = false;
  State shown_ = State::Affordable;
  fl::Color cardColor_, iconColor_, backColor_, priceColor_;
  fl::Vector2 home_{0}, priceHome_{0};
  float shake_ = 0;       // seconds of shaking left
  float noticeLeft_ = 0;  // seconds the notice still shows, from this card's press
};
