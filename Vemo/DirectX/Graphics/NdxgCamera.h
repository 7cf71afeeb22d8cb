#pragma once
#include <windows.h>
#include <d3d9.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DirectX/Graphics/NdxGraphics.h"

// A camera state: the point at the centre of the view (world units of the screen resolution), the zoom (2
// shows twice the area) and the angle in degrees. Compared byte by byte.
struct NdxgCOStateType {
  float x;
  float y;
  float zoom;
  float angle;
};

typedef void (*NdxgCOCallback)(IDirect3DDevice9* device, NdxgCOStateType* state, void* user);

// One registered state with the group (scene) that registered it and its per-frame callback.
struct NdxgCOFuncStateType {
  int32_t group;
  NdxgCOStateType state;
  NdxgCOCallback callback;
  void* user;
};

// Named camera states, one of them current. Selecting a state applies it at once; afterwards FrameMove
// reapplies it only when its callback changed its values.
template <class S, class F>
class NdxgCameraBase {
 public:
  NdxgCameraBase() : mc_device(nullptr) {}
  NdxgCameraBase(const NdxgCameraBase&) = delete;
  NdxgCameraBase& operator=(const NdxgCameraBase&) = delete;

  virtual void ApplyDefault() {}
  virtual void ApplyState() = 0;
  virtual ~NdxgCameraBase() { mc_states.clear(); }
  virtual void Release() {
    mc_device = nullptr;
    mc_current.reset();
    mc_lastApplied.reset();
    mc_states.clear();
  }

  bool Initialize(NdxGraphics* graphics) {
    Release();
    if (!graphics || !graphics->GetDevice()) return false;
    mc_device = graphics->GetDevice();
    mc_current.reset(new Current());
    mc_lastApplied.reset(new S{0.0f, 0.0f, 1.0f, 0.0f});
    prvOnInitialize(graphics);
    ApplyDefault();
    NdxgDisableDepthTest(mc_device);
    return true;
  }

  bool AddState(int32_t group, const char* name, const S& state, NdxgCOCallback callback, void* user) {
    if (!name || mc_states.count(name)) return false;
    mc_states.emplace(name, std::unique_ptr<F>(new F{group, state, callback, user}));
    return true;
  }

  bool SelectState(const char* name) {
    if (name && mc_current) {
      auto it = mc_states.find(name);
      if (it != mc_states.end()) {
        mc_current->name = name;
        mc_current->state = it->second.get();
        ApplyState();
        return true;
      }
    }
    if (mc_current && mc_current->name.empty()) mc_current->state = nullptr;
    ApplyDefault();
    return false;
  }

  bool RemoveState(const char* name) {
    if (!name) return false;
    auto it = mc_states.find(name);
    if (it == mc_states.end()) return false;
    if (mc_current && mc_current->name == name) {
      mc_current->name.clear();
      mc_current->state = nullptr;
      ApplyDefault();
    }
    mc_states.erase(it);
    return true;
  }

  void RemoveGroup(int32_t group) {
    std::vector<std::string> names;
    for (const auto& entry : mc_states)
      if (entry.second->group == group) names.push_back(entry.first);
    for (const std::string& name : names) RemoveState(name.c_str());
  }

  bool FrameMove() {
    if (!mc_current || !mc_current->state || !mc_current->state->callback) return true;
    F* f = mc_current->state;
    f->callback(mc_device, &f->state, f->user);
    if (std::memcmp(&f->state, mc_lastApplied.get(), sizeof(S)) != 0) {
      ApplyState();
      *mc_lastApplied = f->state;
    }
    return true;
  }

  // The name of the current state; empty when none.
  std::string GetCurrentName() const { return mc_current ? mc_current->name : std::string(); }

 protected:
  struct Current {
    std::string name;
    F* state = nullptr;
  };
  virtual void prvOnInitialize(NdxGraphics* graphics) {}
  const F* prvCurrentState() const { return mc_current ? mc_current->state : nullptr; }

  IDirect3DDevice9* mc_device;
  std::map<std::string, std::unique_ptr<F>> mc_states;
  std::unique_ptr<Current> mc_current;
  std::unique_ptr<S> mc_lastApplied;
};

// An orthographic view of the screen's size around the state's point. The default view shows one world unit
// per pixel with the origin at the bottom-left corner and y upward.
class NdxgCamera_Ortho : public NdxgCameraBase<NdxgCOStateType, NdxgCOFuncStateType> {
 public:
  NdxgCamera_Ortho() : mc_width(0), mc_height(0) {}
  ~NdxgCamera_Ortho() override { NdxgCamera_Ortho::Release(); }
  void ApplyDefault() override;
  void ApplyState() override;
  void Release() override { NdxgCameraBase::Release(); }

 protected:
  void prvOnInitialize(NdxGraphics* graphics) override;

 private:
  float mc_width;
  float mc_height;
};
