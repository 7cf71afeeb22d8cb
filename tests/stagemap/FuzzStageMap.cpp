// The stage map's check and queries on hostile map images: the first 8 bytes choose the probes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "StageMapGrid.h"
#include "StagePlayState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  StageMapGrid grid;
  if (!grid.LoadImage(data + 8, static_cast<uint32_t>(size - 8), data[0] & 1)) return 0;
  const float probe[2] = {static_cast<int8_t>(data[1]) * 97.5f, static_cast<int8_t>(data[2]) * 41.25f};
  grid.GetCollisionAt(probe);
  grid.UpdateCamera(probe);
  std::vector<StageMapVertex> vertices(kStageMapVertices);
  grid.BuildChipLayer(vertices.data(), data[3] % 6, data[4] & 1);
  PlayerStart start;
  std::vector<std::vector<SpawnRecord>> lists;
  ScanObjectLayer(grid, StagePlayState(), &start, &lists);
  return 0;
}
