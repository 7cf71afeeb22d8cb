/*
 * Keeps a ring of the owner's recent states and redraws the ghost sprites from it. Init sizes the
 * ring and creates the ghosts, each with its own base opacity stored in the sprite's extra data;
 * Update then records one state and hands every ghost an older one. States hold world positions
 * and are projected with the current scroll, so the trail stays put in the world while the view
 * moves.
 */
#include "A_OtherSelfCtrl.h"

#include <new>

#include "DirectX/Graphics/NdxgSprite.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameCommon.h"
#include "GameServices.h"

bool A_OtherSelfCtrl::Init(const NdxgS1Type& source, int32_t ghosts, int32_t framesApart) {
  Release();
  // A trail without copies or spacing has no ring to keep.
  if (ghosts < 1 || framesApart < 1 || int64_t(ghosts) * framesApart > 4096) return false;
  // The product was checked in 64 bits above, so it cannot overflow here and is at most 4096.
  mc_ghostCount = ghosts;
  mc_framesApart = framesApart;
  mc_capacity = ghosts * framesApart;
  mc_primed = 0;
  // A fresh Init shows the ghosts again, so SetShown(false) has to follow it.
  mc_shown = 1;
  mc_queue = new (std::nothrow) NQueue<QStateType>();
  mc_ghosts = new (std::nothrow) NLSPRITEID[static_cast<size_t>(ghosts)];
  if (mc_queue == nullptr || mc_ghosts == nullptr || !mc_queue->Init(mc_capacity)) {
    Release();
    return false;
  }
  NdxgS1Type record(source);
  // Base opacity climbs in equal steps to one half: 4 ghosts get 0.125, 0.25, 0.375 and 0.5.
  const float step = 0.5f / float(ghosts);
  record.color[0] = record.color[1] = 0.0f;
  record.color[2] = 1.0f;
  record.color[3] = step;
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  for (int32_t k = 0; k < ghosts; ++k) {
    record.priority += 0.2f;
    sprites->CreateSprite(&mc_ghosts[k], record, nullptr);
    const float base = record.color[3];
    sprites->SetExData(mc_ghosts[k], &base, sizeof base);
    record.color[3] += step;
  }
  return true;
}

void A_OtherSelfCtrl::Update(const float scroll[2], const float pos[2], NLSPRITEID owner) {
  if (mc_queue == nullptr) return;
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  QStateType s{pos[0], pos[1], 1.0f, 1.0f, 0, 1.0f, 0};
  bool mirrored = false;
  sprites->GetScale(&s.scaleX, &s.scaleY, owner);
  sprites->GetFrame(&s.frame, owner);
  sprites->GetAlpha(&s.alpha, owner);
  sprites->GetFlipX(&mirrored, owner);
  s.mirrored = mirrored ? 1 : 0;
  // The first frame fills the whole window, so no ghost lags behind from a stale position.
  if (!mc_primed) {
    for (int32_t i = 0; i < mc_capacity; ++i) mc_queue->Push(s);
    mc_primed = 1;
  }
  mc_queue->Push(s);
  float priority = 0.0f;
  sprites->GetPriority(&priority, owner);
  const bool visible = mc_shown && sprites->IsVisible(owner);
  for (int32_t k = 0; k < mc_ghostCount; ++k) {
    QStateType g;
    // Offset 0 is the oldest state. With 3 ghosts 4 frames apart the ring holds 12 states and the
    // ghosts read offsets 0, 4 and 8, so the last ghost is the newest.
    if (!mc_queue->Peek(&g, k * mc_framesApart)) continue;
    const NLSPRITEID ghost = mc_ghosts[k];
    const float world[2] = {g.x, g.y};
    float p[2];
    WorldToSpritePos(p, world, scroll);
    sprites->SetPosition(ghost, p[0], p[1] - 1.0f);
    sprites->SetScale(ghost, g.scaleX, g.scaleY);
    sprites->SetPriority(ghost, priority + 0.1f * float(k + 1));
    sprites->SetFlipX(ghost, g.mirrored != 0);
    sprites->SetFrame(ghost, g.frame);
    const float* base = static_cast<const float*>(sprites->GetExData(ghost));
    // Multiplying by the stored base lets the trail fade with the owner while keeping its
    // gradient.
    sprites->SetAlpha(ghost, g.alpha * (base ? *base : 0.0f));
    sprites->SetVisible(ghost, visible);
  }
}

void A_OtherSelfCtrl::Release() {
  if (mc_ghosts) {
    if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) {
      // Needs mc_ghostCount, so the counts are cleared only after this loop.
      for (int32_t k = 0; k < mc_ghostCount; ++k) sprites->DeleteSprite(&mc_ghosts[k]);
    }
    delete[] mc_ghosts;
    mc_ghosts = nullptr;
  }
  delete mc_queue;
  mc_queue = nullptr;
  mc_ghostCount = mc_framesApart = mc_capacity = 0;
  mc_primed = 0;
}
