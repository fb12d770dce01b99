#include "game/flow/SkinPurchaseSetup.h"

#include "game/flow/SceneController.h"

FL_DEFINE_TYPE(SkinPurchaseSetup)

int* SkinPurchaseSetup::Value() const {
  SceneController* sc = SC.get();
  if (!sc || ID < 0 || ID >= sc->NumberOfSkins || size_t(ID) >= sc->PurchasedSkins.size())
    return nullptr;
  return &sc->PurchasedSkins[size_t(ID)];
}

void SkinPurchaseSetup::Setup() {
  Toggle = GetComponent<fl::Toggle>();
  const int* value = Value();
  if (value && *value > 0) SetAsOwned();
  ShowSelected();
}

void SkinPurchaseSetup::PurchaseSkin() {
  int* value = Value();
  if (!value || *value != 0) return;
  *value = 1;
  for (int& other : SC->PurchasedSkins)
    if (&other != value && other == 1) other = 2;
  SC->SaveSkinsInfo();
  SetAsOwned();
}

void SkinPurchaseSetup::SetAsOwned() {
  const int* value = Value();
  fl::Toggle* toggle = Toggle.get();
  if (!value || !toggle) return;
  toggle->interactable = true;
  toggle->SetGroup(TG.get());
  if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(true);
  toggle->SetIsOn(*value == 1);
  ShowSelected();
}

void SkinPurchaseSetup::ChangeToggleValue() {
  int* value = Value();
  if (!value || *value == 0 || !Toggle) return;
  *value = Toggle->isOn() ? 1 : 2;
  SC->SaveSkinsInfo();
  ShowSelected();
}

void SkinPurchaseSetup::ShowSelected() {
  if (!selected) return;
  const int* value = Value();
  selected->SetActive(value && *value == 1);
}
