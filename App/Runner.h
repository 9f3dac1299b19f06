#pragma once

#include "App/RunOptions.h"

#include <iosfwd>

// Hosts the game headless: loads the assets, runs the start-up road and plays a run file,
// printing what a player would see or hear happen. Returns the process exit code.
int RunGame(const RunOptions& options, std::ostream& out, std::ostream& err);
