#include "dumpers/raw_dump.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(SYMTEXT_X86_FORMS)
#include <immintrin.h>
#endif

#include "symfile/item_frame.h"
#include "text/line_text.h"
#include "text/number_text.h"

namespace {

// True for the 95 bytes from space to tilde, whatever the locale.
constexpr bool isPrintable(unsigned char b) { return b >= 0x20 && b <= 0x7E; }

// What one body byte writes, by whether the byte before it left a quoted run
// open: the run change (an opening tab and quote, or a closing quote and
// tab, or nothing), then the byte itself if printable or its two hex digits.
// Each entry is one number: up to four characters (kRawByteRoom) in its low
// four bytes, the first lowest, and how many of them count in the bytes
// above. One load then gives both, the same way on any machine.
constexpr int kQuotedRow = 256; // where the rows for bytes inside a run start
struct RawByteTable {
    std::uint64_t entries[2 * 256]; // [a quoted run is open * 256 + byte]
};
constexpr RawByteTable makeRawByteTable() {
    RawByteTable table{};
    for (int inQuote = 0; inQuote < 2; ++inQuote) {
        for (int b = 0; b < 256; ++b) {
            bool printable = isPrintable(static_cast<unsigned char>(b));
            char text[kRawByteRoom] = {};
            std::uint64_t n = 0;
            if (printable && inQuote == 0) {
                text[n++] = '\t';
                text[n++] = '"';
            } else if (!printable && inQuote == 1) {
                text[n++] = '"';
                text[n++] = '\t';
            }
            if (printable) {
                text[n++] = static_cast<char>(b);
            } else {
                text[n++] = kHexDigits[b >> 4];
                text[n++] = kHexDigits[b & 0xF];
            }
            std::uint64_t entry = n << 32;
            for (std::size_t i = 0; i < kRawByteRoom; ++i) {
                entry |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
            }
            table.entries[inQuote * kQuotedRow + b] = entry;
        }
    }
    return table;
}
constexpr RawByteTable kRawBytes = makeRawByteTable();

// For every byte, where the row that the byte after it uses starts: whether
// the byte leaves a quoted run open.
struct NextRowTable {
    std::uint16_t start[256];
};
constexpr NextRowTable makeNextRowTable() {
    NextRowTable table{};
    for (int b = 0; b < 256; ++b) {
        table.start[b] = isPrintable(static_cast<unsigned char>(b)) ? kQuotedRow : 0;
    }
    return table;
}
constexpr NextRowTable kNextRow = makeNextRowTable();

// One byte through the tables: all four characters of its entry go out and
// the write position moves on by those that count.
inline char *putRawByte(char *p, unsigned char b, unsigned &row) {
    std::uint64_t entry = kRawBytes.entries[row + b];
    row = kNextRow.start[b];
    for (std::size_t i = 0; i < kRawByteRoom; ++i) {
        p[i] = static_cast<char>(entry >> (8 * i));
    }
    return p + (entry >> 32);
}

#if defined(SYMTEXT_X86_FORMS)
// The vector forms, on x86-64 alone: against the portable form, the SSSE3
// one takes 19 % fewer instructions on the standard benchmark mix and 10 %
// on the dense one, whose bodies are short; the AVX2 one 28 % and 14 %
// (callgrind, 6 MiB of each). The program is built for the baseline
// x86-64 processor, which has SSE2 but neither SSSE3 nor AVX2, so only these
// functions are compiled for more (the target attribute), and a run calls
// them only once cpuFormRuns has asked the processor, through
// __builtin_cpu_supports, whether it has those instructions.
//
// A block of 16 or 32 body bytes is taken in one step. A compare finds its
// printable bytes; its hex digits come from a shuffle of each nibble into
// "0123456789abcdef". Then each group of four bytes is put by one shuffle of a
// vector that holds the group's eight hex digits, its four bytes, a tab and a
// quote: the shuffle's control, and how many of the 16 bytes it makes count,
// come from a table indexed by whether a run is open before the group and
// which of its four bytes are printable. A block of printable bytes inside an
// open run is stored as it stands. The body's last block, of fewer bytes, is
// loaded whole and put the same way, each group's text counted only as far
// as the body's bytes reach, so that no branch depends on its length.

// Which bytes of a group's vector its text is taken from.
constexpr int kGroupHex = 0;    // the two hex digits of byte j at 2j and 2j + 1
constexpr int kGroupBytes = 8;  // byte j itself at 8 + j
constexpr int kGroupTab = 12;   // '\t'
constexpr int kGroupQuote = 13; // '"'

// A group's entry, indexed by whether a run is open before the group (bit 0)
// and which of its bytes are printable (byte j: bit j + 1).
struct GroupEntry {
    unsigned char control[16];
    unsigned char size[16]; // [j]: the length of the text of the first j bytes
};
constexpr unsigned kGroupStates = 32;
constexpr unsigned kGroupStateBits = 5;
struct GroupTable {
    alignas(32) GroupEntry entries[kGroupStates];
};
static_assert(sizeof(GroupEntry) == 1u << kGroupStateBits, "an entry's offset is its index shifted by 5");
constexpr GroupTable makeGroupTable() {
    GroupTable table{};
    for (unsigned state = 0; state < kGroupStates; ++state) {
        GroupEntry &entry = table.entries[state];
        unsigned n = 0;
        bool open = (state & 1) != 0;
        for (unsigned j = 0; j < 4; ++j) {
            bool printable = (state >> (j + 1) & 1) != 0;
            if (printable && !open) {
                entry.control[n++] = kGroupTab;
                entry.control[n++] = kGroupQuote;
            } else if (!printable && open) {
                entry.control[n++] = kGroupQuote;
                entry.control[n++] = kGroupTab;
            }
            if (printable) {
                entry.control[n++] = static_cast<unsigned char>(kGroupBytes + j);
            } else {
                entry.control[n++] = static_cast<unsigned char>(kGroupHex + 2 * j);
                entry.control[n++] = static_cast<unsigned char>(kGroupHex + 2 * j + 1);
            }
            open = printable;
            entry.size[j + 1] = static_cast<unsigned char>(n);
        }
        for (; n < 16; ++n) {
            entry.control[n] = 0x80; // a zero byte, past the text
        }
    }
    return table;
}
constexpr GroupTable kGroups = makeGroupTable();
static_assert(4 * kRawByteRoom == sizeof kGroups.entries[0].control,
              "a group's text fills at most one block");
// Every block of 16 is stored where the text has reached, which lies at most
// kRawByteRoom a byte into the body's room; the last block reaches 16 past it.
static_assert(kRawBlockSlack >= sizeof kGroups.entries[0].control, "every store stays in the body's room");
// The last block is loaded whole from its first byte, which lies in the body.
static_assert(kReadPastItem >= 32 - 1, "the last block's load stays in the item's reach");

// The entry of group k, whose states lie at bit 4k of states shifted by 5.
inline const GroupEntry &groupEntry(std::uint64_t shiftedStates, unsigned k) {
    // A rotation, not a shift: the bits it takes lie clear of those that wrap
    // around, and with BMI2 it is one instruction that leaves its source as
    // it was (rorx), where a shift would cost a copy first.
    unsigned bits = 4 * k;
    std::uint64_t rotated = bits == 0 ? shiftedStates : shiftedStates >> bits | shiftedStates << (64 - bits);
    auto offset = static_cast<std::size_t>(rotated & (kGroupStates - 1) << kGroupStateBits);
    return *reinterpret_cast<const GroupEntry *>(reinterpret_cast<const unsigned char *>(kGroups.entries) +
                                                 offset);
}

// How many bytes of each group of the last block lie in the body, by how
// many of its bytes do.
struct LastBlockTable {
    unsigned char counts[33][8];
};
constexpr LastBlockTable makeLastBlockTable() {
    LastBlockTable table{};
    for (int n = 0; n <= 32; ++n) {
        for (int k = 0; k < 8; ++k) {
            int count = n - 4 * k;
            table.counts[n][k] = static_cast<unsigned char>(count < 0 ? 0 : count > 4 ? 4 : count);
        }
    }
    return table;
}
constexpr LastBlockTable kLastBlock = makeLastBlockTable();

// The vectors every block uses, loaded whole from here: GCC builds each of
// them from an immediate by two or three instructions at every call, and the
// forms are called once a body. One load each takes 2.0 % fewer instructions
// on the dense benchmark mix and 0.6 % on the standard one, whose bodies are
// longer (callgrind, 6 MiB of each, AVX2 form).
struct alignas(32) BlockConstants {
    unsigned char printableShift[32]; // 0x60: 0x20..0x7E move to -128..-34
    unsigned char printableLimit[32]; // -33, the first value past them
    unsigned char nibble[32];         // 0x0F
    char digits[32];                  // kHexDigits in each half
    char tabQuote[32];                // '\t' then '"' in each group of four
};
constexpr BlockConstants makeBlockConstants() {
    BlockConstants c{};
    for (int i = 0; i < 32; ++i) {
        c.printableShift[i] = 0x60;
        c.printableLimit[i] = static_cast<unsigned char>(-33);
        c.nibble[i] = 0x0F;
        c.digits[i] = kHexDigits[i % 16];
        c.tabQuote[i] = i % 4 == 0 ? '\t' : i % 4 == 1 ? '"' : '\0';
    }
    return c;
}
constexpr BlockConstants kBlock = makeBlockConstants();

// Each form takes the table's address once through an empty asm statement,
// which the compiler cannot see through, so that it keeps the loads.
inline const BlockConstants &blockConstants() {
    const BlockConstants *address = &kBlock;
    __asm__("" : "+r"(address));
    return *address;
}
SYMTEXT_SSSE3 inline __m128i block16(const void *constant) {
    return _mm_load_si128(static_cast<const __m128i *>(constant));
}
SYMTEXT_AVX2 inline __m256i block32(const void *constant) {
    return _mm256_load_si256(static_cast<const __m256i *>(constant));
}

// The bits of the printable bytes: 0x20..0x7E move to -128..-34.
SYMTEXT_SSSE3 inline unsigned printableBits(__m128i x, const BlockConstants &c) {
    __m128i moved = _mm_add_epi8(x, block16(c.printableShift));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(moved, block16(c.printableLimit))));
}

