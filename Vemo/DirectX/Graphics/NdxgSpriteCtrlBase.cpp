/*
 * Keeps sprites in a fixed table of slots, changes them by id, steps their animations and passes
 * the visible ones in priority order to a derived class for drawing. Creating a sprite takes an id
 * from a stack, copies the caller's description into a new record and adds an optional animation
 * player and a data block. An animation step copies the current cell into the record, which Render
 * reads, so a step shows in the next Render. Deleting empties the slot at once and queues its
 * objects for FrameMove. Until Initialize succeeds, no sprite can be made.
 */
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgColor.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"

template <class T>
NdxgSpriteCtrlBase<T>::NdxgSpriteCtrlBase(int32_t capacity, int32_t kind)
    : drawFilter(nullptr),
      mc_graphics(nullptr),
      mc_textureCtrl(nullptr),
      mc_kind(kind),
      mc_capacity(capacity > 0 ? capacity : 0),
      mc_takenCount(0) {}

template <class T>
NdxgSpriteCtrlBase<T>::~NdxgSpriteCtrlBase() {
  NdxgSpriteCtrlBase<T>::Release();
}

template <class T>
bool NdxgSpriteCtrlBase<T>::Initialize(NdxGraphics* graphics, NdxgTextureCtrl* textureCtrl) {
  if (!graphics || !graphics->IsReady()) return false;
  // Release is virtual, so this also drops what the derived class holds. A derived Initialize
  // therefore has to set up its own buffers after calling this method, not before.
  Release();
  mc_textureCtrl = textureCtrl;
  mc_graphics = graphics;
  mc_takenCount = 0;
  try {
    mc_slots.assign(static_cast<size_t>(mc_capacity), NdxgSSlotType{nullptr, nullptr, nullptr});
    mc_freeIds.resize(static_cast<size_t>(mc_capacity));
    for (int32_t i = 0; i < mc_capacity; ++i) mc_freeIds[static_cast<size_t>(i)] = i;
    mc_drawList.assign(static_cast<size_t>(mc_capacity), nullptr);
  } catch (const std::bad_alloc&) {
    Release();
    return false;
  }
  return true;
}

template <class T>
void NdxgSpriteCtrlBase<T>::Release() {
  // DeleteAll only moves the objects into the deferred queue, so it has to run before the loop
  // that frees that queue.
  DeleteAll();
  for (NdxgSSlotType& slot : mc_deferredFree) stprvFreeSlotObjects(slot);
  mc_deferredFree.clear();
  // Swapping with an empty vector gives the memory back, which clear() would not. An empty
  // mc_slots also marks the table as unusable: prvAllocId then hands out -1 and the id checks
  // fail.
  std::vector<NdxgSSlotType>().swap(mc_slots);
  std::vector<int32_t>().swap(mc_freeIds);
  std::vector<NdxgSBaseType*>().swap(mc_drawList);
  mc_takenCount = 0;
  mc_textureCtrl = nullptr;
}

// Frees the objects of one deleted sprite, the oldest in the queue. With ten sprites queued, ten
// calls are needed, which spreads the cost over frames.
template <class T>
bool NdxgSpriteCtrlBase<T>::FrameMove() {
  if (!mc_deferredFree.empty()) {
    stprvFreeSlotObjects(mc_deferredFree.front());
    mc_deferredFree.pop_front();
  }
  return true;
}

// mc_freeIds is a stack whose top is at mc_takenCount: entries from there on are free, those below
// are stale. With capacity 4 the first two calls give 0 and 1; deleting 0 lowers the count to 1
// and stores 0 at index 1, so the next call gives 0 again and the one after it 2. A caller that
// fails later only has to lower mc_takenCount, as the id still stands at that index.
template <class T>
T* NdxgSpriteCtrlBase<T>::prvAllocId(T* out) {
  if (mc_takenCount >= mc_capacity || mc_slots.empty()) {
    *out = T(-1);
  } else {
    *out = T(mc_freeIds[static_cast<size_t>(mc_takenCount++)]);
  }
  return out;
}

