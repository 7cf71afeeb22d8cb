/*
 * Holds the constant tables that tie asset names to their places in the bank files, along with
 * HUD, colour and position constants and small lookups over them. In the bank tables the row order
 * is data: a loader that counts from 0 takes row i from entry i, so a row added, dropped or moved
 * shifts the names after it. The boss images share one table, which a second table of row counts
 * divides. Lookups that take an index and return a name or a table answer a bad index with null or
 * an empty table, and what they point to belongs to this module.
 */
#include "AssetTables.h"

// Expands to two rows, so one line of a table uses two bank entries and counts twice toward the
// array size.
#define ANIM_AND_IMAGE(n) {ASSET_ANIMATION, n}, {ASSET_IMAGE, n}

// The 39 lines make 54 rows, because 15 of them are pairs. The twelve leading pairs fill entries 0
// to 23, which puts COMM_EFF_1UP at entry 24. Too many rows fail to compile, but too few leave
// zeroed rows at the end, which read as images with a null name.
const AssetNameEntry kCommBankTable[54] = {
    ANIM_AND_IMAGE("COMM_MC_PC_VS"),
    ANIM_AND_IMAGE("COMM_MC_PC_ATK"),
    ANIM_AND_IMAGE("COMM_MC_PC_OPT_KIRRA"),
    ANIM_AND_IMAGE("COMM_MC_PC_OPT_KIRRA_SHOOT"),
    ANIM_AND_IMAGE("COMM_MC_PLAYER_VESKO"),
    ANIM_AND_IMAGE("COMM_MC_ENEMY_FROG_GREEN"),
    ANIM_AND_IMAGE("COMM_MC_ENEMY_FROG_RED"),
    ANIM_AND_IMAGE("COMM_MC_ENEMY_FROG_SILVER"),
    ANIM_AND_IMAGE("COMM_MC_ENEMY_IRON_BALL_A"),
    ANIM_AND_IMAGE("COMM_MC_ENEMY_STALK_A"),
    ANIM_AND_IMAGE("COMM_MC_ENEMY_WORM_A"),
    ANIM_AND_IMAGE("COMM_MC_EN_SMOKE"),
    {ASSET_IMAGE, "COMM_EFF_1UP"},
    {ASSET_IMAGE, "COMM_EFF_LV_UP"},
    {ASSET_IMAGE, "COMM_EFF_HP_UP"},
    {ASSET_IMAGE, "COMM_EFF_SP_UP"},
    {ASSET_IMAGE, "COMM_EFF_THANKS"},
    {ASSET_IMAGE, "COMM_EFF_NUM"},
    {ASSET_IMAGE, "COMM_EFF_MISS"},
    ANIM_AND_IMAGE("COMM_EFF_DAMAGE"),
    {ASSET_IMAGE, "COMM_EFF_CIRCLE_01"},
    {ASSET_IMAGE, "COMM_EFF_FLASH_01"},
    {ASSET_IMAGE, "COMM_EFF_SLASH_01"},
    {ASSET_IMAGE, "COMM_EFF_SHOOT_01"},
    ANIM_AND_IMAGE("COMM_EFF_BOMB_01"),
    {ASSET_IMAGE, "COMM_EFF_BOMB_SMOKE_01"},
    ANIM_AND_IMAGE("COMM_EFF_PENALTY"),
    {ASSET_IMAGE, "COMM_EFF_USE_SKILL_SET"},
    {ASSET_IMAGE, "COMM_PCST_FACE_VESKO"},
    {ASSET_IMAGE, "COMM_PCST_FACE_DAXEL"},
    {ASSET_IMAGE, "COMM_PCST_01"},
    {ASSET_IMAGE, "COMM_PCST_02"},
    {ASSET_IMAGE, "COMM_NUM_00"},
    {ASSET_IMAGE, "COMM_NUM_01"},
    {ASSET_IMAGE, "COMM_SPCL_ICON_CURSOR"},
    {ASSET_IMAGE, "COMM_SPCL_ICON_GANTRO"},
    {ASSET_IMAGE, "COMM_SPCL_ICON_SULVANE"},
    {ASSET_IMAGE, "COMM_SPCL_ICON_DAXEL"},
    {ASSET_IMAGE, "COMM_SPCL_ICON_MIRETH"},
};

