#pragma once
// The menu scenes' reading of the 17 virtual buttons; a null table or entry reads as released.
#include "DirectX/Input/NdxiButtons.h"

enum MenuKey {
  MENU_KEY_ENTER = 0,
  MENU_KEY_CANCEL = 1,
  MENU_KEY_UP = 2,
  MENU_KEY_DOWN = 3,
  MENU_KEY_LEFT = 4,
  MENU_KEY_RIGHT = 5,
  MENU_KEY_PAUSE = 16
};

inline bool KeyPushed(NdxiVirtualButtonType* const* keys, MenuKey id) {
  return keys && keys[id] && keys[id]->pushed;
}
inline bool KeyRepeat(NdxiVirtualButtonType* const* keys, MenuKey id) {
  return keys && keys[id] && keys[id]->repeat;
}