// Accepts a partly filled slot, since deleting a null pointer does nothing. The slot is emptied at
// the end because prvAttach passes one from the live table, which must not keep dangling pointers.
template <class T>
void NdxgSpriteCtrlBase<T>::stprvFreeSlotObjects(NdxgSSlotType& slot) {
  delete slot.record;
  if (slot.player) {
    slot.player->Reset();
    delete slot.player;
  }
  delete slot.exData;
  slot = NdxgSSlotType{nullptr, nullptr, nullptr};
}

// Hands ownership to the queue by copying the pointers and clearing the slot, so the slot can be
// reused while the old record still exists. The id stack is left to the caller: DeleteSprite
// pushes the id, DeleteAll rewrites the whole stack. False means the slot was already empty.
template <class T>
bool NdxgSpriteCtrlBase<T>::prvReleaseSlot(NdxgSSlotType& slot) {
  if (!slot.record && !slot.player && !slot.exData) return false;
  // The slot leaves the animation list with its sprite: a sprite made in the same slot later in the frame
  // joins the list afresh and must not be stepped twice.
  if (slot.player) mc_animatedList.remove(&slot);
  mc_deferredFree.push_back(slot);
  slot = NdxgSSlotType{nullptr, nullptr, nullptr};
  return true;
}

// Last step of both CreateSprite versions: the slot takes ownership of the record. outId must hold
// an id that prvAllocId has just given. The player is copied, so the caller's own is not the one
// stepped; without a player the animation methods return false for this sprite.
template <class T>
T* NdxgSpriteCtrlBase<T>::prvAttach(T* outId, NdxgSBaseType* record, const NAniPlayerCtrl* player) {
  NdxgSSlotType& slot = mc_slots[static_cast<size_t>(static_cast<int32_t>(*outId))];
  slot.record = record;
  try {
    if (player) {
      slot.player = new NAniPlayerCtrl(*player);
      mc_animatedList.push_back(&slot);
    }
    slot.exData = new NdxgSExDataType();
  } catch (const std::bad_alloc&) {
    // The list must lose its pointer before the player is deleted and the slot cleared. If
    // push_back was what failed, remove finds nothing. Lowering the count puts the id back on the
    // stack.
    if (slot.player) mc_animatedList.remove(&slot);
    stprvFreeSlotObjects(slot);
    --mc_takenCount;
    *outId = T(-1);
  }
  return outId;
}

namespace {
void MeasureTexture(RECT& r, IDirect3DTexture9* texture) {
  D3DSURFACE_DESC desc;
  if (texture && SUCCEEDED(texture->GetLevelDesc(0, &desc)))
    r = RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
}
}  // namespace

// The outcome shows in the id: outId holds -1 when the table is full or the record cannot be
// allocated. imageSet is copied as a pointer, so the image set has to outlive the sprite.
template <class T>
T* NdxgSpriteCtrlBase<T>::CreateSprite(T* outId, const NdxgS1Type& source, const NAniPlayerCtrl* player) {
  if (!outId) return outId;
  if (static_cast<int32_t>(*prvAllocId(outId)) < 0) return outId;
  NdxgS1Type* record = new (std::nothrow) NdxgS1Type();
  if (!record) {
    --mc_takenCount;
    *outId = T(-1);
    return outId;
  }
  record->CopyFrom(source);
  record->imageSet = source.imageSet;
  // An empty rectangle takes the whole texture of the frame; without one it stays empty and draws nothing.
  if (NdxgIsEmptyRect(record->sourceRect) && record->imageSet)
    MeasureTexture(record->sourceRect, record->imageSet->GetTexture(record->frame));
  return prvAttach(outId, record, player);
}

template <class T>
T* NdxgSpriteCtrlBase<T>::CreateSprite(T* outId, const NdxgS2Type& source, const NAniPlayerCtrl* player) {
  if (!outId) return outId;
  if (static_cast<int32_t>(*prvAllocId(outId)) < 0) return outId;
  NdxgS2Type* record = new (std::nothrow) NdxgS2Type(source);
  if (!record) {
    --mc_takenCount;
    *outId = T(-1);
    return outId;
  }
  if (NdxgIsEmptyRect(record->sourceRect)) MeasureTexture(record->sourceRect, record->texture);
  return prvAttach(outId, record, player);
}

