#pragma once

// Registers the input facade, the glyph asset and widget, the shared helpers' records and the
// data-folder settings with the type registry, and the "NotRebindable" interaction. Safe to call
// more than once.
void RegisterCoreInputTypes();
