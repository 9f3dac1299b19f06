#pragma once

// Registers the full-body avatar and its records.
void RegisterPlayerBodyTypes();
