/*
 * Holds the sprite entries behind the stage effects, and steps and places them. FrameMove changes
 * an entry's fields and Draw later carries position and visibility to the sprite, while the tween
 * writes scale, colour, angle and priority to the sprite directly. A null mc_entries marks an
 * effect that has nothing left: Release then does nothing, and the tween's FrameMove reports the
 * effect finished.
 */
#include "A_EffectBase.h"

#include <new>

#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTexture.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameCommon.h"
#include "GameServices.h"

A_EffectBaseL::~A_EffectBaseL() { A_EffectBaseL::Release(); }

void A_EffectBaseL::Release() {
  if (mc_entries == nullptr) return;
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  NdxSoundMemory* sound = GetSoundMemory();
  for (int32_t i = 0; i < mc_entryCount; ++i) {
    sprites->DeleteSprite(&mc_entries[i].sprite);
    if (sound != nullptr) sound->ReleaseInstance(&mc_entries[i].voice);
  }
  delete[] mc_entries;
  mc_entries = nullptr;
  mc_entryCount = 0;
}

// On failure the virtual Release also frees the array that entry points into, along with a
// subclass's own arrays, so callers must return at once and not touch them. The body stays in this
// file, so a further record type needs its own instantiation below.
template <class R>
bool A_EffectBaseL::prvCreateSprite(EffectSpriteEntry* entry, const R& record, const NAniPlayerCtrl* player) {
  GetWorldSpriteCtrl()->CreateSprite(&entry->sprite, record, player);
  if (entry->sprite >= 0) return true;
  Release();
  return false;
}
template bool A_EffectBaseL::prvCreateSprite(EffectSpriteEntry*, const NdxgS1Type&, const NAniPlayerCtrl*);
template bool A_EffectBaseL::prvCreateSprite(EffectSpriteEntry*, const NdxgS2Type&, const NAniPlayerCtrl*);

// The virtual Release also clears a subclass's own arrays, so those must be allocated after this
// call.
bool A_EffectBaseL::prvAllocEntries(int32_t count) {
  Release();
  mc_entries = new (std::nothrow) EffectSpriteEntry[count];
  if (mc_entries == nullptr) return false;
  mc_entryCount = count;
  return true;
}

void A_EffectBaseL::Draw(const float scroll[2]) {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  for (int32_t i = 0; i < mc_entryCount; ++i) {
    EffectSpriteEntry& e = mc_entries[i];
    if (e.followsScroll) {
      const float s[2] = {e.x - scroll[0], e.y - scroll[1]};
      // The sprite is moved only when its scroll-relative place has changed: x 500 at scroll 200
      // gives 300, and the same 300 on the next frame is skipped.
      if (s[0] != e.drawnX || s[1] != e.drawnY) {
        float p[2];
        ScreenToSpritePos(p, s);
        sprites->SetPositionVec(e.sprite, p);
        e.drawnX = s[0];
        e.drawnY = s[1];
      }
    }
    float p[2];
    if (e.voice >= 0 && sprites->GetPositionVec(p, e.sprite)) {
      const D3DXVECTOR3 pos(p[0], -p[1], 0.0f);
      GetSoundMemory()->SetInstancePosition(e.voice, &pos);
    }
    sprites->SetVisible(e.sprite, e.visible != 0);
  }
}

A_EffectBaseBE::A_EffectBaseBE(int32_t kind)
    : A_EffectBaseL(kind), mc_begin(), mc_end(), mc_depthDrift(0.0f), mc_delay(0), mc_duration(0), mc_frame(0) {}

bool A_EffectBaseBE::SetTween(const float begin[kTweenChannels], const float end[kTweenChannels], float depthDrift,
                              int32_t delay, int32_t duration) {
  // Allocating before Release keeps the old tween whole when memory runs out.
  EffectSpriteEntry* entry = new (std::nothrow) EffectSpriteEntry[1];
  if (entry == nullptr) return false;
  Release();
  mc_entries = entry;
  mc_entryCount = 1;
  for (int i = 0; i < kTweenChannels; ++i) {
    mc_begin[i] = begin[i];
    mc_end[i] = end[i];
  }
  mc_depthDrift = depthDrift;
  mc_delay = delay;
  mc_duration = duration;
  return true;
}

bool A_EffectBaseBE::FrameMove() {
  if (mc_entries == nullptr) return false;
  if (mc_delay > 0) {
    --mc_delay;
    return true;
  }
  EffectSpriteEntry& e = mc_entries[0];
  e.visible = 1;
  float v[kTweenChannels];
  // Channels 0 and 1 are position, 2 and 3 scale, 4 to 7 colour and 8 angle. The frame is raised
  // before use, so after mc_delay waiting frames a new tween is first evaluated at frame 1, not 0.
  const bool alive = EvalTween(v, mc_begin, mc_end, ++mc_frame, mc_duration);
  e.x = v[0];
  e.y = v[1];
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  sprites->SetScaleVec(e.sprite, v + 2);
  sprites->SetColor(e.sprite, v + 4);
  sprites->SetAngle(e.sprite, v[8]);
  if (mc_depthDrift != 0.0f) {
    float priority = 0.0f;
    // The drift is added to the current priority, so it builds up frame by frame.
    if (sprites->GetPriority(&priority, e.sprite)) sprites->SetPriority(e.sprite, priority + mc_depthDrift);
  }
  return alive;
}

bool A_EffectBaseBE::prvCreateTween(TweenKindId id, const float pos[2], float scale, float angle, float depth) {
  Release();
  const TweenKindDesc& desc = GetTweenKindDesc(id);
  float begin[kTweenChannels], end[kTweenChannels];
  MakeTweenChannels(begin, end, desc, pos, scale, angle);
  if (!SetTween(begin, end, desc.depthDrift, desc.delay, desc.duration)) return false;
  EffectSpriteEntry& e = mc_entries[0];
  e.x = begin[0];
  e.y = begin[1];
  NdxgTexture* image = GetTextureCtrl()->FindByName(desc.imageSet);
  if (image == nullptr) {
    // With no entries left the first FrameMove returns false, and A_EffectCtrl drops the effect.
    Release();
    return false;
  }
  NdxgS2Type record;
  record.Reset(kEffectSpriteGroup);
  record.texture = image->GetTexture(0);
  record.originX = desc.originX;
  record.originY = desc.originY;
  record.scaleX = begin[2];
  record.scaleY = begin[3];
  for (int i = 0; i < 4; ++i) record.color[i] = begin[4 + i];
  record.angle = begin[8];
  record.priority = kEffectBaseDepth + depth;
  record.renderState.srcBlend = record.renderState.destBlend = D3DBLEND_ONE;
  record.visible = 0;
  return prvCreateSprite(&e, record, nullptr);
}
