/*
 * Runs the gallery as a small state machine: Move takes one state step per call, while Update
 * keeps the preview and the marks in line with the cursor. Init builds the sprites from one
 * texture bank, and Release takes down whatever exists, so it serves restart and destruction
 * alike. Opening a picture loads its texture on demand, zooms it in, waits for a key, zooms it out
 * and unloads it again. The obtained and viewed flags live in the shared game record, not in the
 * scene.
 */
#include "SC_Gallery.h"

#include <new>

#include "Base/NBitFlagCtrl.h"
#include "Base/NEasing.h"
#include "Base/NException.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameSound.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "WPGM006.h"

namespace {

// Init loads and Release removes this many rows of kGalleryTable, so both must use the same count.
const int32_t kBankEntries = 5;
const int32_t kZoomFrames = 15;
// The grid: the top-left corner of the first thumbnail, the steps between cells, the cell size.
const float kGridX = 110.0f, kGridY = 60.0f;
// Picture 11 (row 2, column 3) has its corner at x = 110 + 3 * 108 = 434, y = 60 + 2 * 90 = 240.
const float kStepX = 108.0f, kStepY = 90.0f;
const float kCellWidth = 96.0f, kCellHeight = 80.0f;
// Flag i: picture i obtained; flag kViewedFlags + i: viewed here.
const int32_t kViewedFlags = 12;

NdxgTLSpriteCtrl* Sprites() { return DirectXPac->GetTLSpriteCtrl(); }

// Null without a record or its gallery part; HasFlag then reads every flag as unset and
// prvMarkViewed stores nothing.
NBitFlagCtrl* GalleryFlags() {
  CommParamType* record = WPGM006::GetCommParam();
  return record && record->gallery ? record->gallery->GetFlags() : nullptr;
}

bool HasFlag(int32_t bit) {
  NBitFlagCtrl* flags = GalleryFlags();
  return flags && flags->Get(static_cast<uint32_t>(bit));
}

// Both the table and its single slots may be null, which counts as not pressed.
bool IsPushed(int32_t key) { return KeyStateTable && KeyStateTable[key] && KeyStateTable[key]->pushed; }
bool IsRepeated(int32_t key) { return KeyStateTable && KeyStateTable[key] && KeyStateTable[key]->repeat; }

// One screen sprite showing frame of the named image set; throws when the set is missing or the sprite
// cannot be made.
NTLSPRITEID MakeSprite(int32_t group, const char* image, int32_t frame, float x, float y, float originX,
                       float originY, float priority, bool visible) {
  NdxgTexture* set = DirectXPac->GetTextureCtrl()->FindByName(image);
  if (!set) NThrow(false);
  NdxgS1Type sprite;
  sprite.Reset(group);
  sprite.imageSet = set;
  sprite.frame = frame;
  sprite.x = x;
  sprite.y = y;
  sprite.originX = originX;
  sprite.originY = originY;
  sprite.priority = priority;
  sprite.visible = visible ? 1 : 0;
  NTLSPRITEID id;
  // CreateSprite returns a pointer to its result, and a negative value there means failure.
  if (*Sprites()->CreateSprite(&id, sprite, nullptr) < 0) NThrow(false);
  return id;
}

}  // namespace

