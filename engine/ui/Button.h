#pragma once
#include <vector>

#include "engine/core/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace fl {

class Button final : public Selectable {
  FL_TYPE(Button, Selectable)
 public:
  std::vector<PersistentCall> onClick;

  static void Reflect(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick); }

 protected:
  void OnPress() override { InvokeAll(onClick); }
};

}  // namespace fl
