#pragma once
#include <cstdint>

// The common root of the game's objects; readers cast the owner by context.
class A_Interface;

// One hit rectangle of an animation cell placed like its sprite: corners c0 (left, top), c1 (left, bottom),
// c2 (right, top), c3 (right, bottom) as x, y pairs, then the game object that owns it (left null here).
struct HitQuad {
  float pos[4][2];
  A_Interface* owner;
};
typedef HitQuad NdxgSHitQuadType;

// Where and how a sprite stands, as the hit rectangles of its cell are to be placed.
struct NdxgHitPlacement {
  float x, y;              // pivot position
  float originX, originY;  // pivot inside the source rectangle
  float scaleX, scaleY;
  float angle;             // radians
  bool flipX, flipY;
  bool yUp;                // world sprite: cell rectangles (y down) are turned into the sprite's y-up frame
  float halfHeight;        // world sprite: half the height of its current source rectangle
};

// The quad of the cell rectangle (left, top, right, bottom) placed like the sprite: moved to the pivot, then
// scaled (negative when mirrored), rotated and placed; owner null.
HitQuad NdxgPlaceHitRect(int32_t left, int32_t top, int32_t right, int32_t bottom, const NdxgHitPlacement& p);

// Whether segment p1-p2 meets segment p3-p4; a bounded segment must be met between its ends (ends included).
// Parallel or degenerate segments never meet. hit (x, y), when given, receives the crossing.
bool IntersectSegments(float* hit, const float p1[2], const float p2[2], bool boundFirst, const float p3[2],
                       const float p4[2], bool boundSecond);
// Whether an edge of polygon a crosses an edge of polygon b; hit receives the mean of the crossings. A polygon
// wholly inside the other does not count.
bool IntersectPolygons(float* hit, const float (*a)[2], int32_t na, const float (*b)[2], int32_t nb);
// Whether two hit quads meet: upright rectangles by their integer rectangles (touching counts, hit at the
// integer centre of the overlap), anything else by its edges.
bool IntersectHitQuads(float* hit, const HitQuad& a, const HitQuad& b);
