/*
 * Chooses the fade patterns for scene changes and hands their textures to the fade.
 * LastFadePattern is the state shared between changes: each one starts with the pattern stored
 * there and leaves another for the next.
 */
#include "NQV_FW_Transition.h"

#include "AssetTables.h"
#include "Base/NCrtRand.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Fade.h"
#include "NQV_FW_Globals.h"

namespace {
const float kPatternTiling[2] = {10.0f, 10.0f};
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Frame 0 of a pattern's image set; null when the set is not loaded.
IDirect3DTexture9* PatternTexture(int pattern) {
  NdxgTextureCtrl* textures = DirectXPac ? DirectXPac->GetTextureCtrl() : nullptr;
  NdxgTexture* set = textures ? textures->FindByName(GetFadePatternName(pattern)) : nullptr;
  return set ? set->GetTexture(0) : nullptr;
}

// Draws again until the number differs, so there must be at least two patterns; with a single one
// the loop would not end.
int RandomPatternOtherThan(int excluded) {
  int p;
  do p = NCrtRand() % kFadePatternCount;
  while (p == excluded);
  return p;
}
}  // namespace

void PickFadePattern() { LastFadePattern = NCrtRand() % kFadePatternCount; }

void SetupSceneChange(SceneEnum* requestId, NQV_FW_Fade* fade, SceneEnum own, SceneEnum next, bool quick) {
  const bool twoPhase = quick || next == own || (own == SCENE_GAMEMAIN && next == SCENE_GAMEMAIN_RETRY);
  *requestId = next;
  if (twoPhase) {
    const int old = LastFadePattern;
    const int a = RandomPatternOtherThan(old);
    // b has to differ only from a: old 0, a 1, b 0 is a valid outcome.
    const int b = RandomPatternOtherThan(a);
    LastFadePattern = b;
    if (fade) fade->SetFadeOutIn(kWhite, PatternTexture(old), kPatternTiling, 25, PatternTexture(a), kPatternTiling, 25);
    return;
  }
  const int used = LastFadePattern;
  if (fade) fade->SetCrossFade(PatternTexture(used), kPatternTiling, 50);
  // Stored even without a fade, so the sequence moves on.
  LastFadePattern = RandomPatternOtherThan(used);
}
