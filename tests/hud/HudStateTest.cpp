// The stage HUD on a real device with the sample banks of the stage: built for a normal and a boss stage and
// fed a script of player states, read back from its sprites frame by frame.
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>

#include "A_GmSP_CountNumPatrs.h"
#include "A_GmSP_ExpCountNumParts.h"
#include "A_GmSP_ItemParts.h"
#include "A_GmSP_SpecialIconParts.h"
#include "A_GmS_Coin.h"
#include "A_GmS_Dance.h"
#include "A_GmS_HelpFriend.h"
#include "A_GmS_HpSpBar.h"
#include "A_GmS_HpSpUp.h"
#include "A_GmS_Key.h"
#include "A_GmS_PCInfo.h"
#include "A_GmS_SpecialIcon.h"
#include "A_GmS_Stage.h"
#include "A_GmS_Time.h"
#include "A_GmStateCtrl.h"
#include "AssetTables.h"
#include "Base/NEasing.h"
#include "CommParam.h"
#include "DirectX/Graphics/NdxgTexture.h"
#include "GameCommon.h"
#include "GraphicsBench.h"
#include "HudSprites.h"
#include "KeptPictures.h"
#include "NQV_DirectXPac.h"
#include "ScreenSprite.h"
#include "StageImages.h"
#include "StagePlayState.h"
#include "WidgetBench.h"

namespace {

// The digits a counter shows, units first; -1 for a hidden digit.
std::vector<int32_t> Shown(const std::vector<NTLSPRITEID>& digits) {
  std::vector<int32_t> out;
  for (NTLSPRITEID id : digits) out.push_back(WidgetBench::Visible(id) ? WidgetBench::FrameOf(id) : -1);
  return out;
}

float Depth(int32_t id) {
  float priority = -1;
  WidgetBench::Sprites()->GetPriority(&priority, id);
  return priority;
}

class HudStateTest : public WidgetBench {
 protected:
  void SetUp() override {
    WidgetBench::SetUp();
    ASSERT_TRUE(LoadGameDataBank(kGroup, "gm0.nbn", kStageTable0, int32_t(std::size(kStageTable0)), "gm0"));
    ASSERT_TRUE(LoadGameDataBank(kGroup, "gm1.nbn", kStageTable1, int32_t(std::size(kStageTable1)), "gm1"));
    StageRecord stage;
    stage.lists[kListFriends] = {StageItem{5, 0, 0, 0}, StageItem{7, 0, 0, 0}};
    ASSERT_TRUE(LoadFriendImages(&play, stage, kGroup));
    player.lives = 3;
    player.hp[0] = player.hp[1] = 1000;
    player.sp[0] = 100;
    player.sp[1] = 500;
    player.attack = 500;
    player.defense = 250;
    player.evasion = 125;
  }
  void TearDown() override {
    hud.Release();
    ReleaseFriendImages(&play);
    WidgetBench::TearDown();
  }

  // One frame of the scene's object step.
  void Frame(int32_t remainingFrames = 7259) {
    hud.FrameMove(&player, &param, remainingFrames);
    Step();
  }

