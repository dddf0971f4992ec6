// Counts the bytes that the whole process holds from malloc, whichever thread or library asked for them.
//
// The C library lets a program put its own allocation functions in place of its own, provided it puts all
// of them there. These hand each call on to the library's and keep a running total of usable sizes, so the
// figure does not depend on how the heap happens to be laid out, nor on what it has yet to give back.

#include "live_bytes.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<int64_t> held{0};

void* Counted(void* block) {
  if (block) held.fetch_add(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
  return block;
}

}  // namespace

int64_t LiveBytes() { return held.load(std::memory_order_relaxed); }

extern "C" {

void* malloc(size_t size) { return Counted(__libc_malloc(size)); }

void* calloc(size_t count, size_t size) { return Counted(__libc_calloc(count, size)); }

void free(void* block) {
  if (!block) return;
  held.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
  __libc_free(block);
}

void* realloc(void* block, size_t size) {
  const auto before = static_cast<int64_t>(block ? malloc_usable_size(block) : 0);
  void* moved = __libc_realloc(block, size);
  // Without a new block, the old one is gone only when a size of 0 was asked for.
  if (!moved && size != 0) return nullptr;
  held.fetch_sub(before, std::memory_order_relaxed);
  return Counted(moved);
}

void* reallocarray(void* block, size_t count, size_t size) {
  size_t total = 0;
  if (__builtin_mul_overflow(count, size, &total)) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(block, total);
}

void* memalign(size_t alignment, size_t size) { return Counted(__libc_memalign(alignment, size)); }

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** block, size_t alignment, size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* aligned = memalign(alignment, size);
  if (!aligned) return ENOMEM;
  *block = aligned;
  return 0;
}

void* valloc(size_t size) { return memalign(static_cast<size_t>(getpagesize()), size); }

void* pvalloc(size_t size) {
  const auto page = static_cast<size_t>(getpagesize());
  return memalign(page, (size + page - 1) / page * page);
}

}  // extern "C"