// The texts of the four groups of a block of 16, each in a block of its own.
struct GroupTexts {
    __m128i group[4];
};
SYMTEXT_SSSE3 inline GroupTexts groupTexts(__m128i x, std::uint64_t shiftedStates, const BlockConstants &c) {
    const __m128i digits = block16(c.digits);
    const __m128i nibble = block16(c.nibble);
    __m128i high = _mm_shuffle_epi8(digits, _mm_and_si128(_mm_srli_epi16(x, 4), nibble));
    __m128i low = _mm_shuffle_epi8(digits, _mm_and_si128(x, nibble));
    __m128i hex0 = _mm_unpacklo_epi8(high, low); // the digits of bytes 0 to 7
    __m128i hex1 = _mm_unpackhi_epi8(high, low); // of bytes 8 to 15
    const __m128i tabQuote = block16(c.tabQuote);
    __m128i bytes0 = _mm_unpacklo_epi32(x, tabQuote); // bytes 0-3, tab, quote, 0, 0, bytes 4-7, ...
    __m128i bytes1 = _mm_unpackhi_epi32(x, tabQuote);
    __m128i sources[4] = {_mm_unpacklo_epi64(hex0, bytes0), _mm_unpackhi_epi64(hex0, bytes0),
                          _mm_unpacklo_epi64(hex1, bytes1), _mm_unpackhi_epi64(hex1, bytes1)};
    GroupTexts texts;
    for (unsigned k = 0; k < 4; ++k) {
        const __m128i control =
            _mm_load_si128(reinterpret_cast<const __m128i *>(groupEntry(shiftedStates, k).control));
        texts.group[k] = _mm_shuffle_epi8(sources[k], control);
    }
    return texts;
}

