// The in-stage scene's own banks: "gm0.nbn" and "gm1.nbn" (common and normal-stage parts), "evg.nbn"
// (event images) and "frd.nbn" (the friends); the boss images are BossBank.cpp's.
#include <iterator>

#include "AssetTables.h"
#include "Banks.h"
#include "CapsuleArt.h"
#include "Effects.h"
#include "Figures.h"
#include "GameCommon.h"
#include "Icons.h"
#include "Pictures.h"
#include "ScaledDigits.h"
#include "Signs.h"
#include "StageLayout.h"

namespace {
// One looping cell per animation: the item kinds (and the unknown dance mark 18) are animation indices.
std::vector<AnimationArt> OneCellEach(uint32_t count) {
  return std::vector<AnimationArt>(count, AnimationArt{1, 8, true});
}
// The item kinds' icons and the dance mark not yet found (18).
SpriteArt IconSet() {
  return DrawnBy(Animated("GM_ITEM_ICON_SET", 32, 32, OneCellEach(19), HitBoxes::Attack), DrawItemIcon);
}
// A capsule's front: closed, then the opening, which ends and stays on its last cell.
SpriteArt CapsuleFront(const char* name) {
  return DrawnBy(Animated(name, 64, 128, {{1, 8, true}, {4, 4, false}}), DrawCapsuleFront);
}
}  // namespace

BuiltBank BuildStageCommonBank() {
  std::vector<SpriteArt> art = PauseWindowArt("GM_PAUSE_WINDOW_00", "GM_PAUSE");
  const std::vector<SpriteArt> rest = {
      Image("GM_ST_COIN", 32, 32, 1, DrawCoin),
      // The quit confirmation's rows at y 138 and 168.
      Image("GM_PAUSE_WINDOW_01", 256, 196, 1,
            MenuWindow({"QUIT?", "BACK TO THE TITLE"}, {{"YES", 138}, {"NO", 168}})),
      Image("GM_PAUSE_CURSOR", 16, 32, 1, DrawCursor),
      Image("GM_NUM_TIME", 16, 16, 10, DrawTimeDigit),
      Image("GM_NUM_ITEM", 8, 16, 10, DrawDigit),
      Image("GM_NUM_STAGE", 16, 16, 10, DrawDigit),
      // The time's digits start 39 pixels into its label.
      Image("GM_FONT_STAGE", 64, 16, 1, HudLabel("STAGE", 64)),
      Image("GM_FONT_HYPHEN", 8, 8, 1, DrawHyphen),
      Image("GM_FONT_TIME", 64, 16, 1, HudLabel("TIME", 38)),
      IconSet(),
      // The places of the stage's maximum-HP and maximum-SP pick-ups (kinds 16 and 17).
      Image("GM_ITEM_ICON_HPUP_SHADOW", 32, 32, 1, ItemShadow(16)),
      Image("GM_ITEM_ICON_SPUP_SHADOW", 32, 32, 1, ItemShadow(17)),
      Image("GM_WORD_EFF_GANTRO_1", 128, 128, 5, DrawGlow),
      Image("GM_WORD_EFF_GANTRO_2", 128, 128, 5, LetterCells("CLEAR")),
      Image("GM_WORD_EFF_READY", 512, 64, 1, WordArt("READY")),
      Image("GM_WORD_EFF_SAYITNOTSO", 512, 64, 1, WordArt("SAY IT NOT SO")),
      Image("GM_WORD_EFF_TIMEUP", 512, 64, 1, WordArt("TIME UP")),
      // The bars show its top-left 32 x 8 cell tinted: white there.
      Image("GM_ACTIVEBAR", 128, 16, 1,
            [](Canvas& c, const std::string& name, uint32_t frame) {
              DrawTitle(c, name, frame);
              c.FillRect(0, 0, 32, 8, 0xFFFFFFFFu);
            }),
      // Its box is the block's chip on the map.
      DrawnBy(AnimatedWithHits("GM_HPSP_AREA", 64, 64, {{1, 8, true}, {4, 4, false}}, {{"DAMG", {kBlockBox}}}),
              DrawHpSpBlock),
      Image("GM_USE_SKILL_BG_SET", 128, 128, 4, DrawCutInGlow)};
  art.insert(art.end(), rest.begin(), rest.end());
  return BuildAssetBank("gm0.nbn", kStageTable0, std::size(kStageTable0), art);
}

