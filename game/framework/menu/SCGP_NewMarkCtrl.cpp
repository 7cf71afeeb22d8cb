/*
 * Draws one mark and makes it hop by moving its sprite along half a sine wave in the first 180
 * degrees of a longer phase cycle. Create sets the resting place and Update offsets the sprite
 * from it, so errors do not add up over time.
 */
#include "SCGP_NewMarkCtrl.h"

#include <cmath>

#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"

namespace {
const int32_t kPhaseStep = 24;
const int32_t kPhaseCycle = 1080;  // 45 frames
const float kHopHeight = 6.0f;
const float kPi = 3.14159265358979f;

NdxgTLSpriteCtrl* Sprites() { return DirectXPac ? DirectXPac->GetTLSpriteCtrl() : nullptr; }
}  // namespace

bool SCGP_NewMarkCtrl::Create(float x, float y, int32_t group, float priority, bool visible) {
  Release();
  mc_x = x;
  mc_y = y;
  // Starts at the end of a hop, so the mark rests first: the phase reaches 12 at the 38th update,
  // and a hop lasts 7 of the 45 frames.
  mc_phase = 180;
  NdxgTexture* image = DirectXPac && DirectXPac->GetTextureCtrl()
                           ? DirectXPac->GetTextureCtrl()->FindByName("GAL_NEW")
                           : nullptr;
  if (!image || !Sprites()) return false;
  NdxgS2Type mark;
  mark.Reset(group);
  mark.texture = image->GetTexture(0);
  mark.x = x;
  mark.y = y;
  mark.priority = priority;
  mark.visible = visible ? 1 : 0;
  return *Sprites()->CreateSprite(&mc_sprite, mark, nullptr) >= 0;
}

void SCGP_NewMarkCtrl::Update() {
  NdxgTLSpriteCtrl* sprites = Sprites();
  // The phase stops too while hidden.
  if (!sprites || !sprites->IsVisible(mc_sprite)) return;
  mc_phase = (mc_phase + kPhaseStep) % kPhaseCycle;
  const float lift = mc_phase < 180 ? kHopHeight * std::sin(static_cast<float>(mc_phase) * kPi / 180.0f) : 0.0f;
  sprites->SetPosition(mc_sprite, mc_x, mc_y - lift);
}

void SCGP_NewMarkCtrl::Hide() {
  if (NdxgTLSpriteCtrl* sprites = Sprites()) sprites->SetVisible(mc_sprite, false);
}

void SCGP_NewMarkCtrl::Release() {
  if (NdxgTLSpriteCtrl* sprites = Sprites()) sprites->DeleteSprite(&mc_sprite);
  mc_sprite = NTLSPRITEID();
}
