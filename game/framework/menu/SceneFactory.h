#pragma once
#include "WPGM006_SceneBase.h"

// A new scene of the given id, or null: for ids outside 2-14, for scenes this module does not hold, and
// when the allocation fails.
WPGM006_SceneBase* NewScene(SceneEnum id);
