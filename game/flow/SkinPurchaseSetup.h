#pragma once
// One cell of the skin shop's grid. An owned skin's cell is a toggle in the shop's group, and
// switching it on wears that skin; a cell not owned cannot be pressed. The cell's first child is
// the skin's picture, shown once the skin is owned; `selected` (optional) marks the skin worn.
#include "engine/core/Behaviour.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

class SceneController;

class SkinPurchaseSetup : public fl::Behaviour {
  FL_TYPE(SkinPurchaseSetup, fl::Behaviour)
 public:
  int ID = 0;  // the skin of this cell
  fl::Ref<SceneController> SC;
  fl::Ref<fl::ToggleGroup> TG;
  fl::Ref<fl::GameObject> selected;

  // Every time the cell shows (each time the shop opens).
  void OnEnable() override { Setup(); }
  void Setup();
  // Gives this cell's skin, worn at once; nothing when it is owned already.
  void PurchaseSkin();
  void SetAsOwned();
  // The toggle's value changed: wear the skin, or take it off.
  void ChangeToggleValue();

  static void Reflect(fl::TypeBuilder<SkinPurchaseSetup>& t) {
    t.Field("ID", &SkinPurchaseSetup::ID)
        .Field("SC", &SkinPurchaseSetup::SC)
        .Field("TG", &SkinPurchaseSetup::TG)
        .Field("selected", &SkinPurchaseSetup::selected)
        .Operation("ChangeToggleValue", &SkinPurchaseSetup::ChangeToggleValue)
        .Operation("PurchaseSkin", &SkinPurchaseSetup::PurchaseSkin);
  }

 private:
  // This skin's ownership value, or null when the controller or the skin is missing.
  int* Value() const;
  void ShowSelected();

  fl::Ref<fl::Toggle> Toggle;
};
