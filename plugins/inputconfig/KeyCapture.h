#pragma once
// Which input a binding field captures: the first held key in key-table order, or the first pressed
// button or pushed direction of the first pad that shows one.
#include <cstdint>

#include "DirectX/Input/NdxiButtons.h"

// The first keyboard code of the key table for which isHeld answers true; 0 when none.
int32_t FindHeldKeyCode(bool (*isHeld)(int32_t virtualKey));

// pads[i] is pad i's state, null when it could not be read (its codes are skipped). A button wins over
// a direction; the Y axis is tested before the X axis, each beyond 300 either way. 0 when nothing.
int32_t FindPadCode(const NdxiJoyStateType* const* pads, int32_t padCount);