// Resource index in the library: 0 "WHITE", 1-6 "FA000" to "FA005".
const AssetNameEntry kCommDataTable[7] = {
    {0, "COMM_WHITE"},   {1, "COMM_FADE_00"}, {2, "COMM_FADE_01"}, {3, "COMM_FADE_02"},
    {4, "COMM_FADE_03"}, {5, "COMM_FADE_04"}, {6, "COMM_FADE_05"},
};

#define SE(n) {ASSET_SOUND, n}
// LoadBankEntries passes these to the sound player by name alone, without a group. The position
// only finds the bank entry, such as 5 for SE_JUMP.
const AssetNameEntry kSoundEffectTable[65] = {
    SE("SE_NULL"), SE("SE_ENTER"), SE("SE_CANCEL"), SE("SE_SELECT"), SE("SE_FOOT"), SE("SE_JUMP"),
    SE("SE_SWORD"), SE("SE_SWORDHIT1"), SE("SE_TRAIHIT1"), SE("SE_SWORDHIT3"), SE("SE_ATKHIT1"),
    SE("SE_ATKHIT2"), SE("SE_PAUSE"), SE("SE_GETITEM_DEF"), SE("SE_1UP"), SE("SE_OPENCAPSULE"),
    SE("SE_HP_RECOVERY"), SE("SE_GETCOIN"), SE("SE_ENEMYDIE"), SE("SE_ENTER_DANCE_MARK"), SE("SE_MARU"),
    SE("SE_BATSU"), SE("SE_OPENDOOR"), SE("SE_SET_DANCE_MARK"), SE("SE_TRAIHIT2"), SE("SE_GETKEY"),
    SE("SE_OPDI_SSSI"), SE("SE_MOVE_TARAI_MACHINE"), SE("SE_TIME_LIMIT_ALARM"), SE("SE_NEEDLEHIT"),
    SE("SE_SONG"), SE("SE_OPENPICCAPSULE"), SE("SE_HPSPMAXUP"), SE("SE_SAVE_POS"), SE("SE_SELECT_SPECIAL"),
    SE("SE_LANCEHIT"), SE("SE_CANNOT_SELECT"), SE("SE_BOMB"), SE("SE_FLICK_SWORD"), SE("SE_FLAME"),
    SE("SE_BEAM"), SE("SE_BEGIN_INVINCIBLE"), SE("SE_END_INVINCIBLE"), SE("SE_HIT_HPSP_AREA"),
    SE("SE_APPEAR_HPSP_UP"), SE("SE_HELP_FRIEND"), SE("SE_LV_UP"), SE("SE_SP_RECOVERY"),
    SE("SE_STRETCH_LINE"), SE("SE_APPEAR_WORLD"), SE("SE_FLY"), SE("SE_SHOOT_4"), SE("SE_SU1_FLAME"),
    SE("SE_SU3_SSHR"), SE("SE_SS_APPEAR_NEW_STAGE"), SE("SE_ATK_1"), SE("SE_ATK_2"), SE("SE_ATK_3"),
    SE("SE_SHOOT_1"), SE("SE_SHOOT_2"), SE("SE_SHOOT_3"), SE("SE_SU2"), SE("SE_KIRRA_IN"),
    SE("SE_KIRRA_OUT"), SE("SE_ACTION_1"),
};
#undef SE

// Row order is bank order here too: LoadMusicBank gives row i the byte range of entry i. Only
// BGM_MAIN_1 has a loop start other than 0, and since 9450 counts samples of that recording, a new
// recording at entry 3 needs its own value.
const MusicNameEntry kMusicTable[14] = {
    {"BGM_NULL", 0, 0},         {"BGM_MANUAL", 0, 0},       {"BGM_TITLE", 0, 0},
    {"BGM_MAIN_1", 0, 9450},    {"BGM_BOSS_1", 0, 0},       {"BGM_STAGE_SELECT", 0, 0},
    {"BGM_STAFF_ROLL", 0, 0},   {"BGM_ENV_WIND_2", 0, 0},   {"JIN_NULL", 1, 0},
    {"JIN_GAMESTART", 1, 0},    {"JIN_STAGECLEAR", 1, 0},   {"JIN_GAMEOVER", 1, 0},
    {"JIN_PLAYERDIE", 1, 0},    {"JIN_DANCE", 1, 0},
};

