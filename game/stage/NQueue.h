#pragma once
// A fixed ring of the last states pushed: Peek counts from the write index, so after a push an offset of 0
// reads the oldest entry and -1 the newest. Windows-free.
#include <cstdint>
#include <new>

template <class T>
class NQueue {
 public:
  NQueue() = default;
  NQueue(const NQueue&) = delete;
  NQueue& operator=(const NQueue&) = delete;
  virtual ~NQueue() { Clear(); }

  // A ring of capacity empty slots; false for a capacity below 1 (the index arithmetic divides by it).
  bool Init(int32_t capacity) {
    Clear();
    if (capacity < 1) return false;
    mc_slots = new (std::nothrow) Slot[static_cast<size_t>(capacity)]();
    if (mc_slots == nullptr) return false;
    mc_capacity = capacity;
    mc_write = 0;
    return true;
  }
  void Clear() {
    delete[] mc_slots;
    mc_slots = nullptr;
    mc_capacity = -1;
    mc_write = -1;
  }
  bool Push(const T& value) {
    if (mc_slots == nullptr) return false;
    mc_slots[mc_write].value = value;
    mc_slots[mc_write].valid = 1;
    mc_write = (mc_write + 1) % mc_capacity;
    return true;
  }
  // The entry offset slots from the write index, wrapped into the ring; false (out untouched) for an
  // empty slot or an empty ring.
  bool Peek(T* out, int32_t offset) const {
    if (mc_slots == nullptr) return false;
    int64_t index = (int64_t(mc_write) + offset) % mc_capacity;
    if (index < 0) index += mc_capacity;
    if (!mc_slots[index].valid) return false;
    *out = mc_slots[index].value;
    return true;
  }
  int32_t GetCapacity() const { return mc_capacity; }

 private:
  struct Slot {
    T value;
    uint8_t valid;
  };
  int32_t mc_capacity = -1;
  int32_t mc_write = -1;
  Slot* mc_slots = nullptr;
};
