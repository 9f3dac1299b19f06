#pragma once

// Examine mode's helpers.
void RegisterExamineTypes();
