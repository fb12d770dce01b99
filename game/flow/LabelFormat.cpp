#include "game/flow/LabelFormat.h"

FL_DEFINE_TYPE(LabelFormat)

void LabelFormat::Refresh() {
  const fl::Text* from = source.get();
  fl::Text* own = GetComponent<fl::Text>();
  if (!from || !own) return;
  if (!first_ && from->text == shown_) return;
  first_ = false;
  shown_ = from->text;
  own->text = prefix + shown_ + suffix;
}
