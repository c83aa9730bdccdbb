// The text of a counted name: "[%2d]\"" for its count, then its bytes as
// they stand, except that each line feed becomes CR LF, the closing quote,
// and, when it has a pad, two tabs and the pad's bytes in hex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/line_text.h"
#include "text/number_text.h"

// The text that opens a counted name, for every count. Eight bytes an entry,
// so that one fixed copy takes any of them: 1.9 % fewer instructions than a
// copy of the exact size on the standard mix, 1.3 % on the dense one
// (callgrind, 6 MiB of each benchmark mix, as for every figure below).
struct CountText {
    char text[7];
    unsigned char size;
};
struct CountTextTable {
    CountText counts[256];
};
extern const CountTextTable kCountTexts;
static_assert(sizeof(CountText) == 8, "a count text is put with one fixed copy of 8 bytes");

// A name's bytes, each line feed as CR LF: up to two characters a byte.
inline char *putNameText(char *p, const unsigned char *data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (data[i] == '\n') {
            p = putLineEnd(p);
        } else {
            *p++ = static_cast<char>(data[i]);
        }
    }
    return p;
}
constexpr std::size_t nameTextRoom(std::size_t n) { return n * kLineEndSize; }

// The fast form of putNameText, for names whose bytes lie in a window with
// room after them. Without a line feed the bytes are copied in fixed steps
// of 32 and 16 bytes, which may load and store up to kNameCopySlack bytes
// past the name: the caller leaves that room in the window and in the
// output. A copy of the exact length costs more for names this short than
// the bytes it saves: the fixed steps take 2.8 % fewer instructions on the
// standard mix, 1.9 % on the dense one.
constexpr std::size_t kNameCopySlack = 32;

// Whether a line feed is among the first n of the bytes at data: the C
// library's search, for the names the fast path below leaves.
inline bool holdsLineFeed(const unsigned char *data, std::size_t n) {
    return std::memchr(data, '\n', n) != nullptr;
}

#if defined(__SSE2__)
// The bits of the line feeds among the 16 bytes of block.
inline std::uint64_t lineFeedBits(__m128i block) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))));
}
#endif

inline char *putNameTextFast(char *p, const unsigned char *data, std::size_t n) {
#if defined(__SSE2__)
    // With SSE2, as on every x86-64 machine, a name of up to 32 bytes is
    // loaded in two blocks of 16 and one of up to 64 in four, searched for
    // line feeds there and stored from there: no load goes further past the
    // name than kNameCopySlack, nor any store past its text. Against the C
    // library's search, a call, for every name: 2.7 % more instructions on
    // the standard mix, 1.4 % on the dense one; against it for the names past
    // 32 bytes, copied 16 bytes a step, and the blocks of the shorter ones
    // loaded again for their copy: 0.5 % and 1.1 %.
    static_assert(kNameCopySlack >= 32, "a name up to 32 bytes loads and stores 32");
    static_assert(64 - 33 <= kNameCopySlack && nameTextRoom(33) + kNameCopySlack >= 64,
                  "a name of 33 bytes loads and stores 64");
    const auto *in = reinterpret_cast<const __m128i *>(data);
    auto *out = reinterpret_cast<__m128i *>(p);
    if (n <= 32) {
        __m128i b0 = _mm_loadu_si128(in);
        __m128i b1 = _mm_loadu_si128(in + 1);
        std::uint64_t found = lineFeedBits(b0) | lineFeedBits(b1) << 16;
        if ((found & ((std::uint64_t{1} << n) - 1)) != 0) {
            return putNameText(p, data, n);
        }
        _mm_storeu_si128(out, b0);
        _mm_storeu_si128(out + 1, b1);
        return p + n;
    }
    if (n <= 64) {
        __m128i b0 = _mm_loadu_si128(in);
        __m128i b1 = _mm_loadu_si128(in + 1);
        __m128i b2 = _mm_loadu_si128(in + 2);
        __m128i b3 = _mm_loadu_si128(in + 3);
        std::uint64_t found =
            lineFeedBits(b0) | lineFeedBits(b1) << 16 | lineFeedBits(b2) << 32 | lineFeedBits(b3) << 48;
        std::uint64_t inName = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
        if ((found & inName) != 0) {
            return putNameText(p, data, n);
        }
        _mm_storeu_si128(out, b0);
        _mm_storeu_si128(out + 1, b1);
        _mm_storeu_si128(out + 2, b2);
        _mm_storeu_si128(out + 3, b3);
        return p + n;
    }
#endif
    if (holdsLineFeed(data, n)) {
        return putNameText(p, data, n);
    }
    static_assert(kNameCopySlack >= 32, "the copy stores 32 bytes for any name up to 32");
    if (n <= 32) {
        std::memcpy(p, data, 32);
    } else {
        for (std::size_t i = 0; i < n; i += 16) {
            std::memcpy(p + i, data + i, 16);
        }
    }
    return p + n;
}

// What follows a name's characters: its closing quote, then, when it has a
// pad, two tabs and the pad's hex. The hex of three bytes is always put, and
// the pad's kept.
constexpr char kNameClose[] = "\"\t\t";
constexpr std::size_t kNameCloseRoom = textRoom(kNameClose, kHexByteRoom, kHexByteRoom, kHexByteRoom);

// How many of those bytes count, by the number of pad bytes (3 - n % 4 for
// a count n, so below 4), from a table: 1.3 % fewer instructions on the
// standard benchmark mix and 0.7 % on the dense one (callgrind, 6 MiB of
// each, AVX2 form) than a test of the pad.
constexpr std::size_t nameCloseSize(std::size_t pad) {
    return pad == 0 ? 1 : sizeof kNameClose - 1 + kHexByteRoom.size * pad;
}
struct NameCloseSizes {
    unsigned char byPad[4];
};
constexpr NameCloseSizes kNameCloseSizes = {
    {nameCloseSize(0), nameCloseSize(1), nameCloseSize(2), nameCloseSize(3)}};

// The room a name of n characters takes: its count text, its text with the
// copy's slack, and the bytes after it.
constexpr std::size_t countedNameRoom(std::size_t n) {
    return sizeof(CountText) + nameTextRoom(n) + kNameCopySlack + kNameCloseRoom;
}

// Puts the text of the name whose n characters lie at chars, followed by its
// pad bytes and kNameCopySlack bytes that may be read, into countedNameRoom(n)
// bytes at out. Returns the end of the text.
inline char *putCountedName(char *out, const unsigned char *chars, std::size_t n, std::size_t pad) {
    const CountText &countText = kCountTexts.counts[n];
    std::memcpy(out, countText.text, sizeof countText);
    char *p = putNameTextFast(out + countText.size, chars, n);
    putHexByte(putHexByte(putHexByte(putLiteral(p, kNameClose), chars[n]), chars[n + 1]), chars[n + 2]);
    return p + kNameCloseSizes.byPad[pad];
}
