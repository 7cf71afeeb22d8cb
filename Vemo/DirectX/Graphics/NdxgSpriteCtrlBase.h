/*
 * Declares a table that owns sprites and the id types that address them, leaving the actual
 * drawing to derived classes. Callers run Initialize first, create sprites, change them through
 * their ids, and call Render between BeginDraw and EndDraw; Render filters and sorts the records
 * and passes them to the derived Draw. UpdateAnimations and FrameMove are separate calls, so
 * animation and the freeing of deleted sprites advance only when the caller asks.
 */
#pragma once
#include <windows.h>
#include <d3d9.h>

#include <cstdint>
#include <list>
#include <vector>

#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgHitQuad.h"
#include "DirectX/Graphics/NdxgSprite.h"

class NdxGraphics;
class NdxgTextureCtrl;

// Sprite ids: the slot index, -1 for none. Two distinct types keep world and screen ids apart.
struct NLSPRITEID {
  NLSPRITEID(int32_t v = -1) : value(v) {}
  // Lets an id go straight into the int32_t parameters of the property methods. There a world id
  // and a screen id look alike; only the T* parameters of CreateSprite and DeleteSprite tell them
  // apart.
  operator int32_t() const { return value; }
  int32_t value;
};
struct NTLSPRITEID {
  NTLSPRITEID(int32_t v = -1) : value(v) {}
  operator int32_t() const { return value; }
  int32_t value;
};

// One entry of the slot table; in use exactly when record is set.
struct NdxgSSlotType {
  // The slot owns all three objects through plain pointers, so copying a slot copies no object:
  // after a copy one of the two must be cleared, or they would be deleted twice.
  NdxgSBaseType* record;
  NAniPlayerCtrl* player;
  NdxgSExDataType* exData;
};

// A fixed-capacity table of sprites addressed by small integer ids: ids are handed out from a stack (the id
// freed last comes back first), deleted sprites are freed later, one per frame, so that what a frame
// deleted stays valid through that frame.
template <class T>
class NdxgSpriteCtrlBase {
 public:
  // Returns false to leave a sprite out of the current Render. It is asked last, so it sees only
  // visible sprites with alpha above 0.
  typedef bool (*DrawFilterFn)(NdxgSBaseType* const* record);

  NdxgSpriteCtrlBase(int32_t capacity, int32_t kind);
  NdxgSpriteCtrlBase(const NdxgSpriteCtrlBase&) = delete;
  NdxgSpriteCtrlBase& operator=(const NdxgSpriteCtrlBase&) = delete;

  virtual bool CalcHitQuads(std::vector<HitQuad>& out, bool clear, int32_t id, const NAniHitDataType& group);
  // Render passes count records without null entries, already in drawing order, so an
  // implementation has to keep that order.
  virtual bool Draw(NdxgSBaseType** records, int32_t count) = 0;
  virtual ~NdxgSpriteCtrlBase();
  virtual bool Initialize(NdxGraphics* graphics, NdxgTextureCtrl* textureCtrl);
  virtual void Release();
  virtual bool BeginDraw() = 0;
  virtual void EndDraw() = 0;

  bool FrameMove();

  // Returns outId itself, so success has to be read from the id it points to. A null player makes
  // a sprite without animation.
  T* CreateSprite(T* outId, const NdxgS1Type& source, const NAniPlayerCtrl* player);
  T* CreateSprite(T* outId, const NdxgS2Type& source, const NAniPlayerCtrl* player);
  void DeleteSprite(T* id);
  void DeleteGroup(int32_t group);
  void DeleteAll();

  bool IsValidSprite(int32_t id) const;
  bool HasAnimation(int32_t id) const;
  bool HasExData(int32_t id) const;

