#include "dumpers/fixed_kinds.h"

#include <cstdint>

#include "dumpers/decoded_kinds.h"
#include "streams/dump_writer.h"
#include "symfile/item_frame.h"
#include "symfile/readers.h"
#include "text/line_text.h"

// Four words and a name: "\t(%08x) %08x ^%x:@%08x " then the name. The
// shortest item taken is 16 bytes, although the words alone end at 20.
void dumpKind4(DumpState &state) {
    std::size_t itemEnd = openItemFrame<decodedKind(4).shortest>(state);
    const unsigned char *words = readBytes(state, 16);
    HexWordPair w12 = hexWordPair(be32At(words), be32At(words + 4));
    HexWordPair w34 = hexWordPair(be32At(words + 8), be32At(words + 12));
    state.remaining -= 20;
    CountedName name = readCountedName(state, state.remaining);
    char *out = reserveOutput(state, kKind4WordsRoom + countedNameRoom(name.size));
    char *p = putHex8(putLiteral(out, "\t("), w12.first);
    p = putHex8(putLiteral(p, ") "), w12.second);
    p = putHexBare(putLiteral(p, " ^"), w34.first);
    p = putHex8(putLiteral(p, ":@"), w34.second);
    commitOutput(state, putCountedName(putLiteral(p, " "), name));
    closeItemFrame(state, itemEnd);
}

// One word and a name: "\t(%08x) " then the name.
void dumpKind5(DumpState &state) {
    std::size_t itemEnd = openItemFrame<decodedKind(5).shortest>(state);
    std::uint32_t w1 = readBe32(state);
    state.remaining -= 8;
    CountedName name = readCountedName(state, state.remaining);
    char *out = reserveOutput(state, kKind5WordsRoom + countedNameRoom(name.size));
    commitOutput(state, putCountedName(putLiteral(putHex8(putLiteral(out, "\t("), w1), ") "), name));
    closeItemFrame(state, itemEnd);
}

// Exactly five words, "\t%x %8x (%08x) %x %x", in an item of its shortest
// length and no other. Reading them leaves the input at the item's end, so
// this kind needs no frame.
void dumpKind7(DumpState &state) {
    constexpr std::int32_t kLength = decodedKind(7).shortest;
    if (state.remaining != kLength) {
        abortItem(state);
    }
    const unsigned char *words = readBytes(state, 20);
    HexWordPair w12 = hexWordPair(be32At(words), be32At(words + 4));
    HexWordPair w34 = hexWordPair(be32At(words + 8), be32At(words + 12));
    std::uint32_t w5 = be32At(words + 16);
    char *out = reserveOutput(state, kKind7WordsRoom + kLineEndSize);
    char *p = putHexBare(putLiteral(out, "\t"), w12.first);
    p = putHexRight8(putLiteral(p, " "), w12.second);
    p = putHex8(putLiteral(p, " ("), w34.first);
    p = putHexBare(putLiteral(p, ") "), w34.second);
    p = putHexBare(putLiteral(p, " "), w5);
    commitOutput(state, putLineEnd(p));
}
