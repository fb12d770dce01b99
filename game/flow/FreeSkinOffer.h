#pragma once
// What stands before the shop's free skin: one free skin every `cooldownLevels` levels. The
// button's press comes here; while the wait since the last free skin is not over, the press is
// refused, the button's face is greyed and its label counts the levels still to play ("NEXT FREE
// SKIN IN 3 LEVELS"); once it is over the label reads "FREE SKIN" and a press draws one (the
// scene controller's BuyRandomSkin(true)). The level of the last free skin is kept with the
// rest of the progress, so quitting and coming back does not shorten the wait.
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SceneController;

class FreeSkinOffer : public fl::Behaviour {
  FL_TYPE(FreeSkinOffer, fl::Behaviour)
 public:
  fl::Ref<SceneController> SC;
  int cooldownLevels = 6;
  fl::Ref<fl::Text> label;
  fl::Ref<fl::Image> face;
  std::string readyText = "FREE SKIN";
  fl::Color waitingColor{0.62f, 0.58f, 0.66f, 1};  // the face while the wait runs

  void OnEnable() override { Show(); }
  // The button was pressed.
  void Press();
  // Levels still to play before the next free skin; 0 when one is offered now.
  int LevelsToWait() const;
  // What the label says for a wait of `levels`.
  static std::string WaitText(int levels);

  static void Reflect(fl::TypeBuilder<FreeSkinOffer>& t);

 private:
  void Show();

  bool faceKept_ = false;
  fl::Color faceColor_;
};
