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

// The 4-byte stored name as the lookups compare it: cut at its first zero byte, zeros after it.
void prvNameKey(const char* name, char (&key)[4]) {
  bool ended = false;
  for (int i = 0; i < 4; ++i) {
    ended = ended || name[i] == '\0';
    key[i] = ended ? '\0' : name[i];
  }
}

bool prvNameLess(const char* a, const char* b) { return std::memcmp(a, b, 4) < 0; }

// A hit group as it is read: its rectangles are in bank.hitRects from firstRect on.
struct PendingGroup {
  char name[4];
  uint32_t firstRect;
  uint32_t rectCount;
};

// The groups of the cell being read, and where the rectangles of each of the bank's groups begin; the
// groups point at their rectangles once the arrays have stopped growing.
struct GroupReader {
  std::vector<PendingGroup> cellGroups;
  std::vector<uint32_t> firstRects;
};

void prvReadHitGroups(NByteReader& r, NAniBankCtrlType& bank, GroupReader& reader, NAniEntryType& cell) {
  const uint32_t groups = prvCount(r, kMinGroupBytes);
  std::vector<PendingGroup>& pending = reader.cellGroups;
  pending.clear();
  for (uint32_t g = 0; g < groups; ++g) {
    const uint32_t rectCount = prvCount(r, kRectBytes);
    // A group without rectangles carries no name either and is not registered.
    if (rectCount == 0) continue;
    char name[4];
    if (!r.Bytes(name, 4)) NThrow(false);
    PendingGroup group = {};
    prvNameKey(name, group.name);
    group.firstRect = static_cast<uint32_t>(bank.hitRects.size());
    group.rectCount = rectCount;
    for (uint32_t i = 0; i < rectCount; ++i) bank.hitRects.push_back(prvRect(r));
    pending.push_back(group);
  }
  // Sorted by name for the lookups; of groups that share a name the first one read stays.
  const auto less = [](const PendingGroup& a, const PendingGroup& b) { return prvNameLess(a.name, b.name); };
  std::stable_sort(pending.begin(), pending.end(), less);
  pending.erase(std::unique(pending.begin(), pending.end(),
                            [](const PendingGroup& a, const PendingGroup& b) { return !prvNameLess(a.name, b.name) && !prvNameLess(b.name, a.name); }),
                pending.end());
  cell.hitGroupCount = static_cast<uint32_t>(pending.size());
  for (const PendingGroup& p : pending) {
    NAniHitDataType group;
    group.rects = NAniSpan<NAniRect>(nullptr, p.rectCount);
    std::memcpy(group.name, p.name, 4);
    bank.hitGroups.push_back(group);
    reader.firstRects.push_back(p.firstRect);
  }
}

// Points the groups at their rectangles and the cells at their groups, once nothing grows any more.
void prvLinkHitGroups(NAniBankCtrlType& bank, const GroupReader& reader) {
  bank.hitRects.shrink_to_fit();
  bank.hitGroups.shrink_to_fit();
  for (size_t g = 0; g < bank.hitGroups.size(); ++g) {
    NAniHitDataType& group = bank.hitGroups[g];
    group.rects = NAniSpan<NAniRect>(bank.hitRects.data() + reader.firstRects[g], static_cast<uint32_t>(group.rects.size()));
  }
  size_t next = 0;
  for (NAniEntryType& cell : bank.cells) {
    cell.hitGroupData = bank.hitGroups.data() + next;
    next += cell.hitGroupCount;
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
  GroupReader groups;
  if (version == 1) {
    bank.cells.resize(prvCount(r, kMinCellBytesV1));
    for (NAniEntryType& cell : bank.cells) {
      cell.imageIndex = static_cast<int32_t>(prvU32(r));
      cell.rect = prvRect(r);
      prvReadHitGroups(r, bank, groups, cell);
    }
  } else if (version == 2) {
    const int32_t width = static_cast<int32_t>(prvU32(r));
    const int32_t height = static_cast<int32_t>(prvU32(r));
    bank.cells.resize(prvCount(r, kMinCellBytesV2));
    for (size_t i = 0; i < bank.cells.size(); ++i) {
      bank.cells[i].rect = NAniRect(0, 0, width, height);
      bank.cells[i].imageIndex = static_cast<int32_t>(i);
      prvReadHitGroups(r, bank, groups, bank.cells[i]);
    }
  } else {
    NThrow(false);
  }
  prvLinkHitGroups(bank, groups);
  bank.version = static_cast<int32_t>(version);
  prvReadAnimations(r, bank);
}

}  // namespace

const NAniHitDataType* NAniEntryType::FindHitGroup(const char* name) const {
  // A stored name has at most four characters.
  if (!name || strnlen(name, 5) > 4) return nullptr;
  char key[4];
  prvNameKey(name, key);
  const NAniSpan<NAniHitDataType> groups = HitGroups();
  const NAniHitDataType* found = std::lower_bound(
      groups.begin(), groups.end(), key, [](const NAniHitDataType& g, const char* k) { return prvNameLess(g.name, k); });
  return found != groups.end() && std::memcmp(found->name, key, 4) == 0 ? found : nullptr;
}

void NAniBankCtrlType::Release() {
  cells.clear();
  animations.clear();
  hitGroups.clear();
  hitRects.clear();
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
