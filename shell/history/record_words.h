#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// Internal to the history file (shell/game_history.h lists its files).
// Eight bytes of a line looked at as one word, as the record readers and the
// name table do: a word's zero bytes, digits and numbers found without a loop
// over its bytes.

namespace history {

inline std::uint64_t load8(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline std::uint32_t load4(const char* p)
{
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Eight bytes as they lie in memory, as one word.
constexpr std::uint64_t word_of(const char (&text)[9])
{
    std::array<char, 8> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = text[i];
    return std::bit_cast<std::uint64_t>(bytes);
}

constexpr std::uint64_t every_byte(unsigned char c)
{
    return std::uint64_t{0x0101010101010101} * c;
}

constexpr std::uint64_t high_bits = every_byte(0x80);
constexpr std::uint64_t low_bits = every_byte(0x7F);

// The high bit of each byte of word that is zero; exact for every byte (no
// carry crosses from one byte into the next).
inline std::uint64_t zero_bytes(std::uint64_t word)
{
    return ~(((word & low_bits) + low_bits) | word | low_bits);
}

// The high bit of each byte of word that is above 9.
inline std::uint64_t above_nine(std::uint64_t word)
{
    return (((word & low_bits) + every_byte(0x76)) | word) & high_bits;
}

// The place in memory order of the first byte marked in a mask of high bits;
// 8 when none is.
inline int first_marked(std::uint64_t marks)
{
    if (marks == 0)
        return 8;
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(marks) / 8;
    else
        return std::countl_zero(marks) / 8;
}

// A pattern of eight bytes where '0' stands for any digit and every other
// byte for itself.
struct Pattern {
    std::uint64_t bytes;
    std::uint64_t fixed; // all bits of the bytes that stand for themselves

    constexpr explicit Pattern(const char (&text)[9]) : bytes(word_of(text)), fixed(0)
    {
        std::array<unsigned char, 8> mask{};
        for (std::size_t i = 0; i < mask.size(); ++i)
            mask[i] = text[i] == '0' ? 0 : 0xFF;
        fixed = std::bit_cast<std::uint64_t>(mask);
    }

    bool matches(const char* p) const
    {
        // A digit against '0' leaves 0 to 9, a byte equal to its own leaves 0.
        const std::uint64_t differences = load8(p) ^ bytes;
        return ((differences & fixed) | above_nine(differences)) == 0;
    }
};

// The number in the count digits at p (1 to 4 of them, known to be digits).
[[gnu::always_inline]] inline int up_to_four_digits(const char* p, int count)
{
    if constexpr (std::endian::native == std::endian::little) {
        // The digits moved to the top of four bytes, zeros before them; then
        // neighbours are joined into pairs, and the two pairs into one.
        std::uint32_t v = (load4(p) ^ 0x30303030u) << (8 * (4 - count));
        v = v * 10 + (v >> 8);
        return static_cast<int>((v & 0xFF) * 100 + ((v >> 16) & 0xFF));
    } else {
        int v = 0;
        for (int i = 0; i < count; ++i)
            v = v * 10 + (p[i] - '0');
        return v;
    }
}

// The number in the count digits at p (1 to 5 of them, known to be digits).
[[gnu::always_inline]] inline int number_of(const char* p, int count)
{
    if (count > 4)
        return (p[0] - '0') * 10000 + up_to_four_digits(p + 1, 4);
    return up_to_four_digits(p, count);
}

// Unsigned decimal digits, one to five (enough for 16-bit values), from p
// onwards, their count found in one look at eight bytes. Answers where they
// end, or nullptr when there are none or more than five.
[[gnu::always_inline]] inline const char* read_digits(const char* p, int& value)
{
    const int count = first_marked(above_nine(load8(p) ^ every_byte('0')));
    if (count == 0 || count > 5)
        return nullptr;
    value = number_of(p, count);
    return p + count;
}

} // namespace history
