#pragma once
// `run` and `play` as a person starts them: the log and the report printed (the game's lines
// on stdout, problems on stderr), the run played — on a fresh temporary data folder when it has
// none of its own, removed at the end — and the summary after it.
#include "app/HeadlessGame.h"

// `verbose`: every line of the log, and the fresh folder's name. Returns RunHeadless's status,
// or 1 when no fresh folder could be made.
int RunAndReport(RunOptions run, bool verbose, bool freshDataDir);
