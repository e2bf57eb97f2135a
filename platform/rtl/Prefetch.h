// Walking many objects that lie all over a large heap: fetching the ones a few steps ahead
// while the current one works hides most of the wait for memory.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstddef>
#include <cstdint>

namespace kvr_detail {

// Asks for the `bytes` from an object's start to be brought into the cache. Only a hint: what
// lies past the object's end may be anything, or nothing, and is never read.
inline void PrefetchObject(const void* object, size_t bytes) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(object);
    for (size_t at = 0; at < bytes; at += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(start + at));
}

} // namespace kvr_detail

#pragma GCC visibility pop