  bool SetPosition(int32_t id, float x, float y);
  bool GetPosition(float* x, float* y, int32_t id) const;
  bool SetPositionVec(int32_t id, const float v[2]) { return SetPosition(id, v[0], v[1]); }
  bool GetPositionVec(float v[2], int32_t id) const { return GetPosition(&v[0], &v[1], id); }
  bool SetScale(int32_t id, float sx, float sy);
  bool GetScale(float* sx, float* sy, int32_t id) const;
  bool SetScaleVec(int32_t id, const float v[2]) { return SetScale(id, v[0], v[1]); }
  bool GetScaleVec(float v[2], int32_t id) const { return GetScale(&v[0], &v[1], id); }
  bool SetOrigin(int32_t id, float ox, float oy);
  bool GetOrigin(float* ox, float* oy, int32_t id) const;
  bool SetOriginVec(int32_t id, const float v[2]) { return SetOrigin(id, v[0], v[1]); }
  bool GetOriginVec(float v[2], int32_t id) const { return GetOrigin(&v[0], &v[1], id); }
  bool SetAngle(int32_t id, float radians);
  bool GetAngle(float* radians, int32_t id) const;
  bool SetAngleDeg(int32_t id, float degrees);
  bool SetColor(int32_t id, const float rgba[4]);
  bool GetColor(float rgba[4], int32_t id) const;
  bool SetAlpha(int32_t id, float alpha);
  bool GetAlpha(float* alpha, int32_t id) const;
  bool SetVisible(int32_t id, bool visible);
  bool IsVisible(int32_t id) const;
  bool SetPriority(int32_t id, float priority);
  bool GetPriority(float* priority, int32_t id) const;
  bool SetFlipX(int32_t id, bool flip);
  bool GetFlipX(bool* flip, int32_t id) const;
  bool SetFlipY(int32_t id, bool flip);
  bool GetFlipY(bool* flip, int32_t id) const;
  bool SetFrame(int32_t id, int32_t frame);
  bool GetFrame(int32_t* frame, int32_t id) const;
  bool SetGroup(int32_t id, int32_t group);
  bool GetGroup(int32_t* group, int32_t id) const;
  bool GetKind(int32_t* kind, int32_t id) const;
  bool SetRenderState(int32_t id, const NdxgSRenderStateType& state);
  bool GetRenderState(NdxgSRenderStateType* state, int32_t id) const;
  bool GetSourceRect(RECT* rect, int32_t id) const;
  bool SetParams(const NdxgSBaseType& source, int32_t id);

  bool SetExData(int32_t id, const void* data, uint32_t size);
  void* GetExData(int32_t id) const;

  bool PlayAnimation(int32_t id, int32_t animation, bool restart, bool reverse);
  bool StopAnimation(int32_t id);
  bool IsAnimationFinished(int32_t id) const;
  bool GetAnimationIndex(int32_t* animation, int32_t id) const;
  bool GetAnimPlayer(NAniPlayerCtrl* out, int32_t id) const;
  bool SetAnimPlayer(int32_t id, const NAniPlayerCtrl& source);
  bool UpdateAnimations(bool byGroup, int32_t group);
  bool UpdateGroupAnimations(int32_t group) { return UpdateAnimations(true, group); }

  bool GetHitQuads(std::vector<HitQuad>& out, bool clear, const char* groupName, int32_t id);

  bool Render(bool byGroup, int32_t group);
  bool RenderGroup(int32_t group) { return Render(true, group); }
  IDirect3DTexture9* GetSpriteTexture(const NdxgSBaseType& record) const;
  void ApplyRenderState(const NdxgSRenderStateType& state, float scaleX, float scaleY, float angle);

  int32_t GetCapacity() const { return mc_capacity; }
  int32_t GetTakenCount() const { return mc_takenCount; }
  // Deleted sprites whose objects are not freed yet.
  size_t GetDeferredCount() const { return mc_deferredFree.size(); }

  DrawFilterFn drawFilter;

 protected:
  NdxGraphics* mc_graphics;
  NdxgTextureCtrl* mc_textureCtrl;

 private:
  T* prvAllocId(T* out);
  bool prvReleaseSlot(NdxgSSlotType& slot);
  static void stprvFreeSlotObjects(NdxgSSlotType& slot);
  T* prvAttach(T* outId, NdxgSBaseType* record, const NAniPlayerCtrl* player);
  bool prvStepSlotAnimation(NdxgSSlotType& slot);
  static void stprvTakeCell(NdxgSBaseType& record, const NAniEntryType& cell);
  NdxgSBaseType* prvRecord(int32_t id) const;
  NAniPlayerCtrl* prvPlayer(int32_t id) const;

  // The controller's kind, not that of a record: 1 makes CalcHitQuads work with y pointing up.
  int32_t mc_kind;
  int32_t mc_capacity;
  // Points into mc_slots. A slot must leave this list before its player goes, or the next update
  // would step an empty slot.
  std::list<NdxgSSlotType*> mc_animatedList;
  // Free ids stand from index mc_takenCount upwards.
  std::vector<int32_t> mc_freeIds;
  int32_t mc_takenCount;
  std::vector<NdxgSBaseType*> mc_drawList;
  std::list<NdxgSSlotType> mc_deferredFree;
  // Never resized between Initialize and Release, since mc_animatedList keeps addresses of its
  // elements and ids are indexes into it.
  std::vector<NdxgSSlotType> mc_slots;
};

// Keeps files that include this header from instantiating the members themselves; they link to the
// instantiations in the .cpp file.
extern template class NdxgSpriteCtrlBase<NLSPRITEID>;
extern template class NdxgSpriteCtrlBase<NTLSPRITEID>;
