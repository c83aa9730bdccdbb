// Numbers as the dump writes them, put straight into a buffer: no state, no
// I/O. Each put function stores its text at p and returns the place after
// it; some store a few bytes past their text, as each one says, so the caller
// reserves the room its field names below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__x86_64__) && defined(__GNUC__)
#include <emmintrin.h>
#define SYMTEXT_HEX_WORDS 1
#endif

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kHexDigitsUpper[] = "0123456789ABCDEF";

// The two hex digits of every byte value.
struct HexPairTable {
    char pairs[256][2];
};
extern const HexPairTable kHexPairs;      // lowercase
extern const HexPairTable kHexPairsUpper; // uppercase

// The three uppercase hex digits of every number below 4096, four bytes an
// entry, so that one fixed copy puts any of them.
struct HexTripleTable {
    char triples[4096][4];
};
extern const HexTripleTable kHexTriplesUpper;

// The two decimal digits of every number below 100.
struct DecimalPairTable {
    char pairs[100][2];
};
extern const DecimalPairTable kDecimalPairs;

// The decimal text of every number below 1000 with its length in the last
// byte, so that one fixed copy puts any of them: item lengths and kinds
// mostly lie there, and their number of digits varies at random. Without it
// a run takes 2.7 % more instructions on the standard benchmark mix and 3.9 %
// on the dense one (callgrind, 6 MiB of each).
struct SmallDecimalTable {
    char entries[1000][4];
};
extern const SmallDecimalTable kSmallDecimals;

// The most any number takes with the widths used here: 64 bits in hex.
constexpr std::size_t kMaxNumberWidth = 16;

// The room a field takes in a reservation: what its put function may store.
// The shipped build trusts these rooms, as the texts are put with no test for
// room; the checked build holds every reservation to them, and stops on a
// store past one.
struct FieldRoom {
    std::size_t size;
};
constexpr FieldRoom kHexByteRoom{2};           // putHexByte
constexpr FieldRoom kHex8Room{8};              // putHex8
constexpr FieldRoom kHexRoom{kMaxNumberWidth}; // putHex, fill included
constexpr FieldRoom kDecimalRoom{5};           // putDecimal, its fixed copy included

// Puts the two hex digits of b at p and returns the place after them.
inline char *putHexByte(char *p, unsigned char b) {
    std::memcpy(p, kHexPairs.pairs[b], 2);
    return p + 2;
}

// How many hex digits value takes, at least one: its significant bits
// rounded up to whole digits, value | 1 giving zero its one digit ({fmt}'s
// form). 4.6 % fewer instructions on the standard benchmark mix, 4.3 % on the
// dense one, than the loop that other compilers take (callgrind, 6 MiB of
// each); a binary search on the digits would save 3.7 % and 3.5 %.
inline int hexDigitCount(std::uint64_t value) {
#if defined(__GNUC__)
    return (67 - __builtin_clzll(value | 1)) / 4;
#else
    int digits = 1;
    while ((value >>= 4) != 0) {
        ++digits;
    }
    return digits;
#endif
}

// Puts the low digits hex digits of value, most significant first.
inline char *putHexDigits(char *p, std::uint64_t value, int digits, const HexPairTable &table) {
    if (digits % 2 != 0) {
        *p++ = table.pairs[(value >> (4 * (digits - 1))) & 0xF][1];
    }
    for (int shift = 4 * (digits & ~1) - 8; shift >= 0; shift -= 8) {
        std::memcpy(p, table.pairs[(value >> shift) & 0xFF], 2);
        p += 2;
    }
    return p;
}

// Puts value in hex, right-aligned in at least width columns of fill. width
// is at most kMaxNumberWidth; the fill is laid over all of kHexRoom first.
inline char *putHex(char *p, std::uint64_t value, int width, char fill, const HexPairTable &table) {
    int digits = hexDigitCount(value);
    std::memset(p, fill, kHexRoom.size); // the digits are written over it
    return putHexDigits(p + (digits < width ? width - digits : 0), value, digits, table);
}

#if defined(SYMTEXT_HEX_WORDS)
// On x86-64, whose every processor has SSE2, a word's eight hex digits all at
// once, as the bytes of a number stored in order: the nibbles spread into
// bytes, the most significant first, then '0' added to each and 39 more past
// 9. Against two digits at a time from kHexPairs, for "%08x", "%x" and
// "%8x": 4.2 % fewer instructions on the standard benchmark mix and 3.1 % on
// the dense one with the raw bodies in the AVX2 form, 3.0 % and 2.6 % in the
// portable form (callgrind, 6 MiB of each).
//
// The digits of the two words in bytes, the first's in the low half.
inline __m128i hexWordsText(__m128i bytes) {
    const __m128i low = _mm_set1_epi8(0x0F);
    __m128i nibbles =
        _mm_unpacklo_epi8(_mm_and_si128(_mm_srli_epi16(bytes, 4), low), _mm_and_si128(bytes, low));
    __m128i pastNine =
        _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9)), _mm_set1_epi8('a' - '0' - 10));
    return _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), pastNine);
}
#endif

