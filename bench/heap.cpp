// The benchmark program's own operator new and delete: they count the bytes the heap
// holds for C++ objects and the most it held since the count was restarted, which is
// what a measure of memory reads. Resident pages would not do: memory that earlier work
// freed stays resident, and a later walk that reuses it would show as adding less.
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench.h"

namespace {

std::atomic<size_t> inUse{0};
std::atomic<size_t> highest{0};

void* take(size_t size) noexcept {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        return nullptr;
    }
    size_t bytes = malloc_usable_size(block);
    size_t now = inUse.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    // The measures run on one thread: the highest count needs no exchange loop.
    if (now > highest.load(std::memory_order_relaxed)) {
        highest.store(now, std::memory_order_relaxed);
    }
    return block;
}

void* takeOrThrow(size_t size) {
    void* block = take(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void give(void* block) noexcept {
    if (block != nullptr) {
        inUse.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
        std::free(block);
    }
}

}  // namespace

namespace bench {

double heapInUse() {
    return static_cast<double>(inUse.load(std::memory_order_relaxed));
}

double heapPeak() {
    return static_cast<double>(highest.load(std::memory_order_relaxed));
}

void restartHeapPeak() {
    highest.store(inUse.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

}  // namespace bench

void* operator new(size_t size) {
    return takeOrThrow(size);
}

void* operator new[](size_t size) {
    return takeOrThrow(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return take(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return take(size);
}

void operator delete(void* block) noexcept {
    give(block);
}

void operator delete[](void* block) noexcept {
    give(block);
}

void operator delete(void* block, size_t) noexcept {
    give(block);
}

void operator delete[](void* block, size_t) noexcept {
    give(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    give(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept {
    give(block);
}