SYMTEXT_SSSE3 inline char *putText(char *p, __m128i text, std::size_t size) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), text);
    return p + size;
}

// The last n bytes of a body, at most 16, after a run left open or not.
SYMTEXT_SSSE3 inline char *putLastBlock16(char *p, const unsigned char *data, std::size_t n,
                                          std::uint64_t open, const BlockConstants &c) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data));
    std::uint64_t shiftedStates = (std::uint64_t{printableBits(x, c)} << 1 | open) << kGroupStateBits;
    GroupTexts texts = groupTexts(x, shiftedStates, c);
    const unsigned char *counts = kLastBlock.counts[n];
    for (unsigned k = 0; k < 4; ++k) {
        p = putText(p, texts.group[k], groupEntry(shiftedStates, k).size[counts[k]]);
    }
    return p;
}

// The texts of the eight groups of a block of 32. The shuffles of AVX2 work
// in two halves of 16, so that each puts two groups, k and k + 4.
struct GroupTexts32 {
    __m256i group[4];
};
SYMTEXT_AVX2 inline GroupTexts32 groupTexts32(__m256i x, std::uint64_t shiftedStates,
                                              const BlockConstants &c) {
    const __m256i digits = block32(c.digits);
    const __m256i nibble = block32(c.nibble);
    __m256i high = _mm256_shuffle_epi8(digits, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble));
    __m256i low = _mm256_shuffle_epi8(digits, _mm256_and_si256(x, nibble));
    __m256i hex0 = _mm256_unpacklo_epi8(high, low); // bytes 0-7 and 16-23
    __m256i hex1 = _mm256_unpackhi_epi8(high, low); // bytes 8-15 and 24-31
    const __m256i tabQuote = block32(c.tabQuote);
    __m256i bytes0 = _mm256_unpacklo_epi32(x, tabQuote);
    __m256i bytes1 = _mm256_unpackhi_epi32(x, tabQuote);
    __m256i sources[4] = {_mm256_unpacklo_epi64(hex0, bytes0), _mm256_unpackhi_epi64(hex0, bytes0),
                          _mm256_unpacklo_epi64(hex1, bytes1), _mm256_unpackhi_epi64(hex1, bytes1)};
    GroupTexts32 texts;
    for (unsigned k = 0; k < 4; ++k) {
        __m128i first =
            _mm_load_si128(reinterpret_cast<const __m128i *>(groupEntry(shiftedStates, k).control));
        __m128i second =
            _mm_load_si128(reinterpret_cast<const __m128i *>(groupEntry(shiftedStates, k + 4).control));
        texts.group[k] = _mm256_shuffle_epi8(
            sources[k], _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1));
    }
    return texts;
}

