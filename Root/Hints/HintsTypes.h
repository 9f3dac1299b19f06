#pragma once

// The game layer's task list, task panel, hint markers and labels, exit doors, arrival and sliding doors.
void RegisterHintsTypes();
