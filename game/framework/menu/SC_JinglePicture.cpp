/*
 * Sets up a scene that shows one picture from a bank of one entry; any step that fails throws, and
 * the handler undoes the set-up through Release.
 */
#include "SC_JinglePicture.h"

#include "Base/NException.h"
#include "DirectX/Sound/NdxSoundStream.h"
#include "MenuPicture.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"

bool SC_JinglePicture::Init(uint32_t) {
  try {
    Release();
    if (!LoadGameDataBank(mc_group, mc_picture.file, mc_picture.table, 1, mc_picture.label)) NThrow(false);
    NdxgS2Type sprite;
    if (!FullPictureRecord(sprite, mc_group, mc_picture.image) || !CreateFullPicture(&mc_background, sprite))
      NThrow(false);
    return true;
  } catch (NException<bool>* failure) {
    // The result is copied out first because the exception object is deleted here, before Release
    // runs.
    const bool result = failure->Value();
    delete failure;
    Release();
    return result;
  }
}

void SC_JinglePicture::Release() {
  DeleteFullPicture(&mc_background);
  if (DirectXPac) DirectXPac->RemoveResources(mc_picture.table, 1);
}

bool SC_JinglePicture::IsStreamStopped(const char* name) {
  NdxSoundStream* stream = DirectXPac ? DirectXPac->GetSoundStream() : nullptr;
  // With no stream object the name is not looked up at all.
  return !stream || stream->IsStopped(name, false);
}
