#pragma once
// The gallery: the twelve pictures collected in the stages as a 4 x 3 grid of thumbnails (only those
// obtained are shown), a cursor to pick one, a full-screen viewer that zooms the picture in and out, and
// "new" marks on the pictures not viewed yet. Viewing sets the picture's viewed flag for the run.
#include <cstdint>

#include "AssetTables.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "SCGP_CursorCtrl.h"
#include "SCGP_NewMarkCtrl.h"
#include "WPGM006_SceneBase.h"

class SC_Gallery : public WPGM006_SceneBase {
 public:
  enum State : int32_t {
    START = 0,
    BROWSING = 10,
    OPENING = 20,
    ZOOMING_IN = 21,
    VIEWING = 22,
    ZOOMING_OUT = 23,
    CLOSING = 24,
    LEAVING = 30,
    CHANGE_REQUESTED = 31
  };
  static const int32_t kColumns = 4;
  static const int32_t kRows = 3;

  SC_Gallery() : WPGM006_SceneBase(SCENE_GALLERY) {}
  ~SC_Gallery() override { Release(); }
  bool Init(uint32_t arg) override;
  void Release() override;
  bool Move(ChangeParam* request, int now) override;
  void Update(uint32_t frameState) override;

  int32_t GetState() const { return mc_state; }
  int32_t GetSelected() const;
  const SCGP_CursorCtrl* GetCursor() const { return mc_cursor; }
  NTLSPRITEID GetThumbnail(int32_t i) const;
  NTLSPRITEID GetLargeThumbnail() const { return mc_large; }
  NTLSPRITEID GetViewer() const { return mc_viewer; }
  NTLSPRITEID GetNewMark(int32_t i) const;

 private:
  void prvBrowse();
  void prvOpenViewer();
  // One frame of a 15-frame zoom; true on its last.
  bool prvZoom(float fromScale, float toScale, int curve, bool in);
  void prvSetState(State state);
  void prvMarkViewed(int32_t picture);

  NTLSPRITEID mc_background;
  NTLSPRITEID mc_thumbnails[kGalleryPictureCount];
  NTLSPRITEID mc_large;
  NTLSPRITEID mc_viewer;
  SCGP_CursorCtrl* mc_cursor = nullptr;
  SCGP_NewMarkCtrl* mc_newMarks = nullptr;  // kGalleryPictureCount of them
  int32_t mc_state = START;
  int32_t mc_counter = 0;
  uint8_t mc_initialised = 0;
};