// Stays defined until after the boss table, so a table that uses it has to stand above that point.
#define IMG(n) {ASSET_IMAGE, n}
const AssetNameEntry kTitleTable[6] = {IMG("TI_BACK"),           IMG("TI_MENU1"),
                                       IMG("TI_MENU2"),          IMG("TI_OPTION_MENU"),
                                       IMG("TI_WARNING_WINDOW"), IMG("TI_CURSOR")};
const AssetNameEntry kTutorialTable[8] = {IMG("TU_PAGE00"), IMG("TU_PAGE01"), IMG("TU_PAGE02"), IMG("TU_PAGE03"),
                                          IMG("TU_PAGE04"), IMG("TU_PAGE05"), IMG("TU_PAGE06"), IMG("TU_PAGE07")};
const AssetNameEntry kGameStartTable[1] = {IMG("GS_BACK")};
const AssetNameEntry kGameOverTable[1] = {IMG("GO_BACK")};
const AssetNameEntry kStageSelectTable[24] = {
    IMG("SS_TITLE"),           IMG("SS_BACK0"),
    IMG("SS_BACK1"),           IMG("SS_MENU_FRAME"),
    IMG("SS_MENU_ITEM_0"),     IMG("SS_MENU_ITEM_1"),
    IMG("SS_MENU_TITLE"),      IMG("SS_MARK"),
    IMG("SS_RANK_ICON"),       IMG("SS_WORLD_POINT"),
    IMG("SS_WORLD_INFO"),      IMG("SS_CLEAR"),
    IMG("SS_ST_HEART"),        IMG("SS_ST_COIN"),
    IMG("SS_CURSOR"),          IMG("SS_PAUSE_WINDOW"),
    IMG("SS_PAUSE_HELP_FRIENDS_WIN"), IMG("SS_PAUSE_SP_MIRETH_WIN"),
    IMG("SS_PAUSE_ABILITY_HOVERING"), IMG("SS_PAUSE_ABILITY_DASH"),
    IMG("SS_PAUSE_ABILITY_SEJUMP"),   IMG("SS_ITEM_ICON_HPUP_SET"),
    IMG("SS_ITEM_ICON_SPUP_SET"),     IMG("SS_NUM_ITEM"),
};
// A single entry and not an array, since its row number says nothing about its place in the bank:
// the loader needs kFriendFaceIndex along with it, as AddBankEntry takes them.
const AssetNameEntry kFriendFaceEntry = IMG("SS_FRD_FACE");
const AssetNameEntry kEndingTable[2] = {IMG("E_BACK0"), IMG("E_STAFF")};
const AssetNameEntry kGalleryTable[5] = {IMG("GAL_BACK"), IMG("GAL_CURSOR"), IMG("GAL_NEW"), IMG("GAL_ITEM_SET"),
                                         IMG("GAL_THUMBNAIL_SET")};