// A word to be put in hex, with its eight digits made ahead on x86-64, so
// that two words' digits are made at once (hexWordPair).
struct HexWord {
    std::uint32_t value;
#if defined(SYMTEXT_HEX_WORDS)
    std::uint64_t text; // the eight digits as the bytes of a number stored in order
#endif
};

inline HexWord hexWord(std::uint32_t value) {
#if defined(SYMTEXT_HEX_WORDS)
    __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(__builtin_bswap32(value)));
    return {value, static_cast<std::uint64_t>(_mm_cvtsi128_si64(hexWordsText(bytes)))};
#else
    return {value};
#endif
}

// Two words whose digits are made at once, in one vector: 1.5 % fewer
// instructions on the dense benchmark mix and 2.0 % on the standard one than
// one word at a time (callgrind, 6 MiB of each). Elsewhere the pair is just
// its two words.
struct HexWordPair {
    HexWord first;
    HexWord second;
};
inline HexWordPair hexWordPair(std::uint32_t first, std::uint32_t second) {
#if defined(SYMTEXT_HEX_WORDS)
    __m128i bytes =
        _mm_cvtsi64_si128(static_cast<long long>(__builtin_bswap64(std::uint64_t{first} << 32 | second)));
    __m128i text = hexWordsText(bytes);
    return {{first, static_cast<std::uint64_t>(_mm_cvtsi128_si64(text))},
            {second, static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(text, text)))}};
#else
    return {{first}, {second}};
#endif
}

// A word as eight lowercase hex digits ("%08x"), the commonest field.
inline char *putHex8(char *p, const HexWord &word) {
#if defined(SYMTEXT_HEX_WORDS)
    std::memcpy(p, &word.text, 8);
    return p + 8;
#else
    for (int shift = 24; shift >= 0; shift -= 8) {
        p = putHexByte(p, static_cast<unsigned char>(word.value >> shift));
    }
    return p;
#endif
}

// A word in lowercase hex without leading zeros ("%x"), storing up to kHexRoom.
inline char *putHexBare(char *p, const HexWord &word) {
#if defined(SYMTEXT_HEX_WORDS)
    int digits = hexDigitCount(word.value);
    std::uint64_t text = word.text >> (8 * (8 - digits)); // the leading zeros dropped
    std::memcpy(p, &text, 8);
    return p + digits;
#else
    return putHex(p, word.value, 1, '0', kHexPairs);
#endif
}

// A word in lowercase hex right-aligned in eight columns of spaces ("%8x"),
// storing up to kHexRoom.
inline char *putHexRight8(char *p, const HexWord &word) {
#if defined(SYMTEXT_HEX_WORDS)
    std::uint64_t blank =
        (std::uint64_t{1} << (8 * (8 - hexDigitCount(word.value)))) - 1; // the leading zeros' bytes
    std::uint64_t text = (word.text & ~blank) | (0x2020202020202020u & blank);
    std::memcpy(p, &text, 8);
    return p + 8;
#else
    return putHex(p, word.value, 8, ' ', kHexPairs);
#endif
}

inline char *putHex8(char *p, std::uint32_t value) { return putHex8(p, hexWord(value)); }
inline char *putHexBare(char *p, std::uint32_t value) { return putHexBare(p, hexWord(value)); }
inline char *putHexRight8(char *p, std::uint32_t value) { return putHexRight8(p, hexWord(value)); }

// Puts a 16-bit value in decimal ("%u"), storing up to kDecimalRoom: every
// number the dump writes in decimal, an item's length or kind, is one.
inline char *putDecimal(char *p, std::uint16_t value) {
    if (value < 1000) {
        const char *entry = kSmallDecimals.entries[value];
        std::memcpy(p, entry, 4); // the length byte lands past the digits
        return p + entry[3];
    }
    // Four or five digits: two pairs, and a first digit for five.
    char *end = p + (value >= 10000 ? 5 : 4);
    std::memcpy(end - 2, kDecimalPairs.pairs[value % 100], 2);
    std::memcpy(end - 4, kDecimalPairs.pairs[value / 100 % 100], 2);
    if (value >= 10000) {
        *p = static_cast<char>('0' + value / 10000);
    }
    return end;
}

// An offset in the symbol file as the dump writes it ("%06X"): at least six
// uppercase hex digits, up to kHexRoom. Offsets grow item by item, so the
// test on their size goes the same way for millions of items in a row: 5.0 %
// fewer instructions on the standard benchmark mix, 8.0 % on the dense one,
// than counting the digits of every offset (callgrind, 6 MiB of each).
// Below 2^24 the six digits are two copies of three from kHexTriplesUpper,
// the second stored over the first's fourth byte and one byte past the
// digits: 1.4 % fewer instructions on the dense mix and 1.0 % on the
// standard one than three pairs from kHexPairsUpper.
inline char *putOffset(char *p, std::uint64_t offset) {
    if (offset <= 0xFFFFFF) {
        std::memcpy(p, kHexTriplesUpper.triples[offset >> 12], 4);
        std::memcpy(p + 3, kHexTriplesUpper.triples[offset & 0xFFF], 4);
        return p + 6;
    }
    return putHexDigits(p, offset, hexDigitCount(offset), kHexPairsUpper);
}
