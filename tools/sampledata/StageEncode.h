#pragma once
#include <cstdint>
#include <vector>

#include "CommParam.h"

// One entry of "stgif0.nbn" as the game's stage reader reads it: the exit is the first item of the exit
// list, the dance capsules are stored without their marks (the game deals them at load), and the HP-up
// and SP-up blocks without a value.
std::vector<uint8_t> EncodeStageRecord(const StageRecord& stage);
