#include "game/flow/ScreenShown.h"

FL_DEFINE_TYPE(ScreenShown)