// Sets the caller's variable to -1 for an id in range, even if its slot is already empty; an id
// out of range stays as it is. Other copies of the id still name the slot and reach whichever
// sprite takes it next.
template <class T>
void NdxgSpriteCtrlBase<T>::DeleteSprite(T* id) {
  if (!id) return;
  const int32_t value = *id;
  if (value < 0 || value >= mc_capacity || mc_slots.empty()) return;
  // The id is pushed only if the slot held something. Pushing it for an empty slot would put it on
  // the stack twice, and two sprites would later share one slot.
  if (prvReleaseSlot(mc_slots[static_cast<size_t>(value)]) && mc_takenCount > 0)
    mc_freeIds[static_cast<size_t>(--mc_takenCount)] = value;
  *id = T(-1);
}

// Compares the record's group, not the player's. DeleteSprite gets a local id here, so the ids
// that callers hold are not reset to -1.
template <class T>
void NdxgSpriteCtrlBase<T>::DeleteGroup(int32_t group) {
  for (int32_t i = 0; i < mc_capacity; ++i) {
    int32_t g;
    if (GetGroup(&g, i) && g == group) {
      T id(i);
      DeleteSprite(&id);
    }
  }
}

template <class T>
void NdxgSpriteCtrlBase<T>::DeleteAll() {
  if (!mc_slots.empty()) {
    for (int32_t i = 0; i < mc_capacity; ++i) {
      prvReleaseSlot(mc_slots[static_cast<size_t>(i)]);
      mc_freeIds[static_cast<size_t>(i)] = i;
    }
    mc_takenCount = 0;
  }
  mc_animatedList.clear();
}

template <class T>
bool NdxgSpriteCtrlBase<T>::IsValidSprite(int32_t id) const {
  return id >= 0 && id < static_cast<int32_t>(mc_slots.size()) && mc_slots[static_cast<size_t>(id)].record;
}

template <class T>
bool NdxgSpriteCtrlBase<T>::HasAnimation(int32_t id) const {
  return prvPlayer(id) != nullptr;
}

template <class T>
bool NdxgSpriteCtrlBase<T>::HasExData(int32_t id) const {
  return id >= 0 && id < static_cast<int32_t>(mc_slots.size()) && mc_slots[static_cast<size_t>(id)].exData;
}

template <class T>
NdxgSBaseType* NdxgSpriteCtrlBase<T>::prvRecord(int32_t id) const {
  return IsValidSprite(id) ? mc_slots[static_cast<size_t>(id)].record : nullptr;
}

template <class T>
NAniPlayerCtrl* NdxgSpriteCtrlBase<T>::prvPlayer(int32_t id) const {
  if (id < 0 || id >= static_cast<int32_t>(mc_slots.size())) return nullptr;
  return mc_slots[static_cast<size_t>(id)].player;
}

// The property family: a bad id gives false and leaves everything, out-parameters included, untouched.
#define NDXG_SETTER(Name, Params, Body)                  \
  template <class T>                                     \
  bool NdxgSpriteCtrlBase<T>::Name Params {              \
    NdxgSBaseType* r = prvRecord(id);                    \
    if (!r) return false;                                \
    Body;                                                \
    return true;                                         \
  }
// Body sees r and the parameters, so the id parameter has to be named id. Paired assignments are
// wrapped in parentheses because a bare comma would split them into extra macro arguments.
// Out-pointers must not be null.
#define NDXG_GETTER(Name, Params, Body)                  \
  template <class T>                                     \
  bool NdxgSpriteCtrlBase<T>::Name Params const {        \
    const NdxgSBaseType* r = prvRecord(id);              \
    if (!r) return false;                                \
    Body;                                                \
    return true;                                         \
  }

