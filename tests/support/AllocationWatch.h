#pragma once
// The peak of heap bytes allocated while a watch lives, above what was allocated when it began. Only the
// sanitizers' allocator (the native build) reports allocations; elsewhere Available() is false and a test
// checks the results alone.
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ALLOCATION_WATCH 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(QV_ALLOCATION_WATCH)
#define QV_ALLOCATION_WATCH 1
#endif

#ifdef QV_ALLOCATION_WATCH
#include <sanitizer/allocator_interface.h>
#endif

class AllocationWatch {
 public:
  AllocationWatch() {
#ifdef QV_ALLOCATION_WATCH
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
    (void)installed;
#endif
    Peak() = Current().load();
    mc_start = Peak().load();
  }

  static bool Available() {
#ifdef QV_ALLOCATION_WATCH
    return true;
#else
    return false;
#endif
  }

  size_t PeakBytes() const { return static_cast<size_t>(Peak() - mc_start); }

 private:
  static std::atomic<int64_t>& Current() {
    static std::atomic<int64_t> bytes{0};
    return bytes;
  }
  static std::atomic<int64_t>& Peak() {
    static std::atomic<int64_t> bytes{0};
    return bytes;
  }
#ifdef QV_ALLOCATION_WATCH
  static void OnMalloc(const volatile void*, size_t size) {
    const int64_t now = Current() += static_cast<int64_t>(size);
    int64_t peak = Peak();
    while (now > peak && !Peak().compare_exchange_weak(peak, now)) {
    }
  }
  static void OnFree(const volatile void* pointer) {
    // Frees of blocks allocated before the hooks were installed make the count start below zero.
    if (pointer) Current() -= static_cast<int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(pointer)));
  }
#endif

  int64_t mc_start = 0;
};
