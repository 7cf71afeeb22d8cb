/*
 * Carries a boss through creation, entrance, fight and death, leaving the attacks to the derived
 * class's prvStep and prvAfterStep. The entrance and the death are step machines that move on by
 * one call at a time, with their place kept in mc_introStep and mc_dyingStep. They share
 * mc_counter with the fight, so a step that counts must start from 0. The speech bubble is owned
 * here and optional, and a boss without a player simply does not turn.
 */
#include "A_Obj_Enemy_Boss.h"

#include <new>

#include "A_EffectASQ_Words.h"
#include "A_EffectCtrl.h"
#include "A_Effect_BossDie.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameBalance.h"
#include "GameCommon.h"
#include "GameServices.h"

namespace {
const int32_t kBodyGroup = 17;
const int32_t kAfterimageGhosts = 3, kAfterimageFramesApart = 7;
const int32_t kBombFirstDelay = 37, kBombFrames = 190;

// A kind without a row gets defaults that Create can work with: three sound slots, for 0 to 2, and
// no sound for slot 3.
BossRow RowOf(int32_t kind) {
  const BossRow* row = GetBossRow(kind);
  return row ? *row : BossRow{kind, "", "", 3, "SE_ATK_1", nullptr, 0.0f, 0, 80};
}
}  // namespace

A_Obj_Enemy_BossBase::A_Obj_Enemy_BossBase(int32_t kind)
    : A_Obj_EnemyBase(kind),
      mc_talk(nullptr),
      mc_player(nullptr),
      mc_spawnColumn(0),
      mc_spawnRow(0),
      mc_counter(0),
      mc_savedPos{0.0f, 0.0f},
      mc_dyingStep(0),
      mc_introStep(0),
      mc_row(RowOf(kind)) {}

// A destructor cannot reach a derived override of Release, so a derived boss has to free its own
// things in its own destructor.
A_Obj_Enemy_BossBase::~A_Obj_Enemy_BossBase() { A_Obj_Enemy_BossBase::Release(); }

// May run repeatedly, which is why mc_talk is cleared after the delete. The bubble goes first
// because it was created on mc_sprite, which the base's Release gives up.
void A_Obj_Enemy_BossBase::Release() {
  if (mc_talk != nullptr) {
    mc_talk->ReleaseParts();
    delete mc_talk;
    mc_talk = nullptr;
  }
  A_Obj_EnemyBase::Release();
}

bool A_Obj_Enemy_BossBase::Create(const void* spawn) {
  const BossSpawnParams* p = static_cast<const BossSpawnParams*>(spawn);
  Release();
  // The row's soundSlots must cover slot 2, and slot 3 as well when sound3 is set.
  CreateSeSlots(mc_row.soundSlots);
  mc_player = p->player;
  mc_spawnColumn = p->column;
  mc_spawnRow = p->row;
  // This replaces all flags, so those a boss adds in prvOnCreate survive only because that call
  // comes later.
  mc_flags = OBJF_ACT_BLINKING;
  prvOnCreate();
  const ObjectKindParam* param = GetObjectKindParam(mc_kind);
  const int32_t spriteW = param ? param->spriteW : 0, hitH = param ? param->hitH : 0;
  const NdxgS1Type body = prvCreateBody(kBodyGroup, mc_row.bank, float(spriteW >> 1), float(hitH >> 1), p->index);
  CreateAfterimage(body, kAfterimageGhosts, kAfterimageFramesApart);
  LoadSounds("SE_ATKHIT1", "SE_NULL");
  LoadSe(2, mc_row.sound2);
  if (mc_row.sound3 != nullptr) LoadSe(3, mc_row.sound3);
  // Runs before mc_lifeState is set below, so the boss ends up active whatever state Respawn
  // leaves.
  Respawn();
  CreateHpBar(p->screenGroup, p->index, mc_row.hpBarOffset, true);
  GetWorldSpriteCtrl()->SetVisible(mc_sprite, true);
  mc_lifeState = ENEMY_ACTIVE;
  mc_introStep = 0;
  mc_dyingStep = 0;

  mc_talk = new (std::nothrow) A_EffectASQ_TalkCtrl();
  if (mc_talk == nullptr) {
    // Without room for its bubble the boss gives up its sprite and HP bar; it stays active all the same.
    Release();
    return false;
  }
  // A bubble that fails here is dropped and Create still succeeds; UpdateBossIntro then runs with
  // hasBubble false.
  if (!mc_talk->Create(p->screenGroup, mc_sprite, mc_row.talkImage, kBossTalkOffset, kBossTalkDepth)) {
    delete mc_talk;
    mc_talk = nullptr;
  }
  return true;
}

