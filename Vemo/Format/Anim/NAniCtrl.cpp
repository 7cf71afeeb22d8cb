#include "Format/Anim/NAniCtrl.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "Base/NException.h"
#include "Format/NByteReader.h"

namespace {

// Smallest stored sizes, so that a count is checked against the bytes left before anything is allocated.
constexpr uint64_t kMinGroupBytes = 4;
constexpr uint64_t kMinCellBytesV1 = 20 + 4;
constexpr uint64_t kMinCellBytesV2 = 4;
constexpr uint64_t kRectBytes = 16;
constexpr uint64_t kMinAnimationBytes = 8;
constexpr uint64_t kFrameBytes = 8;

uint32_t prvU32(NByteReader& r) {
  uint32_t v = 0;
  if (!r.U32(v)) NThrow(false);
  return v;
}

// A stored count: below 1 (read as i32) means none; otherwise its items must fit the bytes left.
uint32_t prvCount(NByteReader& r, uint64_t minItemBytes) {
  const int32_t count = static_cast<int32_t>(prvU32(r));
  if (count < 1) return 0;
  if (!r.Has(uint64_t(count) * minItemBytes)) NThrow(false);
  return static_cast<uint32_t>(count);
}

NAniRect prvRect(NByteReader& r) {
  NAniRect rc;
  if (!r.I32(rc.left) || !r.I32(rc.top) || !r.I32(rc.right) || !r.I32(rc.bottom)) NThrow(false);
  return rc;
}

void prvReadHitGroups(NByteReader& r, NAniEntryType& cell) {
  const uint32_t groups = prvCount(r, kMinGroupBytes);
  for (uint32_t g = 0; g < groups; ++g) {
    const uint32_t rectCount = prvCount(r, kRectBytes);
    // A group without rectangles carries no name either and is not registered.
    if (rectCount == 0) continue;
    char name[4];
    if (!r.Bytes(name, 4)) NThrow(false);
    NAniHitDataType group;
    group.rects.reserve(rectCount);
    for (uint32_t i = 0; i < rectCount; ++i) group.rects.push_back(prvRect(r));
    // The first group of a name stays; a later one of the same name is dropped.
    cell.hitGroups.emplace(std::string(name, std::find(name, name + 4, '\0')), std::move(group));
  }
}

void prvReadAnimations(NByteReader& r, NAniBankCtrlType& bank) {
  const uint32_t count = prvCount(r, kMinAnimationBytes);
  bank.animations.resize(count);
  for (NAniBankType& a : bank.animations) {
    const uint32_t frames = prvCount(r, kFrameBytes);
    a.loop = prvU32(r) != 0;
    // A player always shows a frame of the animation it runs, so an animation needs one.
    if (frames == 0) NThrow(false);
    a.frames.resize(frames);
    int64_t total = 0;
    for (NAniDataType& f : a.frames) {
      const uint32_t cell = prvU32(r);
      const uint32_t ticks = prvU32(r);
      total += ticks;
      if (cell >= bank.cells.size() || total > std::numeric_limits<int32_t>::max()) NThrow(false);
      f.cellIndex = static_cast<int32_t>(cell);
      f.ticks = static_cast<int32_t>(ticks);
    }
    a.totalTicks = static_cast<int32_t>(total);
  }
}

void prvParse(NByteReader& r, NAniBankCtrlType& bank) {
  char magic[4];
  if (!r.Bytes(magic, 4) || std::memcmp(magic, "NANI", 4) != 0) NThrow(false);
  const uint32_t version = prvU32(r);
  if (version == 1) {
    bank.cells.resize(prvCount(r, kMinCellBytesV1));
    for (NAniEntryType& cell : bank.cells) {
      cell.imageIndex = static_cast<int32_t>(prvU32(r));
      cell.rect = prvRect(r);
      prvReadHitGroups(r, cell);
    }
  } else if (version == 2) {
    const int32_t width = static_cast<int32_t>(prvU32(r));
    const int32_t height = static_cast<int32_t>(prvU32(r));
    bank.cells.resize(prvCount(r, kMinCellBytesV2));
    for (size_t i = 0; i < bank.cells.size(); ++i) {
      bank.cells[i].rect = NAniRect(0, 0, width, height);
      bank.cells[i].imageIndex = static_cast<int32_t>(i);
      prvReadHitGroups(r, bank.cells[i]);
    }
  } else {
    NThrow(false);
  }
  bank.version = static_cast<int32_t>(version);
  prvReadAnimations(r, bank);
}

}  // namespace

const NAniHitDataType* NAniEntryType::FindHitGroup(const char* name) const {
  if (!name) return nullptr;
  auto it = hitGroups.find(name);
  return it == hitGroups.end() ? nullptr : &it->second;
}

void NAniBankCtrlType::Release() {
  cells.clear();
  animations.clear();
  version = 0;
  group = -1;
}

NAniCtrl::~NAniCtrl() { Clear(); }

bool NAniCtrl::Initialize() {
  Clear();
  mc_ready = true;
  return true;
}

void NAniCtrl::Clear() {
  for (auto& entry : mc_banks) entry.second->Release();
  mc_banks.clear();
}

bool NAniCtrl::Load(int32_t group, const char* name, const void* data, uint32_t size) {
  try {
    if (!name || !data || mc_banks.count(name)) NThrow(false);
    auto bank = std::make_unique<NAniBankCtrlType>();
    NByteReader r(data, size);
    prvParse(r, *bank);
    bank->group = group;
    mc_banks.emplace(name, std::move(bank));
    return true;
  } catch (NException<bool>* e) {
    const bool result = e->Value();
    delete e;
    return result;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

NAniBankCtrlType* NAniCtrl::Find(const char* name) {
  if (!mc_ready || !name) return nullptr;
  auto it = mc_banks.find(name);
  return it == mc_banks.end() ? nullptr : it->second.get();
}

bool NAniCtrl::Remove(const char* name) {
  if (!mc_ready || !name) return false;
  auto it = mc_banks.find(name);
  if (it != mc_banks.end()) {
    it->second->Release();
    mc_banks.erase(it);
  }
  return true;
}

void NAniCtrl::RemoveGroup(int32_t group) {
  std::vector<std::string> names;
  for (const auto& entry : mc_banks)
    if (entry.second->group == group) names.push_back(entry.first);
  for (const std::string& name : names) Remove(name.c_str());
}
