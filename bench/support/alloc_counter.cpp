// Counting malloc wrappers over glibc's own entry points.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "bench/support/bench_support.h"

#if defined(__SANITIZE_ADDRESS__)
// Replaces malloc, calloc, realloc and the global operator new with versions that bump a
// process-wide counter and then pass the request on to glibc. An operator new goes through the
// replaced malloc, so it raises both counters. Under AddressSanitizer the replacements are left
// out and the counters stay at zero.
#define MYCO_NO_ALLOC_COUNT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MYCO_NO_ALLOC_COUNT 1
#endif
#endif

namespace {
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> cppAllocations{0};
}

namespace bench {
// Relaxed order is enough: the counter is a plain tally and orders no other memory.
uint64_t Allocations() { return allocations.load(std::memory_order_relaxed); }
uint64_t CppAllocations() { return cppAllocations.load(std::memory_order_relaxed); }
#ifdef MYCO_NO_ALLOC_COUNT
bool CountsAllocations() { return false; }
#else
bool CountsAllocations() { return true; }
#endif
}  // namespace bench

#ifndef MYCO_NO_ALLOC_COUNT
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  // Counts as one allocation even when the block shrinks or stays in place.
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}

// GCC flags free() on memory from a replaced operator new once it inlines both; they are a matched
// pair by construction.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  cppAllocations.fetch_add(1, std::memory_order_relaxed);
  // A request for zero bytes becomes one byte, because operator new must return a non-null
  // pointer.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
