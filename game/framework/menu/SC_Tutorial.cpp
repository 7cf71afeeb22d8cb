/*
 * Leads through the manual's pages with a single zoom player that all pages share. Update advances
 * the sequence and writes its pose to the current page, while Move watches the same player for its
 * end, fixes the page at its final size and then waits for a key. Turning the page raises
 * mc_pageIndex and restarts the player. Leaving requests the title once and then idles in
 * STATE_LEFT.
 */
#include "SC_Tutorial.h"

#include <new>
#include <vector>

#include "Base/NException.h"
#include "DirectX/Input/NdxiButtons.h"
#include "GameSound.h"
#include "MenuPicture.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "Util/NActSeqCtrl.h"
#include "WPGM006.h"

namespace {

enum { KEY_ENTER = 0, KEY_CANCEL = 1 };
enum { CURVE_SCALE_X = 2, CURVE_SCALE_Y = 3, CURVE_ALPHA = 4 };
const int32_t kZoomSequence = 0;

bool Pushed(int id) { return KeyStateTable && KeyStateTable[id] && KeyStateTable[id]->pushed; }

// Scale sits in channels 2 and 3, where Update reads it back; alpha is a byte that Update divides
// by 255, so 255 gives 1.0.
NActSeqKeyType ZoomKey(float scale, uint8_t alpha) {
  NActSeqKeyType key;
  key.channel[2] = key.channel[3] = scale;
  key.color[0] = alpha;
  return key;
}

// One curve drives both scale axes, so the page keeps its proportions during the zoom; without
// fades the step's alpha curve stays at its default.
NActSeqStepType ZoomStep(int32_t from, int32_t to, uint32_t frames, uint32_t scaleCurve, bool fades) {
  NActSeqStepType step;
  step.fromKey = from;
  step.toKey = to;
  step.tweenFrames = frames;
  step.curve[CURVE_SCALE_X] = step.curve[CURVE_SCALE_Y] = scaleCurve;
  if (fades) step.curve[CURVE_ALPHA] = scaleCurve;
  return step;
}

}  // namespace

bool SC_Tutorial::Init(uint32_t) {
  return SetUpOrRelease([this] {
    Release();
    prvBuild();
  });
}

void SC_Tutorial::prvBuild() {
  mc_state = STATE_ZOOMING;
  mc_pageIndex = 0;
  if (!LoadGameDataBank(mc_group, "tut.nbn", kTutorialTable, kPageCount, "チュートリアル")) NThrow(false);
  for (int32_t i = 0; i < kPageCount; ++i) {
    NdxgS2Type page;
    if (!FullPictureRecord(page, mc_group, kTutorialTable[i].name)) NThrow(false);
    page.scaleX = page.scaleY = 5.0f;
    page.sourceRect = RECT{0, 0, 1024, 512};
    // Page 0 gets 580 and page 7 gets 510, so no two pages share a priority.
    page.priority = 580.0f - 10.0f * static_cast<float>(i);
    // Later pages fade in over the earlier ones; the first is opaque from the start.
    page.color[3] = i == 0 ? 1.0f : 0.0f;
    if (!CreateFullPicture(&mc_page[i], page)) NThrow(false);
  }

  mc_sequence = new (std::nothrow) NActSeqCtrl;
  if (!mc_sequence) NThrow(false);
  mc_sequence->Clear();
  // The steps below take the scale from 5.0 to 1.0 in 30 frames, out to 1.2 in 10 and back to 1.0
  // in 13, 53 in all. Alpha changes only in the first step.
  const NActSeqKeyType keys[3] = {ZoomKey(5.0f, 0), ZoomKey(1.0f, 255), ZoomKey(1.2f, 255)};
  for (int32_t k = 0; k < 3; ++k)
    if (!mc_sequence->SetKey(k, &keys[k])) NThrow(false);
  // In from five times the size, past the final size and back.
  const std::vector<NActSeqStepType> steps = {ZoomStep(0, 1, 30, 5, true), ZoomStep(1, 2, 10, 1, false),
                                              ZoomStep(2, 1, 13, 5, false)};
  if (!mc_sequence->SetSequence(kZoomSequence, &steps) || !mc_sequence->CreatePlayer(&mc_player, kZoomSequence) ||
      !prvStartZoom()) {
    NThrow(false);
  }
  PlayStream(DirectXPac->GetSoundStream(), "BGM_MANUAL", true);
}

bool SC_Tutorial::prvStartZoom() { return mc_sequence->Start(mc_player, 0, 1, 1, 0); }

void SC_Tutorial::Release() {
  for (NLSPRITEID& page : mc_page) DeleteFullPicture(&page);
  if (mc_sequence) mc_sequence->Clear();
  delete mc_sequence;
  mc_sequence = nullptr;
  // The player number belonged to the sequence just deleted.
  mc_player = -1;
  if (DirectXPac) DirectXPac->RemoveResources(kTutorialTable, kPageCount);
}

void SC_Tutorial::Update(uint32_t frameState) {
  // Past the last page there is no page to zoom.
  if (mc_sequence && mc_pageIndex < kPageCount) {
    mc_sequence->Update();
    NActSeqKeyType pose;
    NdxgLSpriteCtrl* sprites = DirectXPac->GetLSpriteCtrl();
    if (sprites && mc_sequence->GetState(mc_player) == 0 && mc_sequence->GetValues(&pose, mc_player)) {
      const NLSPRITEID page = mc_page[mc_pageIndex];
      sprites->SetScale(page, pose.channel[2], pose.channel[3]);
      if (mc_pageIndex > 0) sprites->SetAlpha(page, pose.color[0] / 255.0f);
    }
  }
  WPGM006_SceneBase::Update(frameState);
}

bool SC_Tutorial::Move(ChangeParam* request, int) {
  NdxSoundMemory* se = DirectXPac->GetSoundMemory();
  switch (mc_state) {
    case STATE_ZOOMING:
      if (mc_sequence && mc_sequence->GetState(mc_player) == 2) {
        if (NdxgLSpriteCtrl* sprites = DirectXPac->GetLSpriteCtrl()) {
          // The previous page is hidden only now, because it has to show behind the new one until
          // the fade has ended.
          if (mc_pageIndex > 0) sprites->SetVisible(mc_page[mc_pageIndex - 1], false);
          // Update writes poses only while the player's state is 0, so the exact end values are
          // set here.
          sprites->SetScale(mc_page[mc_pageIndex], 1.0f, 1.0f);
          if (mc_pageIndex > 0) sprites->SetAlpha(mc_page[mc_pageIndex], 1.0f);
        }
        mc_state = STATE_WAITING;
      }
      break;
    case STATE_WAITING:
      if (Pushed(KEY_ENTER)) {
        PlaySe(se, "SE_ENTER", 1.0f);
        // On the last page the index goes from 7 to 8, the comparison fails and no zoom is started
        // for a page that does not exist. A zoom that cannot start also leaves the scene.
        if (++mc_pageIndex < kPageCount && prvStartZoom()) {
          mc_state = STATE_ZOOMING;
        } else {
          mc_state = STATE_LEAVING;
        }
      } else if (Pushed(KEY_CANCEL)) {
        PlaySe(se, "SE_CANCEL", 1.0f);
        mc_state = STATE_LEAVING;
      }
      break;
    case STATE_LEAVING:
      RequestSceneChange(request, SCENE_TITLE, false);
      FadeOutStream(DirectXPac->GetSoundStream(), "BGM_MANUAL", -1);
      mc_state = STATE_LEFT;
      break;
    default:
      break;
  }
  return true;
}
