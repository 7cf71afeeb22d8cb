/*
 * Plays two effects built from several sprites: a chain of scattered explosions, and a set of
 * tweened pictures read from a table. Both allocate their entries first and a state array after
 * them, start their voices in FrameMove once a delay has run out, and report themselves alive
 * while a part is waiting. The base Draw then applies the visible flags that FrameMove sets. The
 * state arrays are freed in the Release overrides, which the base reaches virtually when it
 * allocates entries or a sprite cannot be made.
 */
#include "A_Effect_BossDie.h"

#include <new>

#include "Base/NRandom.h"
#include "BossDeathTables.h"
#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTexture.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameServices.h"
#include "GameSound.h"

namespace {
const float kVoiceMinDistance = 350.0f;
const float kDegToRad = 0.017453292f;
const int32_t kEffectAnimGroup = 21;

// A voice of -1 means none: without a sound system or a name nothing is created, and FrameMove
// skips playing when the voice is below zero.
NMEMSNDID NewVoice(const char* name) {
  NMEMSNDID voice = -1;
  NdxSoundMemory* sound = GetSoundMemory();
  if (sound != nullptr && name != nullptr && name[0] != '\0')
    sound->CreateInstance(&voice, GetCurrentResourceGroup(), name, kVoiceMinDistance);
  return voice;
}

// Factors of one and one add the sprite to what is behind it, so a darker colour looks fainter and
// black vanishes; the smoke fades this way.
void Additive(NdxgSBaseType& record) { record.renderState.srcBlend = record.renderState.destBlend = D3DBLEND_ONE; }
}  // namespace

// The explosion chain.

A_Effect_Bomb::~A_Effect_Bomb() { A_Effect_Bomb::Release(); }

void A_Effect_Bomb::Release() {
  delete[] mc_blasts;
  mc_blasts = nullptr;
  mc_blastCount = 0;
  A_EffectBaseL::Release();
}

bool A_Effect_Bomb::Create(const float pos[2], float depth, int32_t firstDelay, int32_t frames, int32_t spread) {
  Release();
  const int32_t n = BombBlastCount(frames);
  // Fires take entries 0 to n - 1 and smokes n to 2n - 1: with n = 4, blast 1 uses entries 1 and
  // 5. The blasts are allocated after this because prvAllocEntries calls Release, which would free
  // them.
  if (n <= 0 || !prvAllocEntries(2 * n)) return false;
  mc_blasts = new (std::nothrow) BombBlast[size_t(n)];
  // The entries can stay for now: FrameMove returns false without blasts, and a later Release
  // frees them.
  if (mc_blasts == nullptr) return false;
  mc_blastCount = n;
  NRandom* rng = GetRandom();
  for (int32_t i = 0; i < n; ++i) {
    BombBlast& b = mc_blasts[i];
    b.delay = BombBlastDelay(firstDelay, i);
    b.soundDone = 0;
    b.rise = 0.0f;
    b.fire = &mc_entries[i];
    b.smoke = &mc_entries[n + i];
    // Blasts 0, 2, 4 and so on ask for a voice; those between are silent.
    b.fire->voice = i % 2 == 0 ? NewVoice("SE_BOMB") : -1;
    b.fire->x = BombScatter(pos[0], spread, rng->Next());
    b.fire->y = BombScatter(pos[1], spread, rng->Next());
    b.smoke->x = BombScatter(pos[0], spread, rng->Next());
    b.smoke->y = BombScatter(pos[1], spread, rng->Next());
  }

  NdxgS1Type fire;
  fire.Reset(kEffectSpriteGroup);
  fire.imageSet = GetTextureCtrl()->FindByName("COMM_EFF_BOMB_01");
  fire.originX = fire.originY = 48.0f;
  fire.priority = depth + kEffectBaseDepth;
  Additive(fire);
  NAniPlayerCtrl player;
  player.Initialize(kEffectAnimGroup, GetAniCtrl(), "COMM_EFF_BOMB_01");
  for (int32_t i = 0; i < n; ++i) {
    BombBlast& b = mc_blasts[i];
    fire.angle = float(rng->Next() % 360) * kDegToRad;
    const bool now = b.delay <= 0;
    fire.visible = now ? 1 : 0;
    b.fire->visible = fire.visible;
    if (now) {
      player.Play(0, true, false);
    } else {
      // A waiting blast has its animation in the finished state; FrameMove plays it when the delay
      // reaches 0 and does not test for the finish before that.
      player.SetState(NAniPlayerCtrl::kFinished);
    }
    // A failure has already freed the blasts and entries, so b is no longer valid.
    if (!prvCreateSprite(b.fire, fire, &player)) return false;
  }

  NdxgTexture* smokeImage = GetTextureCtrl()->FindByName("COMM_EFF_BOMB_SMOKE_01");
  if (smokeImage == nullptr) return false;
  NdxgS2Type smoke;
  smoke.Reset(kEffectSpriteGroup);
  smoke.texture = smokeImage->GetTexture(0);
  smoke.originX = smoke.originY = 32.0f;
  smoke.scaleX = smoke.scaleY = 0.0f;
  smoke.color[0] = smoke.color[1] = smoke.color[2] = 128.0f / 255.0f;
  smoke.priority = depth + kEffectBaseDepth;
  Additive(smoke);
  for (int32_t i = 0; i < n; ++i) {
    BombBlast& b = mc_blasts[i];
    smoke.angle = float(rng->Next() % 360) * kDegToRad;
    smoke.visible = b.delay <= 0 ? 1 : 0;
    b.smoke->visible = smoke.visible;
    if (!prvCreateSprite(b.smoke, smoke, nullptr)) return false;
  }
  return true;
}

