#pragma once

// The VHS player and its television.
void RegisterVCRTypes();