// Among these, SetFrame changes only the image index: the source rectangle stays as it was until
// an animation cell or SetParams replaces it. SetGroup changes the record's group and leaves the
// player's alone.
NDXG_SETTER(SetPosition, (int32_t id, float x, float y), (r->x = x, r->y = y))
NDXG_GETTER(GetPosition, (float* x, float* y, int32_t id), (*x = r->x, *y = r->y))
NDXG_SETTER(SetScale, (int32_t id, float sx, float sy), (r->scaleX = sx, r->scaleY = sy))
NDXG_GETTER(GetScale, (float* sx, float* sy, int32_t id), (*sx = r->scaleX, *sy = r->scaleY))
NDXG_SETTER(SetOrigin, (int32_t id, float ox, float oy), (r->originX = ox, r->originY = oy))
NDXG_GETTER(GetOrigin, (float* ox, float* oy, int32_t id), (*ox = r->originX, *oy = r->originY))
NDXG_SETTER(SetAngle, (int32_t id, float radians), r->angle = radians)
NDXG_GETTER(GetAngle, (float* radians, int32_t id), *radians = r->angle)
NDXG_SETTER(SetColor, (int32_t id, const float rgba[4]), std::memcpy(r->color, rgba, sizeof r->color))
NDXG_GETTER(GetColor, (float rgba[4], int32_t id), std::memcpy(rgba, r->color, sizeof r->color))
NDXG_SETTER(SetAlpha, (int32_t id, float alpha), r->color[3] = alpha)
NDXG_GETTER(GetAlpha, (float* alpha, int32_t id), *alpha = r->color[3])
NDXG_SETTER(SetVisible, (int32_t id, bool visible), r->visible = visible ? 1 : 0)
NDXG_SETTER(SetPriority, (int32_t id, float priority), r->priority = priority)
NDXG_GETTER(GetPriority, (float* priority, int32_t id), *priority = r->priority)
NDXG_SETTER(SetFlipX, (int32_t id, bool flip), r->flipX = flip ? 1 : 0)
NDXG_GETTER(GetFlipX, (bool* flip, int32_t id), *flip = r->flipX != 0)
NDXG_SETTER(SetFlipY, (int32_t id, bool flip), r->flipY = flip ? 1 : 0)
NDXG_GETTER(GetFlipY, (bool* flip, int32_t id), *flip = r->flipY != 0)
NDXG_SETTER(SetFrame, (int32_t id, int32_t frame), r->frame = frame)
NDXG_GETTER(GetFrame, (int32_t* frame, int32_t id), *frame = r->frame)
NDXG_SETTER(SetGroup, (int32_t id, int32_t group), r->group = group)
NDXG_GETTER(GetGroup, (int32_t* group, int32_t id), *group = r->group)
NDXG_GETTER(GetKind, (int32_t* kind, int32_t id), *kind = r->kind)
NDXG_SETTER(SetRenderState, (int32_t id, const NdxgSRenderStateType& state), r->renderState = state)
NDXG_GETTER(GetRenderState, (NdxgSRenderStateType* state, int32_t id), *state = r->renderState)
NDXG_GETTER(GetSourceRect, (RECT* rect, int32_t id), *rect = r->sourceRect)
NDXG_SETTER(SetParams, (const NdxgSBaseType& source, int32_t id), r->CopyFrom(source))
#undef NDXG_SETTER
#undef NDXG_GETTER

template <class T>
bool NdxgSpriteCtrlBase<T>::SetAngleDeg(int32_t id, float degrees) {
  // The factor is pi / 180 in single precision: 90 degrees gives about 1.570796.
  return SetAngle(id, static_cast<float>(static_cast<double>(degrees) * 0.01745329238474369));
}

template <class T>
bool NdxgSpriteCtrlBase<T>::IsVisible(int32_t id) const {
  const NdxgSBaseType* r = prvRecord(id);
  return r && r->visible;
}

template <class T>
bool NdxgSpriteCtrlBase<T>::SetExData(int32_t id, const void* data, uint32_t size) {
  if (!HasExData(id) || (size && !data)) return false;
  return mc_slots[static_cast<size_t>(id)].exData->Assign(data, size);
}

template <class T>
void* NdxgSpriteCtrlBase<T>::GetExData(int32_t id) const {
  if (!HasExData(id)) return nullptr;
  return mc_slots[static_cast<size_t>(id)].exData->data;
}

template <class T>
bool NdxgSpriteCtrlBase<T>::PlayAnimation(int32_t id, int32_t animation, bool restart, bool reverse) {
  NAniPlayerCtrl* p = prvPlayer(id);
  return p && p->Play(animation, restart, reverse);
}

