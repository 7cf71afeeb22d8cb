#pragma once
// The common part of the game-start and game-over scenes: one full picture from the scene's own bank,
// shown while a jingle that an earlier scene started plays out.
#include "AssetTables.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "WPGM006_SceneBase.h"

class SC_JinglePicture : public WPGM006_SceneBase {
 public:
  struct Picture {
    const char* file;              // the bank in the game-data folder
    const AssetNameEntry* table;   // its one entry
    const char* label;
    const char* image;
  };

  SC_JinglePicture(SceneEnum id, const Picture& picture) : WPGM006_SceneBase(id), mc_picture(picture) {}
  // Loads the bank and shows the picture; false (with everything released) when either fails.
  bool Init(uint32_t arg) override;
  void Release() override;

 protected:
  // Whether the named music stream has ended. A stream that cannot play (no device, unknown name)
  // counts as ended, so the scene never waits forever.
  static bool IsStreamStopped(const char* name);

  NLSPRITEID mc_background;
  int32_t mc_state = 0;

 private:
  Picture mc_picture;
};
