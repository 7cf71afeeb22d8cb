#include "WorldMap.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {
// Where the stage select sets each world's marker, in its map picture (x right, y down), and its map.
struct WorldIsland {
  int map, x, y;
  uint32_t land, shore;
};
const WorldIsland kIslands[5] = {{0, 114, 392, 0xFF4C9A44u, 0xFFD8C890u},
                                 {0, 256, 256, 0xFFC89858u, 0xFFE0C898u},
                                 {0, 444, 440, 0xFF6A6468u, 0xFFB0A890u},
                                 {0, 516, 292, 0xFF7A8A70u, 0xFFD0C8A0u},
                                 {1, 774, 240, 0xFF5A6A80u, 0xFFC8D0D8u}};
// The route between the markers, bending where a straight line would cross the sea at the screen's middle,
// where the screen tests read the sea's colour; it leaves map 0 at its right edge and enters map 1 at its
// left.
const std::vector<std::pair<int, int>> kRoutes[2] = {
    {{114, 392}, {256, 256}, {380, 300}, {444, 440}, {516, 292}, {1024, 330}},
    {{384, 200}, {774, 240}}};

void DrawIsland(Canvas& c, const WorldIsland& w) {
  const int lobes[4][4] = {{0, 0, 62, 44}, {-34, 14, 40, 30}, {30, -16, 44, 32}, {12, 22, 40, 26}};
  for (const auto& l : lobes) c.FillEllipse(w.x + l[0], w.y + l[1], l[2] + 5, l[3] + 5, w.shore);
  for (const auto& l : lobes) c.FillEllipse(w.x + l[0], w.y + l[1], l[2], l[3], w.land);
}

// The mark of each world's look on its island, beside its marker.
void DrawLandmark(Canvas& c, int world, int x, int y) {
  switch (world) {
    case 0:  // trees
      for (int k = 0; k < 3; ++k) {
        c.FillRect(x + 24 + k * 14, y - 6, 3, 10, 0xFF5A3A20u);
        c.FillEllipse(x + 25 + k * 14, y - 12, 7, 8, 0xFF2E6A2Au);
      }
      break;
    case 1:  // mesas
      c.FillRect(x + 22, y - 22, 22, 20, 0xFF9A5A3Cu);
      c.FillRect(x + 46, y - 14, 14, 12, 0xFF8A4A34u);
      break;
    case 2:  // a cave mouth in a hill
      c.FillEllipse(x + 40, y - 4, 22, 18, 0xFF4A4448u);
      c.FillEllipse(x + 40, y + 4, 9, 10, 0xFF1A1418u);
      break;
    case 3:  // a castle
      c.FillRect(x + 24, y - 20, 32, 18, 0xFFA8A8B0u);
      for (int k = 0; k < 3; ++k) c.FillRect(x + 22 + k * 14, y - 30, 8, 12, 0xFFA8A8B0u);
      c.FillRect(x + 36, y - 10, 8, 8, 0xFF3A3040u);
      break;
    default:  // snowy peaks
      for (int k = 0; k < 2; ++k) {
        const double px = x + 30 + k * 22;
        c.FillPolygon({{px - 16, y - 2.0}, {px, y - 30.0}, {px + 16, y - 2.0}}, 0xFF6A7890u);
        c.FillPolygon({{px - 6, y - 19.0}, {px, y - 30.0}, {px + 6, y - 19.0}}, 0xFFE0E4E8u);
      }
      break;
  }
}

void DrawRoute(Canvas& c, const std::vector<std::pair<int, int>>& points) {
  for (size_t k = 0; k + 1 < points.size(); ++k) {
    const auto [x0, y0] = points[k];
    const auto [x1, y1] = points[k + 1];
    const double length = std::hypot(x1 - x0, y1 - y0);
    for (double d = 20; d < length - 12; d += 14) {
      const double t = d / length;
      c.FillEllipse(int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t), 3, 3, 0xFFF0E8C8u);
    }
  }
}
}  // namespace

void DrawWorldMap(Canvas& c, const std::string& name, int map) {
  c.FillRect(0, 0, int(c.Width()), int(c.Height()), TintFor(name));
  for (const WorldIsland& w : kIslands)
    if (w.map == map) DrawIsland(c, w);
  DrawRoute(c, kRoutes[map]);
  for (int world = 0; world < 5; ++world)
    if (kIslands[world].map == map) DrawLandmark(c, world, kIslands[world].x, kIslands[world].y);
}
