#pragma once
// The game's process-wide state — the scene controller's statics and the other statics that
// live across scene loads — put back to a fresh start together with the engine's, so that
// several runs (tests, a simulator's levels) in one process never see each other.
#include "engine/host/Host.h"

void ResetGameProcess(const fl::EngineProcessState& engine = {});