template <class T>
bool NdxgSpriteCtrlBase<T>::StopAnimation(int32_t id) {
  NAniPlayerCtrl* p = prvPlayer(id);
  if (!p) return false;
  p->SetState(NAniPlayerCtrl::kFinished);
  return true;
}

template <class T>
bool NdxgSpriteCtrlBase<T>::IsAnimationFinished(int32_t id) const {
  const NAniPlayerCtrl* p = prvPlayer(id);
  return p && p->GetState() == NAniPlayerCtrl::kFinished;
}

template <class T>
bool NdxgSpriteCtrlBase<T>::GetAnimationIndex(int32_t* animation, int32_t id) const {
  const NAniPlayerCtrl* p = prvPlayer(id);
  if (!p || !animation) return false;
  *animation = p->GetAnimation();
  return true;
}

template <class T>
bool NdxgSpriteCtrlBase<T>::GetAnimPlayer(NAniPlayerCtrl* out, int32_t id) const {
  const NAniPlayerCtrl* p = prvPlayer(id);
  if (!p || !out) return false;
  *out = *p;
  return true;
}

// Needs a sprite that already has a player, as none is created here. The new cell is copied into
// the record at once, so the sprite shows it without waiting for the next step.
template <class T>
bool NdxgSpriteCtrlBase<T>::SetAnimPlayer(int32_t id, const NAniPlayerCtrl& source) {
  NAniPlayerCtrl* p = prvPlayer(id);
  if (!p) return false;
  *p = source;
  NdxgSBaseType* r = prvRecord(id);
  if (r && p->GetCell()) {
    stprvTakeCell(*r, *p->GetCell());
  }
  return true;
}

template <class T>
void NdxgSpriteCtrlBase<T>::stprvTakeCell(NdxgSBaseType& record, const NAniEntryType& cell) {
  record.frame = cell.imageIndex;
  record.sourceRect = RECT{cell.rect.left, cell.rect.top, cell.rect.right, cell.rect.bottom};
}

// False tells UpdateAnimations to drop the slot from its list. When Step returns -1 the record
// keeps the last cell it was given, so the sprite goes on showing it.
template <class T>
bool NdxgSpriteCtrlBase<T>::prvStepSlotAnimation(NdxgSSlotType& slot) {
  if (!slot.player || slot.player->Step() == -1 || !slot.record) return false;
  if (const NAniEntryType* cell = slot.player->GetCell()) stprvTakeCell(*slot.record, *cell);
  return true;
}

// Steps each listed player at most once. With byGroup the group compared is the player's own,
// whereas Render compares the group in the record.
template <class T>
bool NdxgSpriteCtrlBase<T>::UpdateAnimations(bool byGroup, int32_t group) {
  for (auto it = mc_animatedList.begin(); it != mc_animatedList.end();) {
    NdxgSSlotType* slot = *it;
    if (!slot || (byGroup && !slot->player)) {
      it = mc_animatedList.erase(it);
      continue;
    }
    if (byGroup && slot->player->GetGroup() != group) {
      ++it;
      continue;
    }
    it = prvStepSlotAnimation(*slot) ? std::next(it) : mc_animatedList.erase(it);
  }
  return true;
}

// Searches the animation's current cell, so a sprite without a player gives false. A null name
// returns before out is cleared; the later failures leave it cleared if clear is set.
template <class T>
bool NdxgSpriteCtrlBase<T>::GetHitQuads(std::vector<HitQuad>& out, bool clear, const char* groupName, int32_t id) {
  if (!groupName) return false;
  if (clear) out.clear();
  const NAniPlayerCtrl* p = prvPlayer(id);
  if (!p || !p->GetCell() || !IsValidSprite(id)) return false;
  const NAniHitDataType* group = p->GetCell()->FindHitGroup(groupName);
  if (!group) return false;
  return CalcHitQuads(out, clear, id, *group);
}