SYMTEXT_AVX2 inline unsigned printableBits32(__m256i x, const BlockConstants &c) {
    __m256i moved = _mm256_add_epi8(x, block32(c.printableShift));
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(block32(c.printableLimit), moved)));
}

// The last block of the AVX2 form, of at most 32 bytes.
SYMTEXT_AVX2 inline char *putLastBlockAvx2(char *p, const unsigned char *data, std::size_t left,
                                           std::uint64_t open, const BlockConstants &c) {
    if (left <= 16) {
        return putLastBlock16(p, data, left, open, c);
    }
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data));
    std::uint64_t shiftedStates = (std::uint64_t{printableBits32(x, c)} << 1 | open) << kGroupStateBits;
    GroupTexts32 texts = groupTexts32(x, shiftedStates, c);
    const unsigned char *counts = kLastBlock.counts[left];
    for (unsigned k = 0; k < 4; ++k) {
        p = putText(p, _mm256_castsi256_si128(texts.group[k]), groupEntry(shiftedStates, k).size[counts[k]]);
    }
    for (unsigned k = 0; k < 4; ++k) {
        p = putText(p, _mm256_extracti128_si256(texts.group[k], 1),
                    groupEntry(shiftedStates, k + 4).size[counts[k + 4]]);
    }
    return p;
}

// A block of 32 body bytes, whose states (printable bits above the run's
// open bit) are given.
SYMTEXT_AVX2 inline char *putBlock32(char *p, __m256i x, std::uint64_t states, const BlockConstants &c) {
    GroupTexts32 texts = groupTexts32(x, states << kGroupStateBits, c);
    for (unsigned k = 0; k < 4; ++k) {
        p = putText(p, _mm256_castsi256_si128(texts.group[k]),
                    groupEntry(states << kGroupStateBits, k).size[4]);
    }
    for (unsigned k = 0; k < 4; ++k) {
        p = putText(p, _mm256_extracti128_si256(texts.group[k], 1),
                    groupEntry(states << kGroupStateBits, k + 4).size[4]);
    }
    return p;
}

// The AVX2 form keeps the bodies of 32 bytes or more out of line, so that
// only their paths save the registers their blocks need: the shorter bodies,
// most of them on the dense benchmark mix, take their one block without a
// frame. 1.6 % fewer instructions on the dense mix, 0.1 % more on the
// standard one (callgrind, 6 MiB of each); the same split costs the SSSE3
// form 0.1 % on both, so it has none.
//
// Bodies of 32 to 63 bytes, the rest of the dense mix's, are one block and
// the last, without the loop: 1.8 % fewer instructions on the dense mix,
// 0.1 % on the standard one, than the loop.
__attribute__((noinline)) SYMTEXT_AVX2 char *putTwoBlocksAvx2(char *p, const unsigned char *data,
                                                              std::size_t size) {
    const BlockConstants &c = blockConstants();
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data));
    std::uint64_t states = std::uint64_t{printableBits32(x, c)} << 1;
    p = putBlock32(p, x, states, c);
    return putLastBlockAvx2(p, data + 32, size - 32, states >> 32, c);
}

