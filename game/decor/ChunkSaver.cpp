#include "game/decor/ChunkSaver.h"

FL_DEFINE_TYPE(ChunkSaver)
