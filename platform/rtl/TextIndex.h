// An index of objects by a name each of them holds, ASCII case ignored. Open addressing over
// one array of (hash, object) pairs: a name that is not there costs one look at that array,
// and an object is touched only when its hash matches.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstddef>
#include <string_view>
#include <vector>

#include "rtl/SysUtils.h"

namespace kvr_detail {

// KeyOf(const T*) gives the name an object is indexed under; it must not change while the
// object is in the index.
template <class T, std::string_view (*KeyOf)(const T*)> class TTextIndex {
public:
    T* Find(std::string_view name) const {
        if (FSlots.empty()) return nullptr;
        size_t h = TTextHash()(name);
        for (size_t i = h & Mask(); FSlots[i].Object; i = (i + 1) & Mask())
            if (FSlots[i].Hash == h && TTextEqual()(KeyOf(FSlots[i].Object), name))
                return FSlots[i].Object;
        return nullptr;
    }

    // Enters an object; one already under its name stays (false) unless `replace`.
    bool Add(T* object, bool replace = false) {
        if ((FCount + 1) * 2 > FSlots.size()) Grow();
        size_t h = TTextHash()(KeyOf(object));
        size_t i = h & Mask();
        for (; FSlots[i].Object; i = (i + 1) & Mask())
            if (FSlots[i].Hash == h && TTextEqual()(KeyOf(FSlots[i].Object), KeyOf(object))) {
                if (!replace) return false;
                FSlots[i].Object = object;
                return true;
            }
        FSlots[i] = {h, object};
        ++FCount;
        return true;
    }

    // Takes the object out when it is the one entered under its name.
    void Remove(const T* object) {
        if (FSlots.empty()) return;
        size_t h = TTextHash()(KeyOf(object));
        size_t i = h & Mask();
        for (; FSlots[i].Object != object; i = (i + 1) & Mask())
            if (!FSlots[i].Object) return;
        // Later entries of the run move back, so that no lookup stops short at the gap.
        for (size_t j = (i + 1) & Mask(); FSlots[j].Object; j = (j + 1) & Mask()) {
            size_t home = FSlots[j].Hash & Mask();
            bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
            if (movable) {
                FSlots[i] = FSlots[j];
                i = j;
            }
        }
        FSlots[i] = {};
        --FCount;
    }

    size_t Count() const { return FCount; }
    void Clear() {
        FSlots = {};
        FCount = 0;
    }

private:
    struct TSlot {
        size_t Hash = 0;
        T* Object = nullptr;
    };

    size_t Mask() const { return FSlots.size() - 1; }

    void Grow() {
        std::vector<TSlot> old(FSlots.empty() ? 8 : FSlots.size() * 2);
        old.swap(FSlots);
        for (const TSlot& s : old) {
            if (!s.Object) continue;
            size_t i = s.Hash & Mask();
            while (FSlots[i].Object)
                i = (i + 1) & Mask();
            FSlots[i] = s;
        }
    }

    std::vector<TSlot> FSlots; // a power of two long, at most half full
    size_t FCount = 0;
};

} // namespace kvr_detail

#pragma GCC visibility pop