BuiltBank BuildStageNormalBank() {
  return BuildAssetBank("gm1.nbn", kStageTable1, std::size(kStageTable1),
                        {Image("GM_CAPSULE_A_BACK", 128, 128, 1, CapsuleBack(0xFF5878A0u)),
                         CapsuleFront("GM_CAPSULE_A_FRONT"),
                         DrawnBy(Animated("GM_CAPSULE_A_SWITCH", 32, 64, {{1, 8, true}}, HitBoxes::Attack),
                                 DrawKeySwitch),
                         Image("GM_CAPSULE_B_BACK", 128, 128, 1, CapsuleBack(0xFF8058A0u)),
                         CapsuleFront("GM_CAPSULE_B_FRONT"),
                         // One animation per picture: the switch shows the rescued friends its picture
                         // needs.
                         DrawnBy(Animated("GM_CAPSULE_B_SWITCH", 32, 64, OneCellEach(kGalleryPictureCount),
                                          HitBoxes::Attack),
                                 DrawFriendSwitch),
                         // The door's entry box (its pivot is 48 pixels in, on the floor) lies under the
                         // washtub's box (pivot at its centre), so whoever entered is under the washtub.
                         DrawnBy(AnimatedWithHits("GM_EXIT_DOOR", 128, 128,
                                                  {{1, 8, true}, {4, 6, false}, {1, 8, true}},
                                                  {{"ATCK", {{32, 64, 64, 128}}}}),
                                 DrawExitDoor),
                         // Closed, right, wrong (the machine sounds on its 120th tick), washtub out,
                         // retracting.
                         DrawnBy(Animated("GM_EXIT_DOOR_PATRS", 128, 32,
                                          {{1, 8, true}, {4, 10, false}, {4, 40, false}, {2, 8, true}, {4, 8, false}}),
                                 DrawDoorLamp),
                         DrawnBy(AnimatedWithHits("GM_TARAI", 64, 32, {{1, 8, true}}, {{"ATCK", {{8, 8, 56, 32}}}}),
                                 DrawWashtub),
                         Image("GM_DANCE_WINDOW", 512, 256, 1, DrawDanceWindow),
                         Image("GM_DANCE_WINDOW_PARTS", 32, 32, 1, DrawMarkSlot),
                         DrawnBy(Animated("GM_SAVE_POINT", 128, 32, {{1, 8, true}, {2, 8, true}}, HitBoxes::Attack),
                                 DrawSavePoint),
                         Image("GM_DEMONSTRATION", 256, 32, 1, Strip("DEMONSTRATION"))});
}

// The new ability's banner: the skill's name and the key that goes on slide in from the left, the message
// unfolds in the middle.
BuiltBank BuildEventImageBank() {
  return BuildAssetBank("evg.nbn", kEventImageTable, std::size(kEventImageTable),
                        {Image("GM_EV_SKILL_MIRETH_00", 512, 128, 1, Strip("MIRETH")),
                         Image("GM_EV_SKILL_MIRETH_01", 512, 128, 1, Strip("NEW SKILL! C USES, A / S CHOOSE")),
                         Image("GM_EV_SKILL_MIRETH_02", 512, 128, 1, Strip("ENTER: GO ON"))});
}

// Friend id's body animation and body image at entries 2 id and 2 id + 1, its face (icon and shaded
// frame) at kFriendBankFaceBase + id, and the stage select's sheet of all faces (rescued and not, two
// frames per friend) at kFriendFaceIndex. A friend waiting in its capsule is a pick-up like any item: the
// player takes it by the "ATCK" box of its body's cell.
BuiltBank BuildFriendBank() {
  BuiltBank bank{"frd.nbn", size_t(kFriendFaceIndex + 1), {}};
  for (int32_t id = 0; id < kFriendCount; ++id) {
    std::string body;
    MakeFriendImageName(&body, id, true);
    const SpriteArt art =
        DrawnBy(Animated(body, 64, 64, {{2, 10, true}, {2, 8, true}}, HitBoxes::Attack), DrawFriendBody);
    bank.entries.push_back(MakeAnimationEntry(art));
    bank.entries.push_back(MakeImageEntry(art));
  }
  for (int32_t id = 0; id < kFriendCount; ++id) {
    std::string face;
    MakeFriendImageName(&face, id, false);
    bank.entries.push_back(MakeImageEntry(Image(face, 32, 32, 2, DrawFriendFace)));
  }
  if (bank.entries.size() != size_t(kFriendFaceIndex)) Fail("frd.nbn: the faces do not end at the face sheet");
  // Each friend's face as its own face image draws it.
  bank.entries.push_back(MakeImageEntry(
      Image(kFriendFaceEntry.name, 32, 32, 2 * kFriendCount, [](Canvas& c, const std::string&, uint32_t frame) {
        std::string face;
        MakeFriendImageName(&face, int32_t(frame / 2), false);
        DrawFriendFace(c, face, frame % 2);
      })));
  return bank;
}
