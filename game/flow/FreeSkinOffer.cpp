#include "game/flow/FreeSkinOffer.h"

#include <algorithm>

#include "engine/store/Store.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/SceneController.h"

FL_DEFINE_TYPE(FreeSkinOffer)

void FreeSkinOffer::Reflect(fl::TypeBuilder<FreeSkinOffer>& t) {
  t.Field("SC", &FreeSkinOffer::SC)
      .Field("cooldownLevels", &FreeSkinOffer::cooldownLevels)
      .Field("label", &FreeSkinOffer::label)
      .Field("face", &FreeSkinOffer::face)
      .Field("readyText", &FreeSkinOffer::readyText)
      .Field("waitingColor", &FreeSkinOffer::waitingColor)
      .Operation("Press", &FreeSkinOffer::Press);
}

int FreeSkinOffer::LevelsToWait() const {
  if (!SC) return 0;
  const int last = SC->progressStore().GetInt(save_keys::kFreeSkinLevel);
  if (last <= 0) return 0;  // none taken yet
  // A saved level beyond the one played (a save from elsewhere) counts as taken now.
  const int since = SceneController::level - std::min(last, SceneController::level);
  return std::max(0, cooldownLevels - since);
}

std::string FreeSkinOffer::WaitText(int levels) {
  return "NEXT FREE SKIN\nIN " + std::to_string(levels) + (levels == 1 ? " LEVEL" : " LEVELS");
}

void FreeSkinOffer::Press() {
  SceneController* sc = SC.get();
  if (!sc || LevelsToWait() > 0) {
    Show();
    return;
  }
  const auto owned = [sc] {
    return std::count_if(sc->PurchasedSkins.begin(), sc->PurchasedSkins.end(),
                         [](int v) { return v > 0; });
  };
  const auto before = owned();
  sc->BuyRandomSkin(true);
  // A draw that started (or a last skin given at once) uses up the offer.
  if (sc->drawing() || owned() != before) {
    fl::Store& store = sc->progressStore();
    store.SetInt(save_keys::kFreeSkinLevel, SceneController::level);
    store.Save();
  }
  Show();
}

void FreeSkinOffer::Show() {
  const int wait = LevelsToWait();
  if (label) label->text = wait > 0 ? WaitText(wait) : readyText;
  if (face) {
    if (!faceKept_) {
      faceColor_ = face->color;
      faceKept_ = true;
    }
    face->color = wait > 0 ? waitingColor : faceColor_;
  }
}
