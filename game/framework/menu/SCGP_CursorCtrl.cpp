/*
 * Keeps a grid cursor made of four corner sprites. Move picks the next cell and sets up a short
 * slide on one axis; Update then advances both axes and the pulse and puts the corners around the
 * resulting place. Column and row change at once in Move, while mc_x and mc_y follow over the next
 * frames. The two axes have their own start, target and frame count, so a horizontal and a
 * vertical move can overlap.
 */
#include "SCGP_CursorCtrl.h"

#include <cmath>

#include "Base/NEasing.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameSound.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"

namespace {
const int32_t kMoveFrames = 2;
const float kPi = 3.14159265358979f;

NdxgTLSpriteCtrl* Sprites() { return DirectXPac ? DirectXPac->GetTLSpriteCtrl() : nullptr; }
}  // namespace

bool SCGP_CursorCtrl::Create(const Param& param) {
  Release();
  mc_param = param;
  mc_column = mc_row = 0;
  mc_x = mc_startX = mc_targetX = param.firstX;
  mc_y = mc_startY = mc_targetY = param.firstY;
  mc_pulse = 0;
  mc_framesX = mc_framesY = 0;
  NdxgTexture* image = DirectXPac && DirectXPac->GetTextureCtrl()
                           ? DirectXPac->GetTextureCtrl()->FindByName("GAL_CURSOR")
                           : nullptr;
  if (!image || !Sprites()) return false;
  for (int32_t i = 0; i < 4; ++i) {
    // Top left as drawn; the others mirror it: top right horizontally, bottom left vertically, bottom
    // right both ways.
    NdxgS2Type corner;
    corner.Reset(param.group);
    corner.texture = image->GetTexture(0);
    corner.sourceRect = RECT{0, 0, 32, 32};
    corner.originX = corner.originY = 16.0f;
    corner.priority = param.priority;
    // Bit 0 of i stands for the right side and bit 1 for the bottom, the order prvPlaceCorners
    // relies on.
    corner.flipX = (i & 1) != 0;
    corner.flipY = (i & 2) != 0;
    corner.visible = 1;
    if (*Sprites()->CreateSprite(&mc_corners[i], corner, nullptr) < 0) {
      Release();
      return false;
    }
  }
  prvPlaceCorners(0.0f);
  return true;
}

void SCGP_CursorCtrl::Move(Direction direction) {
  const bool horizontal = direction == LEFT || direction == RIGHT;
  if (horizontal ? mc_framesX > 0 : mc_framesY > 0) return;
  const int32_t columns = mc_param.columns, rows = mc_param.rows;
  if (columns <= 0 || rows <= 0) return;
  // Bounded: the cell left is always within the count, so a full turn finds one.
  for (int32_t tries = horizontal ? columns : rows; tries > 0; --tries) {
    switch (direction) {
      case LEFT: mc_column = (mc_column + columns - 1) % columns; break;
      case RIGHT: mc_column = (mc_column + 1) % columns; break;
      case UP: mc_row = (mc_row + rows - 1) % rows; break;
      case DOWN: mc_row = (mc_row + 1) % rows; break;
    }
    // With 10 cells in 4 columns and 3 rows, RIGHT from cell 9 tries 10 and 11, which do not
    // exist, and stops on cell 8.
    if (mc_row * columns + mc_column < mc_param.cellCount) break;
  }
  PlaySe(DirectXPac ? DirectXPac->GetSoundMemory() : nullptr, "SE_SELECT", 1.0f);
  if (horizontal) {
    // The slide starts from the drawn place, which may still be short of the previous target.
    mc_startX = mc_x;
    mc_targetX = mc_param.firstX + mc_param.stepX * static_cast<float>(mc_column);
    mc_framesX = kMoveFrames;
  } else {
    mc_startY = mc_y;
    mc_targetY = mc_param.firstY + mc_param.stepY * static_cast<float>(mc_row);
    mc_framesY = kMoveFrames;
  }
}

void SCGP_CursorCtrl::stprvStep(float* current, float start, float target, int32_t* framesLeft) {
  // A count of 2 gives t 0, then 1 gives 0.5, and the call after that lands on the target exactly.
  if (*framesLeft >= 1) {
    *current = Interpolate(start, target, 1.0f - static_cast<float>(*framesLeft) * 0.5f, 1);
    --*framesLeft;
  } else {
    *current = target;
  }
}

void SCGP_CursorCtrl::Update() {
  stprvStep(&mc_x, mc_startX, mc_targetX, &mc_framesX);
  stprvStep(&mc_y, mc_startY, mc_targetY, &mc_framesY);
  // Staying below 180 degrees keeps the sine from going negative, so the corners move outwards by
  // up to 4 pixels and not into the cell.
  mc_pulse = (mc_pulse + 8) % 180;
  prvPlaceCorners(4.0f * std::sin(static_cast<float>(mc_pulse) * kPi / 180.0f));
}

void SCGP_CursorCtrl::prvPlaceCorners(float d) {
  NdxgTLSpriteCtrl* sprites = Sprites();
  if (!sprites) return;
  const float left = mc_x - d, right = mc_x + mc_param.cellWidth + d;
  const float top = mc_y - d, bottom = mc_y + mc_param.cellHeight + d;
  sprites->SetPosition(mc_corners[0], left, top);
  sprites->SetPosition(mc_corners[1], right, top);
  sprites->SetPosition(mc_corners[2], left, bottom);
  sprites->SetPosition(mc_corners[3], right, bottom);
}

void SCGP_CursorCtrl::Release() {
  if (NdxgTLSpriteCtrl* sprites = Sprites())
    for (NTLSPRITEID& corner : mc_corners) sprites->DeleteSprite(&corner);
  for (NTLSPRITEID& corner : mc_corners) corner = NTLSPRITEID();
}