template <class T>
bool NdxgSpriteCtrlBase<T>::CalcHitQuads(std::vector<HitQuad>& out, bool clear, int32_t id,
                                         const NAniHitDataType& group) {
  if (clear) out.clear();
  const NdxgSBaseType* r = prvRecord(id);
  if (!r) return false;
  NdxgHitPlacement place;
  place.x = r->x;
  place.y = r->y;
  place.originX = r->originX;
  place.originY = r->originY;
  place.scaleX = r->scaleX;
  place.scaleY = r->scaleY;
  place.angle = r->angle;
  place.flipX = r->flipX != 0;
  place.flipY = r->flipY != 0;
  // Kind 1 is what the world controller passes, whose y axis points up. halfHeight below is 24 for
  // a source rectangle 48 high, even if its top and bottom are swapped.
  place.yUp = mc_kind == 1;
  place.halfHeight = std::fabs(static_cast<float>(r->sourceRect.bottom - r->sourceRect.top) * 0.5f);
  for (const NAniRect& h : group.rects) out.push_back(NdxgPlaceHitRect(h.left, h.top, h.right, h.bottom, place));
  return true;
}

// True does not mean that something was drawn: the list may be empty, and the result of Draw is
// not looked at. False means that no texture controller is set.
template <class T>
bool NdxgSpriteCtrlBase<T>::Render(bool byGroup, int32_t group) {
  if (!mc_textureCtrl) return false;
  int32_t n = 0;
  for (int32_t id = 0; id < static_cast<int32_t>(mc_slots.size()) && n < mc_capacity; ++id) {
    NdxgSBaseType* const* record = &mc_slots[static_cast<size_t>(id)].record;
    const NdxgSBaseType* r = *record;
    if (!r || (byGroup && r->group != group) || !r->visible || !(r->color[3] > 0.0f)) continue;
    if (drawFilter && !drawFilter(record)) continue;
    mc_drawList[static_cast<size_t>(n++)] = *record;
  }
  // Priorities 1, 5 and 3 are drawn as 5, 3, 1. std::sort is not stable, so sprites of equal
  // priority come out in no guaranteed order.
  std::sort(mc_drawList.begin(), mc_drawList.begin() + n,
            [](const NdxgSBaseType* a, const NdxgSBaseType* b) { return a->priority > b->priority; });
  Draw(mc_drawList.data(), n);
  return true;
}

template <class T>
IDirect3DTexture9* NdxgSpriteCtrlBase<T>::GetSpriteTexture(const NdxgSBaseType& record) const {
  if (record.kind == 0) {
    NdxgTexture* set = static_cast<const NdxgS1Type&>(record).imageSet;
    return set ? set->GetTexture(record.frame) : nullptr;
  }
  if (record.kind == 1) return static_cast<const NdxgS2Type&>(record).texture;
  return nullptr;
}

template <class T>
void NdxgSpriteCtrlBase<T>::ApplyRenderState(const NdxgSRenderStateType& s, float scaleX, float scaleY,
                                             float angle) {
  NdxGraphics* g = mc_graphics;
  g->SetTextureStageStateCached(0, D3DTSS_ALPHAOP, s.alphaOp);
  g->SetTextureStageStateCached(0, D3DTSS_COLOROP, s.colorOp);
  g->SetRenderStateCached(D3DRS_BLENDOP, s.blendOp);
  g->SetRenderStateCached(D3DRS_SRCBLEND, s.srcBlend);
  g->SetRenderStateCached(D3DRS_DESTBLEND, s.destBlend);
  const uint32_t filter = NdxgFilterIsPoint(s.filter, scaleX, scaleY, angle) ? D3DTEXF_POINT : D3DTEXF_LINEAR;
  g->SetSamplerStateCached(0, D3DSAMP_MINFILTER, filter);
  g->SetSamplerStateCached(0, D3DSAMP_MAGFILTER, filter);
  g->SetSamplerStateCached(0, D3DSAMP_ADDRESSU, s.addressU);
  g->SetSamplerStateCached(0, D3DSAMP_ADDRESSV, s.addressV);
}

// The method bodies are in this file, so other files can link only to the id types instantiated
// here. A further id type needs its own line.
template class NdxgSpriteCtrlBase<NLSPRITEID>;
template class NdxgSpriteCtrlBase<NTLSPRITEID>;