bool A_Obj_Enemy_BossBase::prvPlayerPos(float out[2]) const {
  if (mc_player == nullptr) return false;
  mc_player->GetPos(out);
  return true;
}

void A_Obj_Enemy_BossBase::prvPlaceAtSpawn() {
  float pos[2];
  TileToWorld(pos, mc_spawnColumn, mc_spawnRow);
  SetPos(pos);
  // A kind without stats starts with 0 HP.
  const ObjectKindStats* stats = GetObjectKindStats(mc_kind);
  mc_hp = stats ? stats->maxHp : 0;
}

void A_Obj_Enemy_BossBase::Act(const A_MapCtrl*, const EnemyStepContext* ctx) {
  // The turn comes last, so it uses the position reached in this frame. Blinking goes on even when
  // the boss may not act.
  if (CanAct(ctx ? ctx->playerPos : nullptr)) {
    prvStep();
    prvAfterStep();
    Face(nullptr);
  }
  UpdateBlink();
}

void A_Obj_Enemy_BossBase::Face(const float*) {
  float player[2];
  if (!prvMayFace() || !prvPlayerPos(player)) return;
  SetFacing(player[0] > mc_x ? 1 : 0);
}

bool A_Obj_Enemy_BossBase::UpdateBossIntro() {
  const bool hasBubble = mc_talk != nullptr;
  bool bubbleEnded = false;
  // GetBossIntroBubble must ask for a restart or play only when hasBubble is true, since mc_talk
  // is used there without a test. The bubble runs before StepBossIntro, which so learns of its end
  // in the same frame.
  switch (GetBossIntroBubble(mc_introStep, hasBubble)) {
    case BOSS_BUBBLE_RESTART:
      mc_talk->Restart();
      break;
    case BOSS_BUBBLE_PLAY:
      bubbleEnded = !mc_talk->Play();
      mc_talk->Update();
      break;
    default:
      break;
  }
  return StepBossIntro(&mc_introStep, &mc_counter, hasBubble, bubbleEnded);
}

// Answers true while the death goes on. After the effects are started come a pause of 31 updates,
// the shaking fade, the wait for the boss-die effect and a pause of 61; step 20 then answers false
// on every call.
bool A_Obj_Enemy_BossBase::UpdateDying(const A_MapCtrl*, const EnemyStepContext* ctx) {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  A_EffectCtrl* effects = ctx ? ctx->effects : nullptr;
  switch (mc_dyingStep) {
    case 0: {
      prvPlayBody(mc_row.dyingAnimation);
      mc_savedPos[0] = mc_x;
      mc_savedPos[1] = mc_y;
      const float at[2] = {mc_x, mc_y}, below[2] = {mc_x, mc_y + 8.0f};
      AddNewEffect<A_Effect_BossDie>(effects, at, 0.0f);
      AddNewEffect<A_Effect_Bomb>(effects, below, 0.0f, kBombFirstDelay, kBombFrames, mc_row.explosionSpread);
      mc_dyingStep = 1;
      mc_counter = 0;
      break;
    }
    case 1:
      if (++mc_counter > 30) {
        mc_counter = 0;
        mc_dyingStep = 2;
      }
      break;
    case 2: {
      // Offsets of -4 to 5 are taken from the saved x, not from the last one, so the shaking
      // cannot drift.
      mc_x = mc_savedPos[0] + float(5 - int32_t(GetRandom()->Next() % 10));
      float scale[2] = {1.0f, 1.0f};
      if (sprites->GetScaleVec(scale, mc_sprite)) sprites->SetScale(mc_sprite, scale[0] - 0.003f, scale[1] + 0.003f);
      // A body without a sprite has nothing to fade.
      float alpha = 0.0f;
      sprites->GetAlpha(&alpha, mc_sprite);
      // From alpha 1 the fade takes about 100 updates, in which the scale changes by about 0.3,
      // narrower and taller.
      alpha -= 0.01f;
      if (alpha < 0.0f) {
        alpha = 0.0f;
        sprites->SetVisible(mc_sprite, false);
        mc_dyingStep = 10;
      }
      sprites->SetAlpha(mc_sprite, alpha);
      break;
    }
    case 10:
      // Without an effect list there is nothing to wait for. The A_Effect_Bomb explosions do not
      // hold up this step.
      if (effects == nullptr || !effects->HasKind(EFFECT_BOSS_DIE)) {
        mc_dyingStep = 11;
        mc_counter = 0;
      }
      break;
    case 11:
      if (++mc_counter > 60) {
        mc_counter = 0;
        mc_dyingStep = 20;
      }
      break;
    case 20:
      return false;
    default:
      break;
  }
  return true;
}