// Bodies of 64 bytes or more.
__attribute__((noinline)) SYMTEXT_AVX2 char *putLongRawBodyAvx2(char *p, const unsigned char *data,
                                                                std::size_t size) {
    const BlockConstants &c = blockConstants();
    std::uint64_t open = 0;
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + i));
        std::uint64_t states = std::uint64_t{printableBits32(x, c)} << 1 | open;
        open = states >> 32;
        if (states == 0x1FFFFFFFF) {
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), x);
            p += 32;
            continue;
        }
        p = putBlock32(p, x, states, c);
    }
    return putLastBlockAvx2(p, data + i, size - i, open, c);
}

#endif // SYMTEXT_X86_FORMS

} // namespace

// The portable form: four bytes to a turn, without a branch per byte, as the
// bytes of a turn depend on each other only through the write position.
// Against one byte a turn, 11 % fewer instructions on the standard benchmark
// mix, 8.1 % on the dense one; against a branch per byte instead of the
// tables, 47 % and 36 % (callgrind, 6 MiB of each).
char *putRawBody(char *p, const unsigned char *data, std::size_t size) {
    unsigned row = 0; // the body starts outside a quoted run
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            p = putRawByte(p, data[i + k], row);
        }
    }
    for (; i < size; ++i) {
        p = putRawByte(p, data[i], row);
    }
    return p;
}

#if defined(SYMTEXT_X86_FORMS)
// The SSSE3 form: 16 bytes a step.
SYMTEXT_SSSE3 char *putRawBodySsse3(char *p, const unsigned char *data, std::size_t size) {
    const BlockConstants &c = blockConstants();
    std::uint64_t open = 0;
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        std::uint64_t states = std::uint64_t{printableBits(x, c)} << 1 | open;
        open = states >> 16;
        if (states == 0x1FFFF) {
            p = putText(p, x, 16);
            continue;
        }
        GroupTexts texts = groupTexts(x, states << kGroupStateBits, c);
        for (unsigned k = 0; k < 4; ++k) {
            p = putText(p, texts.group[k], groupEntry(states << kGroupStateBits, k).size[4]);
        }
    }
    return putLastBlock16(p, data + i, size - i, open, c);
}

// The AVX2 form: 32 bytes a step.
SYMTEXT_AVX2 char *putRawBodyAvx2(char *p, const unsigned char *data, std::size_t size) {
    if (size < 32) {
        return putLastBlockAvx2(p, data, size, 0, blockConstants());
    }
    if (size < 64) {
        return putTwoBlocksAvx2(p, data, size);
    }
    return putLongRawBodyAvx2(p, data, size);
}
#endif

bool cpuFormRuns(CpuForm form) {
    switch (form) {
    case CpuForm::portable:
        return true;
#if defined(SYMTEXT_X86_FORMS)
    case CpuForm::ssse3:
        return __builtin_cpu_supports("ssse3");
    case CpuForm::avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
#endif
    default:
        return false;
    }
}

// Each form's function, in the order of CpuForm: a table of the functions
// called through a pointer, which the package test finds to see that each
// starts with a landing pad for the processor's control-flow checks.
constexpr RawBodyPut kRawBodyForms[] = {
    putRawBody,
#if defined(SYMTEXT_X86_FORMS)
    putRawBodySsse3,
    putRawBodyAvx2,
#else
    putRawBody,
    putRawBody,
#endif
};
static_assert(sizeof kRawBodyForms / sizeof kRawBodyForms[0] == sizeof kCpuForms / sizeof kCpuForms[0],
              "a function for every form");

RawBodyPut rawBodyForm(CpuForm form) { return kRawBodyForms[static_cast<std::size_t>(form)]; }

const char *cpuFormName(CpuForm form) {
    switch (form) {
    case CpuForm::ssse3:
        return "ssse3";
    case CpuForm::avx2:
        return "avx2";
    default:
        return "portable";
    }
}

CpuForm cpuFormFor(const char *asked) {
    for (CpuForm form : kCpuForms) {
        if (asked != nullptr && std::strcmp(asked, cpuFormName(form)) == 0 && cpuFormRuns(form)) {
            return form;
        }
    }
    CpuForm best = CpuForm::portable;
    for (CpuForm form : kCpuForms) {
        if (cpuFormRuns(form)) {
            best = form; // the forms run from the slowest to the fastest
        }
    }
    return best;
}
