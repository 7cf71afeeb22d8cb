/*
 * Steps the staff roll through its states, one Update per frame. Create makes a dimmer sprite and
 * one sprite per entry of kBlocks and leaves the roll idle; Start begins the dimming, and from
 * there Update moves on to scrolling and finishing by itself. The sprites belong to the shared
 * controller reached through DirectXPac, and this object holds just their ids, so Release has to
 * hand them back. mc_lines keeps the table's order, which decides which block ends the scroll.
 */
#include "A_StaffRollCtrl.h"

#include <new>

#include "Base/NEasing.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"

namespace {

// One credit picture: the frame of the image set, its size in pixels and the y of its centre
// before scrolling starts.
struct CreditBlock {
  int32_t frame;
  LONG width, height;
  float startY;
};
// The last entry ends the roll, so it must stay the lowest one. From 3104 it passes 255 after 2850
// frames at one pixel each, or after 713 frames at four.
const CreditBlock kBlocks[] = {
    {6, 256, 128, 608.0f},  {7, 128, 32, 928.0f},   {0, 128, 64, 1184.0f}, {1, 128, 64, 1440.0f},
    {9, 128, 64, 1696.0f},  {2, 128, 64, 1952.0f},  {3, 128, 64, 2208.0f}, {8, 128, 64, 2464.0f},
    {4, 128, 32, 3040.0f},  {5, 256, 128, 3104.0f},
};

const int32_t kDimFrames = 60;
const float kDimAlpha = 0.8f;
const float kWaitY = -256.0f;   // where earlier blocks wait, above the screen
const float kSettleY = 255.0f;  // where the last block stops

bool IsEnterHeld(NdxiVirtualButtonType* const* keys) { return keys && keys[0] && keys[0]->held; }

}  // namespace

bool A_StaffRollCtrl::Create(int32_t group, const char* imageName, float depth) {
  Release();
  mc_state = IDLE;
  mc_counter = 0;
  NdxgTextureCtrl* textures = DirectXPac ? DirectXPac->GetTextureCtrl() : nullptr;
  NdxgTLSpriteCtrl* sprites = DirectXPac ? DirectXPac->GetTLSpriteCtrl() : nullptr;
  NdxgTexture* white = textures ? textures->FindByName("COMM_WHITE") : nullptr;
  NdxgTexture* credits = textures ? textures->FindByName(imageName) : nullptr;
  if (!sprites || !white || !credits) return false;

  NdxgS2Type dimmer;
  dimmer.Reset(group);
  dimmer.texture = white->GetTexture(0);
  dimmer.sourceRect = RECT{0, 0, 32, 32};
  dimmer.x = 320.0f;
  dimmer.y = 240.0f;
  dimmer.originX = 16.0f;
  dimmer.originY = 16.0f;
  dimmer.scaleX = 21.0f;
  // The 32 by 32 source grows to 672 by 512 around (320, 240), which covers 640 by 480 with 16
  // pixels over at each edge.
  dimmer.scaleY = 16.0f;
  dimmer.color[0] = dimmer.color[1] = dimmer.color[2] = 0.0f;
  dimmer.color[3] = 0.0f;
  dimmer.priority = depth;
  dimmer.visible = 1;
  bool made = *sprites->CreateSprite(&mc_dimmer, dimmer, nullptr) >= 0;

  float priority = depth;
  for (const CreditBlock& b : kBlocks) {
    if (!made) break;
    NdxgS2Type block;
    block.Reset(group);
    block.texture = credits->GetTexture(b.frame);
    block.sourceRect = RECT{0, 0, b.width, b.height};
    block.originX = static_cast<float>(b.width) / 2.0f;
    block.originY = static_cast<float>(b.height) / 2.0f;
    block.x = 320.0f;
    block.y = b.startY;
    priority -= 1.0f;  // later blocks in front
    block.priority = priority;
    block.visible = 1;
    NTLSPRITEID id;
    made = *sprites->CreateSprite(&id, block, nullptr) >= 0;
    if (made) mc_lines.push_back(id);
  }
  if (!made) Release();
  return made;
}

void A_StaffRollCtrl::Start() {
  // A running or finished roll ignores Start; Create puts it back to idle.
  if (mc_state >= 0) return;
  mc_state = DIMMING;
  mc_counter = 0;
}

void A_StaffRollCtrl::Update(NdxiVirtualButtonType* const* keys) {
  switch (mc_state) {
    case DIMMING: {
      // Steps of 3 can jump past the end, 59 to 62 for instance, so the test is >= and the final
      // alpha is set outright.
      mc_counter += IsEnterHeld(keys) ? 3 : 1;
      const bool done = mc_counter >= kDimFrames;
      const float alpha = done ? kDimAlpha : Interpolate(0.0f, kDimAlpha, mc_counter / float(kDimFrames), 0);
      if (NdxgTLSpriteCtrl* sprites = DirectXPac ? DirectXPac->GetTLSpriteCtrl() : nullptr)
        sprites->SetAlpha(mc_dimmer, alpha);
      if (done) {
        mc_counter = 0;
        mc_state = SCROLLING;
      }
      break;
    }
    case SCROLLING:
      prvScroll(IsEnterHeld(keys) ? 4.0f : 1.0f);
      break;
    case STOPPING:
      mc_state = FINISHED;
      break;
    default:
      break;
  }
}

void A_StaffRollCtrl::prvScroll(float step) {
  NdxgTLSpriteCtrl* sprites = DirectXPac ? DirectXPac->GetTLSpriteCtrl() : nullptr;
  // A roll without blocks has nothing to wait for.
  bool settled = mc_lines.empty() || !sprites;
  for (size_t i = 0; i < mc_lines.size() && sprites; ++i) {
    float x = 0.0f, y = 0.0f;
    sprites->GetPosition(&x, &y, mc_lines[i]);
    y -= step;
    const bool last = i + 1 == mc_lines.size();
    if (!last && y < kWaitY) y = kWaitY;
    if (last && y < kSettleY) {
      y = kSettleY;
      settled = true;
    }
    sprites->SetPosition(mc_lines[i], x, y);
  }
  // A missing sprite controller also counts as settled, so the state moves on instead of hanging.
  if (settled) {
    mc_counter = 0;
    mc_state = STOPPING;
  }
}

void A_StaffRollCtrl::Release() {
  NdxgTLSpriteCtrl* sprites = DirectXPac ? DirectXPac->GetTLSpriteCtrl() : nullptr;
  if (sprites) {
    sprites->DeleteSprite(&mc_dimmer);
    for (NTLSPRITEID& id : mc_lines) sprites->DeleteSprite(&id);
  }
  mc_dimmer = NTLSPRITEID();
  mc_lines.clear();
}
