#include "game/decor/DeleteUnused.h"

#include "engine/core/CurrentWorld.h"
#include "engine/core/Random.h"
#include "game/base/SceneState.h"
#include "game/decor/ChunkInverse.h"
#include "game/decor/ReScaler.h"

FL_DEFINE_TYPE(DeleteUnused)

void DeleteUnused::Awake() {
  fl::Transform& t = transform();
  ReScaler::Unmirror(t);
  const int count = int(t.childCount());
  if (SceneState::level > ChunkInverse::kLastPlainLevel) {
    const int keep = fl::Random::Range(0, count);
    for (int i = count - 1; i >= 0; --i) {
      fl::GameObject& child = t.GetChild(size_t(i))->gameObject();
      if (i == keep)
        child.SetActive(true);
      else
        fl::Destroy(&child);
    }
    return;
  }
  for (int i = count - 1; i >= 0; --i) {
    fl::GameObject& child = t.GetChild(size_t(i))->gameObject();
    if (!child.activeSelf()) fl::Destroy(&child);
  }
}