bool A_Effect_Bomb::FrameMove() {
  if (mc_blasts == nullptr || mc_entries == nullptr || mc_blastCount <= 0) return false;
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  bool alive = false;
  for (int32_t i = 0; i < mc_blastCount; ++i) {
    BombBlast& b = mc_blasts[i];
    if (b.delay > 0) {
      // The frame that brings the delay to 0 only starts the blast; sound, growth and smoke
      // movement begin on the next one.
      if (--b.delay == 0) {
        sprites->PlayAnimation(b.fire->sprite, 0, true, false);
        b.fire->visible = b.smoke->visible = 1;
      }
      alive = true;
      continue;
    }
    if (b.fire->visible) {
      if (b.fire->voice >= 0 && !b.soundDone) {
        PlaySeVoice(GetSoundMemory(), b.fire->voice, BombPitch(GetRandom()->Next()));
        b.soundDone = 1;
      }
      if (sprites->IsAnimationFinished(b.fire->sprite)) {
        b.fire->visible = 0;
      } else {
        float s[2] = {1.0f, 1.0f};
        sprites->GetScaleVec(s, b.fire->sprite);
        sprites->SetScale(b.fire->sprite, s[0] + 0.05f, s[1] + 0.05f);
        alive = true;
      }
    }
    if (b.smoke->visible) {
      // The rise starts at 0 and drops by 0.2 a frame, so y changes by 0, -0.2, -0.4 and so on;
      // after 10 frames it is 9 less, at growing speed.
      b.smoke->y += b.rise;
      b.rise -= 0.2f;
      float s[2] = {0.0f, 0.0f};
      sprites->GetScaleVec(s, b.smoke->sprite);
      sprites->SetScale(b.smoke->sprite, s[0] + 0.2f, s[1] + 0.2f);
      float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
      sprites->GetColor(c, b.smoke->sprite);
      // The grey starts at 128 / 255, about 0.502; 25 frames leave about 0.002, and the 26th falls
      // below zero and hides the smoke.
      float v = c[0] - 0.02f;
      if (v < 0.0f) {
        v = 0.0f;
        b.smoke->visible = 0;
      } else {
        alive = true;
      }
      c[0] = c[1] = c[2] = v;
      sprites->SetColor(b.smoke->sprite, c);
    }
  }
  return alive;
}

// The boss-death choreography.

A_Effect_BossDie::~A_Effect_BossDie() { A_Effect_BossDie::Release(); }