bool SC_Gallery::Init(uint32_t) {
  return SetUpOrRelease([this] {
    // Clears what an earlier Init left, because the ids and pointers below are simply overwritten.
    Release();
    if (!LoadGameDataBank(mc_group, "gal.nbn", kGalleryTable, kBankEntries, "ギャラリー")) NThrow(false);
    mc_background = MakeSprite(mc_group, "GAL_BACK", 0, 320.0f, 240.0f, 320.0f, 240.0f, 580.0f, true);
    mc_newMarks = new (std::nothrow) SCGP_NewMarkCtrl[kGalleryPictureCount];
    if (!mc_newMarks) NThrow(false);
    for (int32_t r = 0; r < kRows; ++r) {
      for (int32_t c = 0; c < kColumns; ++c) {
        // Cells are numbered row by row: row 2, column 1 is picture 9. GetSelected uses the same
        // formula, and the number also picks the frame, the flags and the mark.
        const int32_t i = r * kColumns + c;
        const float x = kGridX + kStepX * static_cast<float>(c), y = kGridY + kStepY * static_cast<float>(r);
        const bool obtained = HasFlag(i);
        // A picture not yet obtained still gets a sprite, only hidden. prvBrowse and Update later
        // read that visibility as the sign that it was obtained.
        mc_thumbnails[i] = MakeSprite(mc_group, "GAL_ITEM_SET", i, x, y, 0.0f, 0.0f, 500.0f, obtained);
        if (!mc_newMarks[i].Create(x + 80.0f, y + 4.0f, mc_group, 350.0f, obtained && !HasFlag(kViewedFlags + i)))
          NThrow(false);
      }
    }
    mc_large = MakeSprite(mc_group, "GAL_THUMBNAIL_SET", 0, 50.0f, 350.0f, 0.0f, 0.0f, 530.0f, HasFlag(0));
    mc_cursor = new (std::nothrow) SCGP_CursorCtrl();
    const SCGP_CursorCtrl::Param cursor = {kGalleryPictureCount, kColumns, kRows, kGridX, kGridY, kStepX,
                                           kStepY, kCellWidth, kCellHeight, mc_group, 400.0f};
    if (!mc_cursor || !mc_cursor->Create(cursor)) NThrow(false);
    // "BGM_GALLERY" is no row of the music table: the call finds nothing and the gallery stays silent.
    PlayStream(DirectXPac->GetSoundStream(), "BGM_GALLERY", true);
    // Set after everything is built: Update relies on it before using the cursor and the marks
    // without null checks.
    mc_initialised = 1;
    prvSetState(START);
  });
}

// The heap objects go first, since they must be freed even when DirectXPac is already gone.
void SC_Gallery::Release() {
  mc_initialised = 0;
  delete mc_cursor;
  mc_cursor = nullptr;
  delete[] mc_newMarks;
  mc_newMarks = nullptr;
  if (!DirectXPac) return;
  if (NdxgTLSpriteCtrl* sprites = Sprites()) {
    sprites->DeleteSprite(&mc_background);
    for (NTLSPRITEID& thumbnail : mc_thumbnails) sprites->DeleteSprite(&thumbnail);
    sprites->DeleteSprite(&mc_large);
    sprites->DeleteSprite(&mc_viewer);
  }
  // CLOSING normally removes the viewer texture, but the scene can be released while a picture is
  // still open.
  DirectXPac->RemoveResource(&kGalleryViewerEntry);
  DirectXPac->RemoveResources(kGalleryTable, kBankEntries);
}

int32_t SC_Gallery::GetSelected() const {
  return mc_cursor ? mc_cursor->GetRow() * kColumns + mc_cursor->GetColumn() : 0;
}

NTLSPRITEID SC_Gallery::GetThumbnail(int32_t i) const {
  return i >= 0 && i < kGalleryPictureCount ? mc_thumbnails[i] : NTLSPRITEID();
}

NTLSPRITEID SC_Gallery::GetNewMark(int32_t i) const {
  return mc_newMarks && i >= 0 && i < kGalleryPictureCount ? mc_newMarks[i].GetSprite() : NTLSPRITEID();
}

// The counter restarts with every state, so that each zoom begins at its first frame.
void SC_Gallery::prvSetState(State state) {
  mc_state = state;
  mc_counter = 0;
}

bool SC_Gallery::Move(ChangeParam* request, int) {
  switch (mc_state) {
    case START:
      prvSetState(BROWSING);
      break;
    case BROWSING:
      prvBrowse();
      break;
    case OPENING:
      prvOpenViewer();
      prvSetState(ZOOMING_IN);
      break;
    case ZOOMING_IN:
      // The picture counts as viewed only once the zoom is complete. The selection is still the
      // opened one, because the cursor moves only in prvBrowse.
      if (prvZoom(2.0f, 1.0f, 6, true)) {
        prvMarkViewed(GetSelected());
        prvSetState(VIEWING);
      }
      break;
    case VIEWING:
      if (IsPushed(0) || IsPushed(1)) {
        PlaySe(DirectXPac->GetSoundMemory(), "SE_CANCEL", 1.0f);
        prvSetState(ZOOMING_OUT);
      }
      break;
    case ZOOMING_OUT:
      if (prvZoom(1.0f, 2.0f, 2, false)) prvSetState(CLOSING);
      break;
    case CLOSING:
      // The sprite goes before the texture it shows.
      Sprites()->DeleteSprite(&mc_viewer);
      DirectXPac->RemoveResource(&kGalleryViewerEntry);
      prvSetState(BROWSING);
      break;
    case LEAVING:
      RequestSceneChange(request, SCENE_TITLE, false);
      prvSetState(CHANGE_REQUESTED);
      break;
    // CHANGE_REQUESTED ends up here, so the title is asked for only once.
    default:
      break;
  }
  return true;
}

