#pragma once
#include <vector>

#include "Bank.h"

// Fail()s when an image set that the game draws from with a fixed source rectangle, a fixed frame size or
// a fixed frame index is missing from the banks' images, smaller than that rectangle, or has too few
// frames. images: every image entry the builder wrote (their bytes may be dropped).
void CheckDrawnSizes(const std::vector<BankEntry>& images);
