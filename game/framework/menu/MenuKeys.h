#pragma once
// The menu scenes' reading of the 17 virtual buttons; a null table or entry reads as released.
#include "DirectX/Input/NdxiButtons.h"

enum MenuKey { KEY_ENTER = 0, KEY_CANCEL = 1, KEY_UP = 2, KEY_DOWN = 3, KEY_LEFT = 4, KEY_RIGHT = 5, KEY_PAUSE = 16 };

inline bool KeyPushed(NdxiVirtualButtonType* const* keys, MenuKey id) { return keys && keys[id] && keys[id]->pushed; }
inline bool KeyRepeat(NdxiVirtualButtonType* const* keys, MenuKey id) { return keys && keys[id] && keys[id]->repeat; }