  PlayerProgress progress;
  StagePlayState play;
  CommParamType param;
  HudPlayerStatus player;
  A_GmStateCtrl hud;
};

TEST_F(HudStateTest, NormalStageLaysOutEveryPanelInItsOrder) {
  const int32_t before = LiveSprites();
  ASSERT_TRUE(hud.Create(13, kGroup, 1100.0f, &progress, &play, false));
  Frame();
  // The band, black across the top 64 pixels, behind everything.
  EXPECT_EQ(Depth(hud.mc_backdrop), 1100.0f);
  EXPECT_EQ(X(hud.mc_backdrop), -32.0f);
  EXPECT_EQ(ScaleX(hud.mc_backdrop), 22.0f);
  // Each panel a step in front of the one before.
  const struct {
    int32_t id;
    float depth, x, y;
  } elements[] = {
      {hud.mc_hpSpBar->mc_hpGauge, 1099, 84, 19},
      {hud.mc_hpSpBar->mc_spGauge, 1098, 84, 46},
      {hud.mc_hpSpBar->mc_plate, 1097, 5, 1},
      {hud.mc_hpSpBar->mc_face, 1096, 4, 16},
      {hud.mc_hpSpBar->mc_livesCounter->mc_digitSprites[0], 1093, 68, 24},
      {hud.mc_specialIcon->mc_icons[0].mc_sprite, 1092, 13, 57},
      {hud.mc_specialIcon->mc_icons[3].mc_sprite, 1092, 67, 57},
      {hud.mc_specialIcon->mc_cursor, 1091, 13, 51},
      {hud.mc_pcInfo->mc_expGauge, 1089, 306, 4},
      {hud.mc_pcInfo->mc_plate, 1088, 240, 0},
      {hud.mc_pcInfo->mc_evasionGauge, 1087, 286, 53},
      {hud.mc_pcInfo->mc_levelCounter->mc_digitSprites[0], 1086, 291 - 4, 1},  // centred: one of two places
      {hud.mc_pcInfo->mc_expCounter->mc_cells[0], 1086, 361, 6},
      {hud.mc_key->mc_icon->mc_sprite, 1085, 570, 41},
      {hud.mc_key->mc_counter->mc_digitSprites[0], 1084, 578, 41},
      {hud.mc_time->mc_label, 1083, 565, 1},
      {hud.mc_time->mc_counter->mc_digitSprites[0], 1082, 624, 2},
      {hud.mc_coin->mc_icon->mc_sprite, 1081, 604, 44},
      {hud.mc_coin->mc_counter->mc_digitSprites[0], 1080, 627, 41},
      {hud.mc_stage->mc_label, 1079, 115, 1},
      {hud.mc_stage->mc_hyphen, 1079, 201, 6},
      {hud.mc_stage->mc_counters[0].mc_digitSprites[0], 1078, 182, 1},
      {hud.mc_stage->mc_counters[1].mc_digitSprites[0], 1078, 210, 1},
      {hud.mc_dance->mc_placeholders[0], 1078, 418, 13},
      {hud.mc_dance->mc_placeholders[4], 1078, 379, 32},
      {hud.mc_dance->mc_icons[3].mc_sprite, 1077, 393, 50},
      {hud.mc_hpSpUp->mc_placeholders[1], 1078, 538, 48},
      {hud.mc_hpSpUp->mc_icons[0].mc_sprite, 1077, 538, 18},
      {hud.mc_helpFriend->mc_placeholders[0], 1078, 465, 34},
      {hud.mc_helpFriend->mc_icons[1].mc_sprite, 1077, 499, 34},
  };
  for (const auto& e : elements) {
    SCOPED_TRACE(testing::Message() << e.depth << " " << e.x << "," << e.y);
    EXPECT_EQ(Depth(e.id), e.depth);
    EXPECT_EQ(X(e.id), e.x);
    EXPECT_EQ(Y(e.id), e.y);
  }
  // World 2, stage 5; the first values drawn; the collection icons wait behind translucent placeholders.
  EXPECT_EQ(FrameOf(hud.mc_stage->mc_counters[0].mc_digitSprites[0]), 2);
  EXPECT_EQ(FrameOf(hud.mc_stage->mc_counters[1].mc_digitSprites[0]), 5);
  EXPECT_EQ(Shown(hud.mc_time->mc_counter->mc_digitSprites), (std::vector<int32_t>{0, 2, 1}));
  EXPECT_EQ(Shown(hud.mc_coin->mc_counter->mc_digitSprites), (std::vector<int32_t>{0, -1}));
  EXPECT_EQ(Shown(hud.mc_key->mc_counter->mc_digitSprites), (std::vector<int32_t>{0}));
  EXPECT_EQ(Shown(hud.mc_hpSpBar->mc_livesCounter->mc_digitSprites), (std::vector<int32_t>{3, -1}));
  EXPECT_EQ(hud.mc_helpFriend->mc_slotCount, 2);
  for (int k = 0; k < 6; ++k) {
    EXPECT_FALSE(Visible(hud.mc_dance->mc_icons[k].mc_sprite));
    EXPECT_NEAR(Alpha(hud.mc_dance->mc_placeholders[k]), 64 / 255.0f, 1e-6f);
  }
  EXPECT_NEAR(Alpha(hud.mc_helpFriend->mc_placeholders[1]), 128 / 255.0f, 1e-6f);
  // The bars: HP green and full, SP yellow at a fifth, the stats by their own scales.
  float color[4];
  Sprites()->GetColor(color, hud.mc_hpSpBar->mc_hpGauge);
  EXPECT_NEAR(color[0], 32 / 255.0f, 1e-6f);
  EXPECT_NEAR(color[1], 204 / 255.0f, 1e-6f);
  Sprites()->GetColor(color, hud.mc_hpSpBar->mc_spGauge);
  EXPECT_NEAR(color[2], 32 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(ScaleX(hud.mc_hpSpBar->mc_hpGauge), 174 / 32.0f);
  EXPECT_FLOAT_EQ(ScaleY(hud.mc_hpSpBar->mc_hpGauge), 0.5f);
  EXPECT_FLOAT_EQ(ScaleX(hud.mc_hpSpBar->mc_spGauge), 0.2f * 174 / 32.0f);
  EXPECT_FLOAT_EQ(ScaleY(hud.mc_hpSpBar->mc_spGauge), 0.3125f);
  EXPECT_FLOAT_EQ(ScaleX(hud.mc_pcInfo->mc_attackGauge), 0.5f * 77 / 32.0f);
  EXPECT_FLOAT_EQ(ScaleX(hud.mc_pcInfo->mc_defenseGauge), 0.5f * 77 / 32.0f);
  EXPECT_FLOAT_EQ(ScaleX(hud.mc_pcInfo->mc_evasionGauge), 0.25f * 77 / 32.0f);
  EXPECT_FLOAT_EQ(ScaleX(hud.mc_pcInfo->mc_expGauge), 0.0f);

  hud.Release();
  EXPECT_EQ(LiveSprites(), before);
}

TEST_F(HudStateTest, ScriptOfPlayerStatesShowsOnThePanels) {
  ASSERT_TRUE(hud.Create(0, kGroup, 1100.0f, &progress, &play, false));
  Frame();
  A_GmS_HpSpBar& bar = *hud.mc_hpSpBar;

  // HP falling: the bar shortens and the centred number follows.
  player.hp[0] = 250;
  Frame();
  EXPECT_FLOAT_EQ(ScaleX(bar.mc_hpGauge), 0.25f * 174 / 32.0f);
  EXPECT_EQ(Shown(bar.mc_hpCounter->mc_digitSprites), (std::vector<int32_t>{0, 5, 2, -1}));
  EXPECT_EQ(X(bar.mc_hpCounter->mc_digitSprites[0]), 177 - 4.0f);
  player.hp[0] = -20;  // past zero: an empty bar and 0
  Frame();
  EXPECT_FLOAT_EQ(ScaleX(bar.mc_hpGauge), 0.0f);
  EXPECT_EQ(Shown(bar.mc_hpCounter->mc_digitSprites), (std::vector<int32_t>{0, -1, -1, -1}));
  // A gauge with maximum 0 shows full.
  player.sp[0] = 0;
  player.sp[1] = 0;
  Frame();
  EXPECT_FLOAT_EQ(ScaleX(bar.mc_spGauge), 174 / 32.0f);
  // Each step from the one before: a value with its maximum, then the maximum alone (an HP-up or SP-up that
  // leaves the value as it is), which redraws its gauge too.
  const struct {
    int32_t* pair;  // the player's {current, maximum}
    NTLSPRITEID gauge;
    int32_t current, maximum;
    float full;  // the share of the gauge drawn
  } gaugeSteps[] = {
      {player.hp, bar.mc_hpGauge, 500, 1000, 0.5f},
      {player.hp, bar.mc_hpGauge, 500, 2000, 0.25f},
      {player.sp, bar.mc_spGauge, 100, 400, 0.25f},
      {player.sp, bar.mc_spGauge, 100, 200, 0.5f},
  };
  for (const auto& step : gaugeSteps) {
    step.pair[0] = step.current;
    step.pair[1] = step.maximum;
    Frame();
    EXPECT_FLOAT_EQ(ScaleX(step.gauge), step.full * 174 / 32.0f) << step.current << "/" << step.maximum;
  }

  // Coins counted up, a key, the time counting down across whole seconds.
  for (int32_t coins = 1; coins <= 12; ++coins) {
    player.coins = coins;
    Frame();
  }
  EXPECT_EQ(Shown(hud.mc_coin->mc_counter->mc_digitSprites), (std::vector<int32_t>{2, 1}));
  play.keys = 1;
  Frame();
  EXPECT_EQ(Shown(hud.mc_key->mc_counter->mc_digitSprites), (std::vector<int32_t>{1}));
  for (const auto& [frames, shown] : {std::pair{60, std::vector<int32_t>{1, -1, -1}},
                                      {59, {0, -1, -1}},
                                      {120000, {0, 0, 0}}}) {
    Frame(frames);
    EXPECT_EQ(Shown(hud.mc_time->mc_counter->mc_digitSprites), shown) << frames;
  }

  // A level gained; at the highest level the experience counter goes and the gauge shows full.
  progress.level = 1;
  progress.levelPoints = 42;
  Frame();
  EXPECT_EQ(Shown(hud.mc_pcInfo->mc_levelCounter->mc_digitSprites), (std::vector<int32_t>{2, -1}));
  std::vector<NTLSPRITEID> cells(hud.mc_pcInfo->mc_expCounter->mc_cells, hud.mc_pcInfo->mc_expCounter->mc_cells + 11);
  EXPECT_EQ(Shown(cells), (std::vector<int32_t>{-1, -1, 0, 0, 1, 10, 2, 4, -1, -1, -1}));
  EXPECT_FLOAT_EQ(ScaleX(hud.mc_pcInfo->mc_expGauge), 0.42f * 56 / 32.0f);
  const int32_t withCounter = LiveSprites();
  progress.level = 9;
  progress.levelPoints = 4000000000u;  // a doctored save
  Frame();
  EXPECT_EQ(hud.mc_pcInfo->mc_expCounter, nullptr);
  EXPECT_EQ(LiveSprites(), withCounter - 11);
  EXPECT_FLOAT_EQ(ScaleX(hud.mc_pcInfo->mc_expGauge), 56 / 32.0f);
  EXPECT_EQ(Shown(hud.mc_pcInfo->mc_levelCounter->mc_digitSprites), (std::vector<int32_t>{0, 1}));
  progress.levelPoints = 5;
  Frame();
  EXPECT_EQ(hud.mc_pcInfo->mc_expCounter, nullptr) << "the counter does not come back during the stage";

  // A dance mark found: its icon shows the mark, pops over 15 frames and then hides its slot. A second
  // mark found while the first pops starts its own pop only.
  play.danceMarks[2] = 9;
  Frame();
  A_GmSP_ItemParts& mark = hud.mc_dance->mc_icons[2];
  EXPECT_EQ(FrameOf(mark.mc_sprite), 9);
  EXPECT_TRUE(Visible(mark.mc_sprite));
  EXPECT_EQ(Depth(mark.mc_sprite), 1076.5f);
  play.danceMarks[0] = 10;
  // The pop runs in the 15 frames after the one that found the mark.
  for (int k = 2; k <= 16; ++k) {
    Frame();
    EXPECT_EQ(Visible(hud.mc_dance->mc_placeholders[2]), k < 16) << k;
    if (k == 11) {
      EXPECT_FLOAT_EQ(ScaleX(mark.mc_sprite), 1.5f);
    }
  }
  EXPECT_FLOAT_EQ(ScaleX(mark.mc_sprite), 1.0f);
  EXPECT_EQ(Depth(mark.mc_sprite), 1077.0f);
  EXPECT_TRUE(Visible(hud.mc_dance->mc_placeholders[0])) << "the second mark pops one frame later";
  Frame();
  EXPECT_FALSE(Visible(hud.mc_dance->mc_placeholders[0]));
  EXPECT_TRUE(Visible(hud.mc_dance->mc_placeholders[1]));

  // A friend rescued and the HP-up taken pop the same way.
  play.friends[1].rescued = 1;
  play.hpBlockTaken = 1;
  for (int k = 0; k < 16; ++k) Frame();
  EXPECT_FALSE(Visible(hud.mc_helpFriend->mc_placeholders[1]));
  EXPECT_TRUE(Visible(hud.mc_helpFriend->mc_placeholders[0]));
  EXPECT_FALSE(Visible(hud.mc_hpSpUp->mc_placeholders[0]));
  EXPECT_TRUE(Visible(hud.mc_hpSpUp->mc_placeholders[1]));
  EXPECT_FALSE(Visible(hud.mc_hpSpUp->mc_icons[1].mc_sprite));
}

TEST_F(HudStateTest, SpecialGainedFadesInAndSelectionGlides) {
  ASSERT_TRUE(hud.Create(0, kGroup, 1100.0f, &progress, &play, false));
  A_GmS_SpecialIcon& icons = *hud.mc_specialIcon;
  Frame();
  EXPECT_EQ(Alpha(icons.mc_icons[0].mc_sprite), 0.0f);
  EXPECT_EQ(Alpha(icons.mc_cursor), 0.0f);

  // Gained and selected: the icon fades in and grows to full size in front; the cursor fades in.
  progress.ownedSpecial[0] = 1;
  progress.ownedSpecial[3] = 1;
  param.selectedSpecial = 0;
  player.sp[0] = 300;
  player.hasCompanion = true;  // special 0 cannot be used while the companion is out
  for (int k = 1; k <= 4; ++k) Frame();
  const int32_t head = icons.mc_icons[0].mc_sprite;
  EXPECT_NEAR(Alpha(head), 0.2f, 1e-5f);
  EXPECT_NEAR(Alpha(icons.mc_cursor), 0.2f, 1e-5f);
  EXPECT_EQ(Alpha(icons.mc_icons[1].mc_sprite), 0.0f) << "not owned";
  float color[4];
  Sprites()->GetColor(color, head);
  EXPECT_EQ(color[0], 0.3f);
  player.hasCompanion = false;
  Frame();
  Sprites()->GetColor(color, head);
  EXPECT_EQ(color[0], 1.0f);
  Sprites()->GetColor(color, icons.mc_icons[3].mc_sprite);
  EXPECT_EQ(color[0], 0.3f) << "special 3 costs more SP than there is";
  EXPECT_FLOAT_EQ(ScaleX(head), 1.0f);
  EXPECT_EQ(Depth(head), 1090.0f);

  // From 0 to 3: the cursor jumps at once; icon 3 grows in 4 frames, icon 0 shrinks back and the others
  // step aside from it.
  param.selectedSpecial = 3;
  Frame();
  EXPECT_EQ(X(icons.mc_cursor), 67.0f);
  for (int k = 1; k <= 4; ++k) {
    Frame();
    if (k < 4) {
      EXPECT_FLOAT_EQ(ScaleX(icons.mc_icons[3].mc_sprite), Interpolate(0.6f, 1, k * 0.25f, 1)) << k;
    }
  }
  const struct {
    float x, scale;
  } settled[4] = {{13, 0.6f}, {31 - 2, 0.6f}, {49 - 4, 0.6f}, {67, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(X(icons.mc_icons[i].mc_sprite), settled[i].x) << i;
    EXPECT_FLOAT_EQ(ScaleX(icons.mc_icons[i].mc_sprite), settled[i].scale) << i;
  }
  EXPECT_EQ(Depth(head), 1092.0f);

  // Without a player the panels keep what they show.
  player.hp[0] = 1;
  hud.FrameMove(nullptr, &param, 0);
  EXPECT_EQ(hud.mc_hpSpBar->mc_lastHp, 1000);
}

TEST_F(HudStateTest, RepeatedValuesWriteNoSprite) {
  ASSERT_TRUE(hud.Create(0, kGroup, 1100.0f, &progress, &play, false));
  param.selectedSpecial = 0;
  Frame();
  // Marks on every sprite a value draws; a frame with the same values must leave each of them.
  const std::vector<int32_t> digits = {hud.mc_hpSpBar->mc_hpCounter->mc_digitSprites[0],
                                       hud.mc_hpSpBar->mc_spCounter->mc_digitSprites[0],
                                       hud.mc_hpSpBar->mc_livesCounter->mc_digitSprites[0],
                                       hud.mc_pcInfo->mc_levelCounter->mc_digitSprites[0],
                                       hud.mc_pcInfo->mc_expCounter->mc_cells[6],
                                       hud.mc_pcInfo->mc_expCounter->mc_cells[2],
                                       hud.mc_time->mc_counter->mc_digitSprites[0],
                                       hud.mc_coin->mc_counter->mc_digitSprites[0],
                                       hud.mc_key->mc_counter->mc_digitSprites[0]};
  const std::vector<int32_t> gauges = {hud.mc_hpSpBar->mc_hpGauge, hud.mc_hpSpBar->mc_spGauge,
                                       hud.mc_pcInfo->mc_expGauge, hud.mc_pcInfo->mc_attackGauge,
                                       hud.mc_pcInfo->mc_defenseGauge, hud.mc_pcInfo->mc_evasionGauge};
  for (int32_t id : digits) Sprites()->SetFrame(id, 7);
  for (int32_t id : gauges) Sprites()->SetScale(id, 9.0f, 9.0f);
  Sprites()->SetPosition(hud.mc_specialIcon->mc_cursor, 300, 300);
  for (int k = 0; k < 3; ++k) Frame();
  for (int32_t id : digits) EXPECT_EQ(FrameOf(id), 7) << id;
  for (int32_t id : gauges) EXPECT_EQ(ScaleX(id), 9.0f) << id;
  EXPECT_EQ(X(hud.mc_specialIcon->mc_cursor), 300.0f);
  player.coins = 4;
  Frame();
  EXPECT_EQ(FrameOf(hud.mc_coin->mc_counter->mc_digitSprites[0]), 4);
  EXPECT_EQ(FrameOf(hud.mc_key->mc_counter->mc_digitSprites[0]), 7);
}

TEST_F(HudStateTest, BossStageHasNoRightHandPanels) {
  ASSERT_TRUE(hud.Create(8, kGroup, 1100.0f, &progress, &play, true));
  EXPECT_EQ(hud.mc_key, nullptr);
  EXPECT_EQ(hud.mc_time, nullptr);
  EXPECT_EQ(hud.mc_coin, nullptr);
  EXPECT_EQ(hud.mc_dance, nullptr);
  EXPECT_EQ(hud.mc_hpSpUp, nullptr);
  EXPECT_EQ(hud.mc_helpFriend, nullptr);
  EXPECT_EQ(Depth(hud.mc_stage->mc_label), 1085.0f);
  EXPECT_EQ(Depth(hud.mc_stage->mc_counters[1].mc_digitSprites[0]), 1084.0f);
  EXPECT_EQ(FrameOf(hud.mc_stage->mc_counters[0].mc_digitSprites[0]), 1);
  EXPECT_EQ(FrameOf(hud.mc_stage->mc_counters[1].mc_digitSprites[0]), 9);
  play.keys = 2;
  play.danceMarks[0] = 8;
  player.hp[0] = 500;
  Frame();
  EXPECT_FLOAT_EQ(ScaleX(hud.mc_hpSpBar->mc_hpGauge), 0.5f * 174 / 32.0f);

  // Nothing is drawn right of the player's panel: the band there is plain black.
  GraphicsBench pixels;
  ASSERT_TRUE(Snapshot(kMagenta, pixels));
  for (int x = 380; x < 640; x += 20) {
    for (int y = 0; y < 64; y += 9) EXPECT_TRUE(Near(pixels.Pixel(x, y), kBlack, 2)) << x << "," << y;
  }
}

// The whole HUD of a normal stage on one picture: the band is black across the top 64 pixels where no panel
// stands, the panels draw over it, and nothing is drawn further down than the icons reach.
TEST_F(HudStateTest, WholeHudPicture) {
  ASSERT_TRUE(hud.Create(0, kGroup, 1100.0f, &progress, &play, false));
  progress.ownedSpecial[0] = 1;
  param.selectedSpecial = 0;
  for (int k = 0; k < 30; ++k) Frame();
  GraphicsBench pixels;
  ASSERT_TRUE(Snapshot(kMagenta, pixels));
  for (int x = 0; x < 640; x += 16) {
    EXPECT_TRUE(Near(pixels.Pixel(x, 70), kMagenta, 2)) << x;
    EXPECT_FALSE(Near(pixels.Pixel(x, 63), kMagenta, 2)) << x;
  }
  EXPECT_TRUE(Near(pixels.Pixel(515, 5), kBlack, 2));
  EXPECT_TRUE(Near(pixels.Pixel(460, 5), kBlack, 2));
  // The plates (the HP/SP plate's outline), the coin and a dance slot draw over the band, and the time
  // label its word left of the time's digits.
  for (const auto& [x, y] : {std::pair{130, 1}, {300, 30}, {604, 44}, {418, 13}, {13, 57}})
    EXPECT_FALSE(Near(pixels.Pixel(x, y), kBlack, 8)) << x << "," << y;
  int label = 0;
  for (int y = 1; y < 17; ++y)
    for (int x = 565; x < 600; ++x) label += !Near(pixels.Pixel(x, y), kBlack, 8);
  EXPECT_GT(label, 20) << "the time label";
}

TEST_F(HudStateTest, MissingRequiredImageFailsWholly) {
  const int32_t before = LiveSprites();
  play.friends[1].id = 9;  // no face image loaded for this friend
  EXPECT_FALSE(hud.Create(0, kGroup, 1100.0f, &progress, &play, false));
  EXPECT_EQ(LiveSprites(), before);
  EXPECT_EQ(hud.mc_hpSpBar, nullptr);
  EXPECT_EQ(hud.mc_dance, nullptr);
  hud.FrameMove(&player, &param, 60);  // a failed HUD is inert
  // The boss stage needs no friend images.
  EXPECT_TRUE(hud.Create(0, kGroup, 1100.0f, &progress, &play, true));
  // A stage whose first friend entry is empty shows no friend.
  play.friends[0].id = -1;
  ASSERT_TRUE(hud.Create(0, kGroup, 1100.0f, &progress, &play, false));
  EXPECT_EQ(hud.mc_helpFriend->mc_slotCount, 0);
}

// A cell of the experience counter on the screen: its 16 x 16 source pixels at 0.6 x 0.8 cover 10 x 13 screen
// pixels from the cell's top-left corner; a shape marks the pixels of a character's light strokes.
const int kCellW = 10, kCellH = 13;
using CellShape = std::array<bool, kCellW * kCellH>;

// Each character of the counter's font (frames 0 to 9 the digits, 10 the separator) as the cell should show
// it: a screen pixel is a stroke where the source pixel it shows is light and opaque. The counter's cells
// are sampled by point with pixel centres on the picture's texel centres, so screen pixel (k, j) from the
// cell's top-left corner shows the source pixel under its centre, ((k + 1/2) / 0.6, (j + 1/2) / 0.8).
std::vector<CellShape> CounterFontShapes() {
  std::vector<CellShape> shapes;
  NdxgTexture* set = FindImageSet("COMM_NUM_00");
  if (!set || set->GetFrameCount() < 11) return shapes;
  const double scale[2] = {0.6, 0.8};
  for (int32_t frame = 0; frame < 11; ++frame) {
    IDirect3DTexture9* texture = set->GetTexture(frame);
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT locked;
    if (!texture || FAILED(texture->GetLevelDesc(0, &desc)) || desc.Format != D3DFMT_A8R8G8B8 || desc.Width < 16 ||
        desc.Height < 16 || FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
      return {};
    CellShape shape;
    for (int j = 0; j < kCellH; ++j)
      for (int k = 0; k < kCellW; ++k) {
        const int x = std::min(int((k + 0.5) / scale[0]), 15), y = std::min(int((j + 0.5) / scale[1]), 15);
        uint32_t argb;
        std::memcpy(&argb, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + 4 * x, sizeof argb);
        shape[size_t(j * kCellW + k)] = (argb >> 24) >= 128 && Lightness(argb) >= 128;
      }
    texture->UnlockRect(0);
    shapes.push_back(shape);
  }
  return shapes;
}

// Frame 10 of the font is the separator.
std::string Character(int32_t frame) { return frame == 10 ? "/" : std::to_string(frame); }

// The experience counter reads over its gauge empty and full, at the HUD's own size through the game's own
// drawing: "0/100", "50/100" and "75/100" as a player gains points, and "12345/67890" for every character,
// each over the gauge empty and full. Every drawn cell is nearer to its own character's shape than to any
// other's: on the pixels where the two shapes differ, each pixel counts from -1 to +1 by how far its light
// sides with its own shape (white for a stroke, black else), and the sum is at least three quarters of the
// number of those pixels and at least 2. Strokes are then near white and the dark between them near black, on
// average within an eighth of the range; grey strokes or a fill showing through the dark never reach it. The
// band of the HUD over the empty and the full gauge, for each number, is kept in
// "hud_shots/experience_counter.png" beside the test program.
TEST_F(HudStateTest, ExperienceCounterReadsOverItsGaugeFullAndEmpty) {
  ASSERT_TRUE(hud.Create(0, kGroup, 1100.0f, &progress, &play, false));
  A_GmS_PCInfo& info = *hud.mc_pcInfo;
  const std::vector<CellShape> shapes = CounterFontShapes();
  ASSERT_EQ(shapes.size(), 11u) << "the font's eleven characters, read back from their textures";
  const int kBand = 64;
  std::vector<uint32_t> kept;
  const struct {
    uint32_t points;
    int32_t needed;  // 0: the HUD's own for the level
  } numbers[] = {{0, 0}, {50, 0}, {75, 0}, {12345, 67890}};
  for (const auto& number : numbers) {
    progress.levelPoints = number.points;
    Frame();
    if (number.needed) {
      info.mc_expCounter->SetValue(int32_t(number.points), false);
      info.mc_expCounter->SetValue(number.needed, true);
    }
    for (int full = 0; full < 2; ++full) {
      SetHudBarLength(info.mc_expGauge, full ? 56 / 32.0f : 0.0f);
      GraphicsBench shot;
      ASSERT_TRUE(Snapshot(kBlack, shot));
      for (int y = 0; y < kBand; ++y)
        for (int x = 0; x < 640; ++x) kept.push_back(shot.Pixel(x, y));
      for (NTLSPRITEID cell : info.mc_expCounter->mc_cells) {
        if (!Visible(cell)) continue;
        const int32_t own = FrameOf(cell);
        const int left = int(X(cell)), top = int(Y(cell));
        SCOPED_TRACE(testing::Message() << number.points << " points over the gauge " << (full ? "full" : "empty")
                                        << ": the " << Character(own) << " at x " << left);
        for (int32_t rival = 0; rival < 11; ++rival) {
          if (rival == own) continue;
          double margin = 0;
          int differing = 0;
          for (int j = 0; j < kCellH; ++j)
            for (int k = 0; k < kCellW; ++k) {
              const size_t p = size_t(j * kCellW + k);
              if (shapes[size_t(own)][p] == shapes[size_t(rival)][p]) continue;
              ++differing;
              const double light = Lightness(shot.Pixel(left + k, top + j)) / 255.0;
              margin += shapes[size_t(own)][p] ? 2 * light - 1 : 1 - 2 * light;
            }
          EXPECT_GE(margin, std::max(2.0, 0.75 * differing))
              << "against the " << Character(rival) << ", whose shape differs in " << differing << " pixels";
        }
      }
    }
  }
  const int32_t keptRows = int32_t(kept.size() / 640);
  EXPECT_TRUE(WritePng(ArtefactFolder("hud_shots") / "experience_counter.png", 640, keptRows, kept));
}

}  // namespace
