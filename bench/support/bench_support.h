// What every benchmark program needs: a heap allocation count and wall-clock timing.
#pragma once

#include <chrono>
#include <cstdint>

namespace bench {

/// Heap allocations so far in this process, counted at malloc, where our code (through operator new)
/// and the libraries (Box2D allocates with malloc) both end up. Sanitizer builds keep their own
/// allocator: there the count stays 0 and CountsAllocations() is false.
[[nodiscard]] uint64_t Allocations();
[[nodiscard]] bool CountsAllocations();
/// Only the allocations made through operator new: our code and the C++ libraries, not a GL driver
/// that mallocs on its own while it draws.
[[nodiscard]] uint64_t CppAllocations();

/// Seconds the call took.
template <class Fn>
double SecondsFor(Fn&& fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Milliseconds per call, after a few calls to warm caches up.
template <class Fn>
double MeanMs(Fn&& fn, int calls, int warmup = 5) {
  for (int i = 0; i < warmup; ++i) fn();
  return SecondsFor([&] { for (int i = 0; i < calls; ++i) fn(); }) * 1000.0 / calls;
}

/// Allocations per call once warm, by one of the counters above (0 where they are not counted).
template <class Fn>
double AllocationsPerCall(Fn&& fn, int calls, int warmup = 5, uint64_t (*counter)() = Allocations) {
  for (int i = 0; i < warmup; ++i) fn();
  const uint64_t before = counter();
  for (int i = 0; i < calls; ++i) fn();
  return double(counter() - before) / calls;
}

}  // namespace bench
