#pragma once
// Shows another label's text dressed for the player, e.g. the banked reward as "150 $" or the
// total money as "TOTAL 1234 $", while the game keeps writing the bare figure where it always
// does. It rewrites its own label only when the source changes.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class LabelFormat : public fl::Behaviour {
  FL_TYPE(LabelFormat, fl::Behaviour)
 public:
  fl::Ref<fl::Text> source;
  std::string prefix;
  std::string suffix;

  void Start() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  void Refresh();

  static void Reflect(fl::TypeBuilder<LabelFormat>& t) {
    t.Field("source", &LabelFormat::source)
        .Field("prefix", &LabelFormat::prefix)
        .Field("suffix", &LabelFormat::suffix);
  }

 private:
  std::string shown_;
  bool first_ = true;
};