void SC_Gallery::prvBrowse() {
  if (IsPushed(0)) {
    if (!Sprites()->IsVisible(mc_thumbnails[GetSelected()])) {
      PlaySe(DirectXPac->GetSoundMemory(), "SE_CANNOT_SELECT", 1.0f);
    } else {
      PlaySe(DirectXPac->GetSoundMemory(), "SE_ENTER", 1.0f);
      prvSetState(OPENING);
    }
    // Returning here keeps the cursor still on this frame; OPENING reads the selection on the next
    // Move.
    return;
  }
  if (IsPushed(1)) {
    PlaySe(DirectXPac->GetSoundMemory(), "SE_CANCEL", 1.0f);
    FadeOutStream(DirectXPac->GetSoundStream(), "BGM_GALLERY", -1);
    prvSetState(LEAVING);
    return;
  }
  // The two axes are tested apart, so one frame can move the cursor diagonally; left wins over
  // right and up over down.
  if (IsRepeated(4))
    mc_cursor->Move(SCGP_CursorCtrl::LEFT);
  else if (IsRepeated(5))
    mc_cursor->Move(SCGP_CursorCtrl::RIGHT);
  if (IsRepeated(2))
    mc_cursor->Move(SCGP_CursorCtrl::UP);
  else if (IsRepeated(3))
    mc_cursor->Move(SCGP_CursorCtrl::DOWN);
}

void SC_Gallery::prvOpenViewer() {
  const int32_t selected = GetSelected();
  // The one viewer row is reused for every picture, with the picture's number choosing the bank
  // entry. CLOSING therefore has to remove it before the next opening.
  DirectXPac->AddBankEntry(mc_group, GameDataDir.c_str(), "il.nbn", &kGalleryViewerEntry, selected, TextureFormat,
                           "ビューワテクスチャ");
  // Without the picture the viewer shows nothing: no sprite is made, and the zoom runs on nothing.
  NdxgTexture* set = DirectXPac->GetTextureCtrl()->FindByName(kGalleryViewerEntry.name);
  if (!set) return;
  NdxgS1Type viewer;
  viewer.Reset(mc_group);
  viewer.imageSet = set;
  viewer.x = 320.0f;
  viewer.y = 240.0f;
  // The origin is the picture's middle, so it zooms about the screen centre.
  viewer.originX = 320.0f;
  viewer.originY = 240.0f;
  // Double size and fully transparent match the start of the zoom in, so nothing shows before its
  // first step.
  viewer.scaleX = viewer.scaleY = 2.0f;
  viewer.color[3] = 0.0f;
  viewer.priority = 300.0f;
  viewer.visible = 1;
  Sprites()->CreateSprite(&mc_viewer, viewer, nullptr);
}

bool SC_Gallery::prvZoom(float fromScale, float toScale, int curve, bool in) {
  ++mc_counter;
  const bool done = mc_counter >= kZoomFrames;
  // Frame 3 gives t = 3 / 15 = 0.2. Frame 15 sets t and the scale to their exact end values, free
  // of rounding; alpha follows t directly and only the scale is eased.
  const float t = done ? 1.0f : static_cast<float>(mc_counter) / kZoomFrames;
  const float scale = done ? toScale : Interpolate(fromScale, toScale, t, curve);
  Sprites()->SetAlpha(mc_viewer, in ? t : 1.0f - t);
  Sprites()->SetScale(mc_viewer, scale, scale);
  return done;
}

void SC_Gallery::prvMarkViewed(int32_t picture) {
  if (NBitFlagCtrl* flags = GalleryFlags()) flags->Set(static_cast<uint32_t>(kViewedFlags + picture), true);
  if (mc_newMarks) mc_newMarks[picture].Hide();
}

void SC_Gallery::Update(uint32_t) {
  if (!mc_initialised) return;
  mc_cursor->Update();
  const int32_t selected = GetSelected();
  Sprites()->SetFrame(mc_large, selected);
  Sprites()->SetVisible(mc_large, Sprites()->IsVisible(mc_thumbnails[selected]));
  for (int32_t i = 0; i < kGalleryPictureCount; ++i) mc_newMarks[i].Update();
}