// One name serves all the viewer's pictures; the picture number, 0 to 11, is the bank entry to
// load under it.
const AssetNameEntry kGalleryViewerEntry = IMG("GAL_VIEWER_IMAGE");
const AssetNameEntry kTalkEventTable[1] = {IMG("TEV_BACK")};
// The first pair, GM_ITEM_ICON_SET, takes entries 15 and 16, so from there on a row's entry is
// ahead of its line in the list.
const AssetNameEntry kStageTable0[28] = {
    IMG("GM_ST_COIN"),
    IMG("GM_PAUSE_WINDOW_00"),
    IMG("GM_PAUSE_WINDOW_01"),
    IMG("GM_PAUSE_HELP_FRIENDS_WIN"),
    IMG("GM_PAUSE_SP_MIRETH_WIN"),
    IMG("GM_PAUSE_ABILITY_HOVERING"),
    IMG("GM_PAUSE_ABILITY_DASH"),
    IMG("GM_PAUSE_ABILITY_SEJUMP"),
    IMG("GM_PAUSE_CURSOR"),
    IMG("GM_NUM_TIME"),
    IMG("GM_NUM_ITEM"),
    IMG("GM_NUM_STAGE"),
    IMG("GM_FONT_STAGE"),
    IMG("GM_FONT_HYPHEN"),
    IMG("GM_FONT_TIME"),
    ANIM_AND_IMAGE("GM_ITEM_ICON_SET"),
    IMG("GM_ITEM_ICON_HPUP_SHADOW"),
    IMG("GM_ITEM_ICON_SPUP_SHADOW"),
    IMG("GM_WORD_EFF_GANTRO_1"),
    IMG("GM_WORD_EFF_GANTRO_2"),
    IMG("GM_WORD_EFF_READY"),
    IMG("GM_WORD_EFF_SAYITNOTSO"),
    IMG("GM_WORD_EFF_TIMEUP"),
    IMG("GM_ACTIVEBAR"),
    ANIM_AND_IMAGE("GM_HPSP_AREA"),
    IMG("GM_USE_SKILL_BG_SET"),
};
// The A and B capsules take five entries each, 0 to 4 and 5 to 9: the back image first, then two
// pairs.
const AssetNameEntry kStageTable1[21] = {
    IMG("GM_CAPSULE_A_BACK"),
    ANIM_AND_IMAGE("GM_CAPSULE_A_FRONT"),
    ANIM_AND_IMAGE("GM_CAPSULE_A_SWITCH"),
    IMG("GM_CAPSULE_B_BACK"),
    ANIM_AND_IMAGE("GM_CAPSULE_B_FRONT"),
    ANIM_AND_IMAGE("GM_CAPSULE_B_SWITCH"),
    ANIM_AND_IMAGE("GM_EXIT_DOOR"),
    ANIM_AND_IMAGE("GM_EXIT_DOOR_PATRS"),
    ANIM_AND_IMAGE("GM_TARAI"),
    IMG("GM_DANCE_WINDOW"),
    IMG("GM_DANCE_WINDOW_PARTS"),
    ANIM_AND_IMAGE("GM_SAVE_POINT"),
    IMG("GM_DEMONSTRATION"),
};
const AssetNameEntry kEventImageTable[3] = {IMG("GM_EV_SKILL_MIRETH_00"), IMG("GM_EV_SKILL_MIRETH_01"),
                                            IMG("GM_EV_SKILL_MIRETH_02")};
// A row that only holds a place: the bank loader passes over it unread, yet it still counts in
// kBossImageCounts and keeps the rows behind it at their entries.
#define SKIP {ASSET_SKIP, ""}
// The bosses' blocks start at rows 0, 3, 12, 20 and 25. Each block must stay in one piece and in
// the order of the counts below, because nothing in a row says which boss it belongs to.
const AssetNameEntry kBossImageTable[kBossImageRows] = {
    // Tovel
    ANIM_AND_IMAGE("GM_BOSS_TOVEL"), IMG("GM_BOSS_TALK_TOVEL_1"),
    // Pemsa, its beam and its two helpers
    ANIM_AND_IMAGE("GM_BOSS_PEMSAWING"), ANIM_AND_IMAGE("GM_BOSS_PEMSAWING_BEAM"),
    ANIM_AND_IMAGE("GM_BOSS_PEMSAWING_Z1"), ANIM_AND_IMAGE("GM_BOSS_PEMSAWING_Z2"), IMG("GM_BOSS_TALK_PEMSAWING_1"),
    // Lurra, and five entries that nothing reads
    ANIM_AND_IMAGE("GM_BOSS_LURRA_00"), IMG("GM_BOSS_TALK_LURRA_1"), SKIP, SKIP, SKIP, SKIP, SKIP,
    // Zelko and its flying bomb
    ANIM_AND_IMAGE("GM_BOSS_ZELKO"), ANIM_AND_IMAGE("GM_BOSS_ZELKO_FLY"), IMG("GM_BOSS_TALK_ZELKO_1"),
    // Ardun
    ANIM_AND_IMAGE("GM_BOSS_ARDUN"), IMG("GM_BOSS_TALK_ARDUN_1"),
};
// A count includes both rows of a pair and the skipped rows: boss 2 has 2 + 1 + 5 = 8. The sum
// must stay equal to kBossImageRows, here 3 + 9 + 8 + 5 + 3 = 28.
const int32_t kBossImageCounts[kBossCount] = {3, 9, 8, 5, 3};
#undef SKIP
#undef IMG
#undef ANIM_AND_IMAGE