void A_Effect_BossDie::Release() {
  delete[] mc_tracks;
  mc_tracks = nullptr;
  A_EffectBaseL::Release();
}

bool A_Effect_BossDie::Create(const float pos[2], float depth) {
  Release();
  mc_base[0] = pos[0];
  mc_base[1] = pos[1];
  if (!prvAllocEntries(kBossDieTrackCount)) return false;
  mc_tracks = new (std::nothrow) BossDieTrackState[kBossDieTrackCount];
  if (mc_tracks == nullptr) {
    A_EffectBaseL::Release();
    return false;
  }
  // The entry, state and table row with the same k belong together, and FrameMove relies on that
  // pairing.
  for (int32_t k = 0; k < kBossDieTrackCount; ++k) {
    const BossDieTrack& row = GetBossDieTrack(k);
    EffectSpriteEntry& e = mc_entries[k];
    e.voice = NewVoice(row.soundName);
    mc_tracks[k] = BossDieTrackState{0, row.delay, 0};
    e.visible = 0;
    e.followsScroll = row.followsScroll;
    // For these rows begin holds an offset from pos: with pos x 400 and begin x 20 the entry
    // stands at world x 420.
    if (row.followsScroll) {
      e.x = mc_base[0] + row.begin[0];
      e.y = mc_base[1] + row.begin[1];
    }
    // No row of the table is animated: each is frame 0 of its picture.
    NdxgTexture* image = GetTextureCtrl()->FindByName(row.imageSet);
    if (image == nullptr) return false;
    NdxgS2Type record;
    record.Reset(kEffectSpriteGroup);
    record.texture = image->GetTexture(0);
    record.originX = row.originX;
    record.originY = row.originY;
    record.scaleX = row.begin[2];
    record.scaleY = row.begin[3];
    for (int i = 0; i < 4; ++i) record.color[i] = row.begin[4 + i];
    record.angle = row.begin[8];
    record.priority = depth + kEffectBaseDepth;
    Additive(record);
    record.visible = 0;
    if (!prvCreateSprite(&e, record, nullptr)) return false;
    // A fixed track sits on the screen where its row puts it.
    if (!row.followsScroll) GetWorldSpriteCtrl()->SetPosition(e.sprite, row.begin[0], row.begin[1]);
  }
  return true;
}

bool A_Effect_BossDie::FrameMove() {
  if (mc_entries == nullptr || mc_tracks == nullptr) return false;
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  bool alive = false;
  for (int32_t k = 0; k < mc_entryCount; ++k) {
    const BossDieTrack& row = GetBossDieTrack(k);
    EffectSpriteEntry& e = mc_entries[k];
    BossDieTrackState& s = mc_tracks[k];
    if (s.delay > 0) {
      if (--s.delay == 0 && row.animated) sprites->PlayAnimation(e.sprite, 0, true, false);
      alive = true;
      continue;
    }
    if (e.voice >= 0 && !s.soundDone) {
      PlaySeVoice(GetSoundMemory(), e.voice, row.pitch);
      s.soundDone = 1;
    }
    // A track whose tween is over is made visible here and can be hidden again below in the same
    // call, before Draw reads the flag.
    e.visible = 1;
    float v[kTweenChannels];
    if (EvalTween(v, row.begin, row.end, ++s.frame, row.duration)) {
      alive = true;
    } else if (!row.animated || sprites->IsAnimationFinished(e.sprite)) {
      e.visible = 0;
    }
    // Draw places only entries that follow the scroll, so a fixed track must set its sprite's
    // position itself.
    if (row.followsScroll) {
      e.x = mc_base[0] + v[0];
      e.y = mc_base[1] + v[1];
    } else {
      sprites->SetPosition(e.sprite, v[0], v[1]);
    }
    sprites->SetScaleVec(e.sprite, v + 2);
    sprites->SetColor(e.sprite, v + 4);
    sprites->SetAngle(e.sprite, v[8]);
    if (row.depthDrift != 0.0f) {
      float priority = 0.0f;
      if (sprites->GetPriority(&priority, e.sprite)) sprites->SetPriority(e.sprite, priority + row.depthDrift);
    }
  }
  return alive;
}
