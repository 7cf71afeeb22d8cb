#pragma once
// The gallery's cursor: four corner sprites around the selected cell of a grid, easing to a new cell in
// two frames and pulsing outwards and back.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class SCGP_CursorCtrl : public A_Interface {
 public:
  struct Param {
    int32_t cellCount, columns, rows;
    float firstX, firstY;        // top-left corner of cell 0
    float stepX, stepY;          // from one column, row to the next
    float cellWidth, cellHeight;
    int32_t group;
    float priority;
  };
  enum Direction : int32_t { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };

  SCGP_CursorCtrl() = default;
  SCGP_CursorCtrl(const SCGP_CursorCtrl&) = delete;
  SCGP_CursorCtrl& operator=(const SCGP_CursorCtrl&) = delete;
  ~SCGP_CursorCtrl() override { Release(); }

  // Places the cursor on cell 0 and makes the corners from "GAL_CURSOR"; false when it is missing or a
  // corner cannot be made (nothing is left made then).
  bool Create(const Param& param);
  // Wraps around the grid and skips cells past the cell count; ignored while a move on that axis runs.
  void Move(Direction direction);
  void Update();
  void Release();

  int32_t GetColumn() const { return mc_column; }
  int32_t GetRow() const { return mc_row; }
  float GetX() const { return mc_x; }
  float GetY() const { return mc_y; }
  NTLSPRITEID GetCorner(int32_t i) const { return i >= 0 && i < 4 ? mc_corners[i] : NTLSPRITEID(); }

 private:
  void prvPlaceCorners(float d);
  static void stprvStep(float* current, float start, float target, int32_t* framesLeft);

  Param mc_param = {};
  NTLSPRITEID mc_corners[4];
  float mc_x = 0.0f, mc_y = 0.0f;
  float mc_startX = 0.0f, mc_startY = 0.0f;
  float mc_targetX = 0.0f, mc_targetY = 0.0f;
  int32_t mc_column = 0;
  int32_t mc_row = 0;
  int32_t mc_pulse = 0;  // degrees
  int32_t mc_framesX = 0;
  int32_t mc_framesY = 0;
};
