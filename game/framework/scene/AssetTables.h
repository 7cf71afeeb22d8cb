#pragma once
// The bank-order tables by which the device owner loads and removes assets, and the other constants the
// module builds when it is loaded. Windows-free, so the sample-data builder writes its banks from the very
// tables the game reads them by.
#include <cstdint>
#include <string>

// One bank entry: type 0 image set, 1 animation bank, 2 sound effect, 3 skip. For the common-data library
// the first field is the resource index instead. A name held as animation and image takes two consecutive
// entries, the animation first.
struct AssetNameEntry {
  uint32_t type;
  const char* name;
};
enum { ASSET_IMAGE = 0, ASSET_ANIMATION = 1, ASSET_SOUND = 2, ASSET_SKIP = 3 };

// One music bank entry: kind 0 music, 1 jingle; loopStart in samples.
struct MusicNameEntry {
  const char* name;
  uint32_t kind;
  uint32_t loopStart;
};

struct AssetTable {
  const AssetNameEntry* rows;
  int32_t count;
};

// Loaded at start-up into the common group.
extern const AssetNameEntry kCommBankTable[54];        // "comm.nbn"
extern const AssetNameEntry kCommDataTable[7];         // the common-data resource library
extern const AssetNameEntry kSoundEffectTable[65];     // "se.nbn"
extern const MusicNameEntry kMusicTable[14];           // "bgm.nbn"

// Loaded by the scenes into their own groups.
extern const AssetNameEntry kTitleTable[6];            // "tit.nbn"
extern const AssetNameEntry kTutorialTable[8];         // "tut.nbn"
extern const AssetNameEntry kGameStartTable[1];        // "gs.nbn"
extern const AssetNameEntry kGameOverTable[1];         // "go.nbn"
extern const AssetNameEntry kStageSelectTable[24];     // "stgsel.nbn"
extern const AssetNameEntry kFriendFaceEntry;          // "frd.nbn", entry kFriendFaceIndex alone
const int32_t kFriendFaceIndex = 150;
// The rest of "frd.nbn": friend id's body animation at entry 2 id, its body image at 2 id + 1, and its face
// at kFriendBankFaceBase + id, each under the friend's own image names.
const int32_t kFriendBankFaceBase = 100;
extern const AssetNameEntry kEndingTable[2];           // "ed.nbn"
extern const AssetNameEntry kGalleryTable[5];          // "gal.nbn"
extern const AssetNameEntry kGalleryViewerEntry;       // "il.nbn", entry i alone: the viewer's picture i
const int32_t kGalleryPictureCount = 12;
extern const AssetNameEntry kTalkEventTable[1];        // "evs.nbn"
extern const AssetNameEntry kStageTable0[28];          // "gm0.nbn"
extern const AssetNameEntry kStageTable1[21];          // "gm1.nbn"
extern const AssetNameEntry kEventImageTable[3];       // "evg.nbn"
// "stgboss.nbn": the images of the five bosses one after another, kBossImageCounts[k] rows for boss k.
const int32_t kBossCount = 5, kBossImageRows = 28;
extern const AssetNameEntry kBossImageTable[kBossImageRows];
extern const int32_t kBossImageCounts[kBossCount];

// The stage's three textures from "stgi0.nbn": back chips, front chips and background, each the stage
// record's image number plus its base entry.
const int32_t kStageTextureCount = 3;
extern const char* const kStageTextureNames[kStageTextureCount];
extern const int32_t kStageTextureBaseEntries[kStageTextureCount];

// The event images of a special-skill slot and the images of a boss. Only the first slot has event image
// records; any other slot, or a boss index outside 0-4, gets an empty table (nothing to load), never rows
// past the end. A boss's rows start at bank entry GetBossImageFirstEntry(boss).
AssetTable GetEventImageTable(int32_t slot);
AssetTable GetBossImageTable(int32_t boss);
int32_t GetBossImageFirstEntry(int32_t boss);

// The image-set names of the six wipe patterns, by pattern number 0-5; null outside.
const char* GetFadePatternName(int32_t pattern);
const int32_t kFadePatternCount = 6;

// Colours of the level-up style word effects.
struct EffectWordColor {
  uint32_t argb;
  const char* name;
};
extern const EffectWordColor kEffectWordColors[4];

// One HUD number display: digits from the image set `name` at (x, y), `advance` pixels apart, at most
// digitCount of them.
struct NumFontDesc {
  NumFontDesc(const char* name, float x, float y, float scaleX, float scaleY, uint8_t glyphWidth,
              uint8_t glyphHeight, uint8_t advance, uint8_t digitCount, uint32_t argb);
  std::string name;
  float x, y;
  float scaleX, scaleY;
  float r, g, b, a;
  uint8_t glyphWidth, glyphHeight, advance, digitCount;
  uint8_t colorBytes[4];  // a, r, g, b
};
extern const NumFontDesc kNumFontTable[11];

// Colours read by the in-stage game code (r, g, b, a from bytes / 255), and opaque white.
extern const float kGameColors[6][4];
const uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// Points of the capsule objects, derived from the base point (-16, 0).
extern const float kCapsulePoints[3][2];
// Derived from the stage-select map origin (3072, 4096).
extern const uint16_t kStageSelectMapPoint[2];
extern const float kStageSelectMapOffset;

// Hit-group names by index: 0 attack boxes, 1 damage boxes; null outside.
const char* GetHitGroupName(int32_t index);
// The files DLL_Init hands to the framework.
const char* GetSettingsFileName();
const char* GetKeyConfigFileName();
