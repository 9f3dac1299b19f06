#pragma once

// The keypad, the number padlock and the keycard lock.
void RegisterLockTypes();