const char* const kStageTextureNames[kStageTextureCount] = {"STG_MC_BLOCK_BACK", "STG_MC_BLOCK_FRONT", "STG_MC_BG"};
// With image number 2 the back chips are entry 2, the front chips entry 7 and the background entry
// 12. The steps of five leave room for image numbers 0 to 4; a back number of 5 would land on the
// first front entry.
const int32_t kStageTextureBaseEntries[kStageTextureCount] = {0, 5, 10};

AssetTable GetEventImageTable(int32_t slot) {
  if (slot != 0) return AssetTable{nullptr, 0};
  // The 3 repeats the size of kEventImageTable and has to change with it.
  return AssetTable{kEventImageTable, 3};
}

// For boss 2 this gives rows 12 to 19. They belong to the bank entries of the same numbers, so
// they need LoadBankEntries with indices from 12 on; LoadBank would pair them with entries 0 to 7.
AssetTable GetBossImageTable(int32_t boss) {
  if (boss < 0 || boss >= kBossCount) return AssetTable{nullptr, 0};
  const int32_t first = GetBossImageFirstEntry(boss);
  return AssetTable{kBossImageTable + first, kBossImageCounts[boss]};
}

// Adds up the counts of the bosses before this one: boss 3 starts at 3 + 9 + 8 = 20. A negative
// index gives 0 and one past the last boss gives 28, the end of the table.
int32_t GetBossImageFirstEntry(int32_t boss) {
  int32_t first = 0;
  for (int32_t k = 0; k < boss && k < kBossCount; ++k) first += kBossImageCounts[k];
  return first;
}

const char* GetFadePatternName(int32_t pattern) {
  if (pattern < 0 || pattern >= kFadePatternCount) return nullptr;
  // Row 0 is COMM_WHITE, so the patterns start one row later: pattern 5 is row 6, COMM_FADE_05.
  return kCommDataTable[1 + pattern].name;
}

// Alpha is the top byte, then red, green and blue: 0xFFDDDD00 is opaque yellow with red and green
// at 221. The names have to match the image rows of kCommBankTable.
const EffectWordColor kEffectWordColors[4] = {
    {0xFFDD00DDu, "COMM_EFF_1UP"},
    {0xFFDDDDDDu, "COMM_EFF_LV_UP"},
    {0xFF00DD00u, "COMM_EFF_HP_UP"},
    {0xFFDDDD00u, "COMM_EFF_SP_UP"},
};

// A null name becomes an empty string, because std::string must not be built from a null pointer.
// The size, advance and digit fields are bytes and hold at most 255.
NumFontDesc::NumFontDesc(const char* n, float px, float py, float sx, float sy, uint8_t gw, uint8_t gh, uint8_t adv,
                         uint8_t digits, uint32_t argb)
    : name(n ? n : ""), x(px), y(py), scaleX(sx), scaleY(sy), glyphWidth(gw), glyphHeight(gh), advance(adv),
      digitCount(digits) {
  // The colour is kept twice, as bytes and as floats, so code that changes one form has to change
  // the other. For 0xC0FFFFFF the alpha byte is 192 and a is about 0.753.
  colorBytes[0] = static_cast<uint8_t>(argb >> 24);
  colorBytes[1] = static_cast<uint8_t>(argb >> 16);
  colorBytes[2] = static_cast<uint8_t>(argb >> 8);
  colorBytes[3] = static_cast<uint8_t>(argb);
  a = colorBytes[0] / 255.0f;
  r = colorBytes[1] / 255.0f;
  g = colorBytes[2] / 255.0f;
  b = colorBytes[3] / 255.0f;
}

