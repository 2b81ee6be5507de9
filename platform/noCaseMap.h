// A table of names that are the same in any letter case (ASCII letters), found by a view
// of the name without a lower-case copy. The key kept is the spelling added first.
//
// Built for the large tables a walk asks once per model (names visited, a folder's
// entries, its versions): open addressing over a power-of-two array of slots, each the
// position of an entry and a part of its hash, so that a look-up reads one slot and
// one entry.
//
// Unlike std::unordered_map, an iterator is a pointer to the entry and end() is null;
// it and every pointer into the table are valid until the next insertion or erasure.
// Erasing moves the last entry into the place it frees. An entry's key must not be
// changed through it.
#ifndef VK_NO_CASE_MAP_H
#define VK_NO_CASE_MAP_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform.h"

namespace platform {

// FNV-1a over the lower-cased bytes, its bits mixed so that the low ones serve as a
// position.
inline uint64_t noCaseHash(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash = (hash ^ static_cast<unsigned char>(lowerChar(c))) * 1099511628211ull;
    }
    hash ^= hash >> 29;
    hash *= 0xbf58476d1ce4e5b9ull;
    return hash ^ (hash >> 32);
}

template <typename Value>
class NoCaseMap {
  public:
    using value_type = std::pair<std::string, Value>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    size_t size() const {
        return live_;
    }
    bool empty() const {
        return live_ == 0;
    }
    iterator end() {
        return nullptr;
    }
    const_iterator end() const {
        return nullptr;
    }
    void clear() {
        entries_.clear();
        hashes_.clear();
        slots_.clear();
        live_ = 0;
        used_ = 0;
    }
    void reserve(size_t count) {
        entries_.reserve(count);
        hashes_.reserve(count);
        if (capacityFor(count) > slots_.size()) {
            rehash(capacityFor(count));
        }
    }

    iterator find(std::string_view key) {
        size_t at = slotOf(key, noCaseHash(key));
        return at == npos || slots_[at].entry >= tombstone ? nullptr : &entries_[slots_[at].entry];
    }
    const_iterator find(std::string_view key) const {
        return const_cast<NoCaseMap*>(this)->find(key);
    }

    // The entry of key, added with value made of args when there is none.
    template <typename Key, typename... Args>
    std::pair<iterator, bool> try_emplace(Key&& key, Args&&... args) {
        std::string_view view(key);
        uint64_t hash = noCaseHash(view);
        if (slots_.empty() || (used_ + 1) * 8 > slots_.size() * 7) {
            rehash(capacityFor(live_ + 1));
        }
        size_t at = slotOf(view, hash);
        if (slots_[at].entry < tombstone) {
            return {&entries_[slots_[at].entry], false};
        }
        if (slots_[at].entry == empty_) {
            ++used_;
        }
        slots_[at] = Slot{static_cast<uint32_t>(entries_.size()), static_cast<uint32_t>(hash >> 32)};
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::string(std::forward<Key>(key))),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        hashes_.push_back(hash);
        ++live_;
        return {&entries_.back(), true};
    }
    template <typename Key, typename V>
    std::pair<iterator, bool> emplace(Key&& key, V&& value) {
        return try_emplace(std::forward<Key>(key), std::forward<V>(value));
    }

    // Every entry in the table, in no particular order: f(key, value).
    template <typename F>
    void forEach(F f) const {
        for (const Slot& slot : slots_) {
            if (slot.entry < tombstone) {
                f(entries_[slot.entry].first, entries_[slot.entry].second);
            }
        }
    }

    void erase(iterator entry) {
        if (entry == nullptr) {
            return;
        }
        size_t index = static_cast<size_t>(entry - entries_.data());
        size_t at = slotOfEntry(index);
        if (at == npos) {
            return;
        }
        slots_[at].entry = tombstone;
        --live_;
        size_t last = entries_.size() - 1;
        if (index != last) {
            slots_[slotOfEntry(last)].entry = static_cast<uint32_t>(index);
            entries_[index] = std::move(entries_[last]);
            hashes_[index] = hashes_[last];
        }
        entries_.pop_back();
        hashes_.pop_back();
    }

  private:
    static constexpr uint32_t empty_ = UINT32_MAX;
    static constexpr uint32_t tombstone = UINT32_MAX - 1;
    static constexpr size_t npos = static_cast<size_t>(-1);
    struct Slot {
        uint32_t entry = empty_;  // position in entries_, or empty_ or tombstone
        uint32_t tag = 0;         // the hash's high half
    };

    static size_t capacityFor(size_t count) {
        size_t capacity = 16;
        while (capacity * 7 < (count + 1) * 8) {
            capacity *= 2;
        }
        return capacity;
    }

    // The slot holding key, else the first free one (a tombstone passed, or the empty
    // one that ends the probe). npos only in a table without slots.
    size_t slotOf(std::string_view key, uint64_t hash) const {
        if (slots_.empty()) {
            return npos;
        }
        size_t mask = slots_.size() - 1;
        size_t free = npos;
        uint32_t tag = static_cast<uint32_t>(hash >> 32);
        for (size_t at = static_cast<size_t>(hash) & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.entry == empty_) {
                return free != npos ? free : at;
            }
            if (slot.entry == tombstone) {
                if (free == npos) {
                    free = at;
                }
            } else if (slot.tag == tag && equalsNoCase(entries_[slot.entry].first, key)) {
                return at;
            }
        }
    }

    size_t slotOfEntry(size_t index) const {
        size_t mask = slots_.size() - 1;
        for (size_t at = static_cast<size_t>(hashes_[index]) & mask;; at = (at + 1) & mask) {
            if (slots_[at].entry == index) {
                return at;
            }
            if (slots_[at].entry == empty_) {
                return npos;
            }
        }
    }

    // Places every live entry again in a table of capacity slots; tombstones go.
    void rehash(size_t capacity) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(capacity, Slot());
        size_t mask = capacity - 1;
        for (const Slot& slot : old) {
            if (slot.entry >= tombstone) {
                continue;
            }
            size_t at = static_cast<size_t>(hashes_[slot.entry]) & mask;
            while (slots_[at].entry != empty_) {
                at = (at + 1) & mask;
            }
            slots_[at] = slot;
        }
        used_ = live_;
    }

    std::vector<value_type> entries_;
    std::vector<uint64_t> hashes_;  // of each entry, for its place in a larger table
    std::vector<Slot> slots_;
    size_t live_ = 0;
    size_t used_ = 0;  // slots not empty: entries and tombstones
};

}  // namespace platform

#endif
