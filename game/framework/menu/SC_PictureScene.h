#pragma once
// The common part of the scenes that show one full picture from their own bank (game start, game over,
// talk event, ending): the bank is loaded into the scene's group and its picture is drawn as a world sprite
// behind everything else of the scene.
#include <windows.h>

#include "AssetTables.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "WPGM006_SceneBase.h"

class SC_PictureScene : public WPGM006_SceneBase {
 public:
  struct Picture {
    const char* file;              // the bank in the game-data folder
    const AssetNameEntry* table;   // its entries, in bank order
    int32_t entries;
    const char* label;
    const char* image;             // the image set whose frame 0 is the picture
    RECT source;                   // the part of the picture's texture shown; empty for all of it
  };

  SC_PictureScene(SceneEnum id, const Picture& picture) : WPGM006_SceneBase(id), mc_picture(picture) {}
  // Loads the bank and shows the picture; false (with everything released) when either fails.
  bool Init(uint32_t arg) override;
  void Release() override;

 protected:
  // Whether the named music stream has ended. A stream that cannot play (no device, unknown name)
  // counts as ended, so the scene never waits forever.
  static bool IsStreamStopped(const char* name);
  // Whether enter (key 0) was pushed in this frame.
  static bool IsEnterPushed();

  NLSPRITEID mc_background;
  int32_t mc_state = 0;

 private:
  Picture mc_picture;
};
