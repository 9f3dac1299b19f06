/*
 * Declares the one call that registers the creature component types.
 */
#pragma once

void RegisterNPCTypes();
