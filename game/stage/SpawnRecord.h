#pragma once
#include <cstdint>

// One enemy placement read from the map's object layer: the tile it starts on.
struct SpawnRecord {
  int32_t column;
  int32_t row;
};