// These rows are built by a constructor when the module loads, so initialisers of globals in other
// source files must not read them. The GM_ image sets come from kStageTable0, the SS_ ones from
// kStageSelectTable and the COMM_ ones from kCommBankTable. In row 2 two digits stand at x 63 and
// 71, so their 16-pixel cells overlap by half.
const NumFontDesc kNumFontTable[11] = {
    {"GM_NUM_STAGE", 177, 0, 1.0f, 1.0f, 16, 16, 12, 1, 0xFFFFFFFFu},
    {"GM_NUM_STAGE", 205, 0, 1.0f, 1.0f, 16, 16, 12, 1, 0xFFFFFFFFu},
    {"COMM_NUM_00", 63, 23, 1.0f, 1.0f, 16, 16, 8, 2, 0xFFFFFFFFu},
    {"GM_NUM_TIME", 624, 2, 1.0f, 1.0f, 16, 16, 10, 3, 0xFFFFFFFFu},
    {"GM_NUM_ITEM", 627, 41, 1.0f, 1.0f, 8, 16, 8, 2, 0xFFFFFFFFu},
    {"SS_NUM_ITEM", 627, 41, 1.0f, 1.0f, 8, 16, 8, 2, 0xFFFFFFFFu},
    {"SS_NUM_ITEM", 627, 7, 1.0f, 1.0f, 8, 16, 8, 2, 0xFFFFFFFFu},
    {"GM_NUM_ITEM", 578, 41, 1.0f, 1.0f, 8, 16, 8, 1, 0xFFFFFFFFu},
    {"COMM_NUM_00", 172, 18, 1.0f, 1.0f, 16, 16, 8, 4, 0xC0FFFFFFu},
    {"COMM_NUM_00", 172, 43, 1.0f, 1.0f, 16, 16, 8, 4, 0xC0FFFFFFu},
    {"COMM_NUM_01", 51, 1, 0.6f, 1.0f, 16, 16, 8, 2, 0xFFFFFFFFu},
};

// The float divisor matters: with integers 204 / 255 would be 0 instead of 0.8.
#define BYTE_COLOR(r, g, b, a) {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}
const float kGameColors[6][4] = {
    BYTE_COLOR(204, 0, 0, 255),  BYTE_COLOR(32, 204, 32, 255), BYTE_COLOR(0, 0, 204, 255),
    BYTE_COLOR(255, 255, 32, 255), BYTE_COLOR(16, 0, 0, 255), BYTE_COLOR(128, 0, 0, 255),
};
#undef BYTE_COLOR

namespace {
const float kCapsuleBase[2] = {-16.0f, 0.0f};
const float kStageSelectOrigin[2] = {3072.0f, 4096.0f};
}  // namespace
// Works out to (-16, -54), (-16, -32) and (32, 0); moving the base point moves all three together.
const float kCapsulePoints[3][2] = {
    {kCapsuleBase[0], kCapsuleBase[1] - 54.0f},
    {kCapsuleBase[0], kCapsuleBase[1] - 32.0f},
    {kCapsuleBase[0] + 48.0f, kCapsuleBase[1]},
};
// Gives (3846, 4368). The sums have to stay within 0 to 65535 to fit the 16-bit type.
const uint16_t kStageSelectMapPoint[2] = {static_cast<uint16_t>(kStageSelectOrigin[0] + 774.0f),
                                          static_cast<uint16_t>(kStageSelectOrigin[1] + 272.0f)};
// Gives -288 - 3456 = -3744, so it moves against the origin's x: a larger origin makes it more
// negative.
const float kStageSelectMapOffset = -288.0f - (kStageSelectOrigin[0] + 384.0f);

const char* GetHitGroupName(int32_t index) {
  static const char* const kNames[2] = {"ATCK", "DAMG"};
  return index >= 0 && index < 2 ? kNames[index] : nullptr;
}

const char* GetSettingsFileName() { return "config.ini"; }
const char* GetKeyConfigFileName() { return "keycfg.dat"; }
