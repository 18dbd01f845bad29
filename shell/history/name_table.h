#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "shell/history/record_words.h"

// Internal to the history file (shell/game_history.h lists its files).

namespace history {

// The names collected so far, for telling quickly whether a record's name
// is new: an open table of indexes into the names, a power of two long, with
// each name's hash kept beside it so most comparisons need no bytes.
class NameTable {
public:
    explicit NameTable(std::vector<std::string>& names) : names_(names), slots_(64) {}

    // Adds name to the names when it is not among them yet.
    [[gnu::always_inline]] void add(std::string_view name)
    {
        const std::uint64_t hash = hash_of(name);
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[at];
            if (slot.index == 0) {
                names_.emplace_back(name);
                slot = {hash, static_cast<std::uint32_t>(names_.size())};
                if (names_.size() * 4 > slots_.size())
                    grow();
                return;
            }
            if (slot.hash == hash && same_text(names_[slot.index - 1], name))
                return;
        }
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t index = 0; // one more than the name's place in names; 0 for a free slot
    };

    // Compares a word at a time and reads no byte outside either text.
    static bool same_text(std::string_view known, std::string_view name)
    {
        const std::size_t size = name.size();
        if (known.size() != size)
            return false;
        const char* a = known.data();
        const char* b = name.data();
        if (size < 8)
            return std::memcmp(a, b, size) == 0;
        for (std::size_t at = 0; at + 8 < size; at += 8)
            if (load8(a + at) != load8(b + at))
                return false;
        return load8(a + size - 8) == load8(b + size - 8);
    }

    // Reads no byte outside the name, which may end anywhere; a name of 8
    // to 16 bytes, as most are, is taken as two words that may overlap.
    static std::uint64_t hash_of(std::string_view name)
    {
        const char* p = name.data();
        std::size_t left = name.size();
        std::uint64_t hash = left * 0x9E3779B97F4A7C15;
        if (left >= 8) {
            for (; left > 16; p += 8, left -= 8)
                hash = (hash ^ load8(p)) * 0xBF58476D1CE4E5B9;
            hash = (hash ^ load8(p)) * 0xBF58476D1CE4E5B9 ^ load8(p + left - 8);
        } else if (left >= 4) {
            hash ^= std::uint64_t{load4(p)} << 32 | load4(p + left - 4);
        } else {
            for (; left > 0; ++p, --left)
                hash = hash << 8 | static_cast<unsigned char>(*p);
        }
        // Every bit of the words reaches the low bits that pick the slot.
        hash ^= hash >> 29;
        hash *= 0xBF58476D1CE4E5B9;
        return hash ^ hash >> 32;
    }

    void grow()
    {
        std::vector<Slot> larger(slots_.size() * 2);
        for (const Slot& slot : slots_) {
            if (slot.index == 0)
                continue;
            std::size_t at = slot.hash & (larger.size() - 1);
            while (larger[at].index != 0)
                at = (at + 1) & (larger.size() - 1);
            larger[at] = slot;
        }
        slots_ = std::move(larger);
    }

    std::vector<std::string>& names_;
    std::vector<Slot> slots_;
};

} // namespace history
