#pragma once
// A global operator new that fails on demand, for the programs that test running out of memory
// inside an export. Include it in exactly one source file of a program: it defines the
// replacement allocation functions, of which a program may have one set only.
//
// Once armed with FailAllocationAt(k), the k-th allocation from then on throws std::bad_alloc;
// the ones before and after it succeed, so the code under test meets one failure at the point
// chosen. Allocations not yet freed are counted, to see that a failed call kept none.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace orv::test {

struct FailingAllocatorState {
  std::atomic<bool> armed{false};
  std::atomic<int> allocationsSinceArmed{0};
  std::atomic<int> failAt{0};
  std::atomic<bool> injected{false};
  std::atomic<long long> live{0};
};

inline FailingAllocatorState g_failingAllocator;

// Makes the k-th allocation from now on fail (k = 1: the next one).
inline void FailAllocationAt(int k) {
  g_failingAllocator.injected = false;
  g_failingAllocator.allocationsSinceArmed = 0;
  g_failingAllocator.failAt = k;
  g_failingAllocator.armed = true;
}

inline void DisarmFailingAllocator() { g_failingAllocator.armed = false; }

// Whether an allocation has been made to fail since the last FailAllocationAt.
[[nodiscard]] inline bool AllocationFailureInjected() { return g_failingAllocator.injected; }

// Allocations made through operator new and not yet freed.
[[nodiscard]] inline long long LiveAllocations() { return g_failingAllocator.live; }

inline void* AllocateOrFail(std::size_t size) {
  FailingAllocatorState& state = g_failingAllocator;
  if (state.armed && ++state.allocationsSinceArmed == state.failAt) {
    state.injected = true;
    throw std::bad_alloc();
  }
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  ++state.live;
  return p;
}

inline void Release(void* p) noexcept {
  if (p == nullptr) return;
  --g_failingAllocator.live;
  std::free(p);
}

}  // namespace orv::test

void* operator new(std::size_t size) { return orv::test::AllocateOrFail(size); }
void* operator new[](std::size_t size) { return orv::test::AllocateOrFail(size); }
void operator delete(void* p) noexcept { orv::test::Release(p); }
void operator delete[](void* p) noexcept { orv::test::Release(p); }
void operator delete(void* p, std::size_t) noexcept { orv::test::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { orv::test::Release(p); }
