#include "dumpers/list_kinds.h"

#include <cstdint>

#include "dumpers/decoded_kinds.h"
#include "streams/dump_writer.h"
#include "symfile/item_frame.h"
#include "symfile/readers.h"
#include "text/line_text.h"

// The count M of both lists is never checked against the length, so a list
// ends as soon as nothing of its item is left, whatever M still promises: a
// hostile count costs no more than the item's own bytes.

// "\t#%08x =%08x" with M and W2, then M entries, each on a line of its own as
// "\t+%08x (%08x) " with E1 and E2 and a name.
void dumpKind6(DumpState &state) {
    std::size_t itemEnd = openItemFrame<decodedKind(6).shortest>(state);
    const unsigned char *words = readBytes(state, 8);
    std::uint32_t m = be32At(words);
    HexWordPair head = hexWordPair(m, be32At(words + 4));
    state.remaining -= 12;
    char *out = reserveOutput(state, kKind6HeadRoom);
    char *p = putHex8(putLiteral(out, "\t#"), head.first);
    commitOutput(state, putLineEnd(putHex8(putLiteral(p, " ="), head.second)));
    for (std::uint32_t count = m; count > 0 && state.remaining > 0; --count) {
        words = readBytes(state, 8);
        HexWordPair entry = hexWordPair(be32At(words), be32At(words + 4));
        state.remaining -= 8;
        CountedName name = readCountedName(state, state.remaining);
        out = reserveOutput(state, kKind6EntryRoom + countedNameRoom(name.size) + kLineEndSize);
        p = putHex8(putLiteral(out, "\t+"), entry.first);
        p = putLiteral(putHex8(putLiteral(p, " ("), entry.second), ") ");
        commitOutput(state, putLineEnd(putCountedName(p, name)));
    }
    closeItemFrame(state, itemEnd);
}

// "\t%08x #%08x %08x" with W1, M and W3, then M names, each on a line of its
// own after two tabs. The shortest item taken is 20 bytes, although the words
// alone end at 16.
void dumpKind11(DumpState &state) {
    std::size_t itemEnd = openItemFrame<decodedKind(11).shortest>(state);
    const unsigned char *words = readBytes(state, 12);
    std::uint32_t m = be32At(words + 4);
    HexWordPair first = hexWordPair(be32At(words), m);
    std::uint32_t w3 = be32At(words + 8);
    state.remaining -= 16;
    char *out = reserveOutput(state, kKind11HeadRoom);
    char *p = putHex8(putLiteral(out, "\t"), first.first);
    p = putHex8(putLiteral(p, " #"), first.second);
    commitOutput(state, putHex8(putLiteral(p, " "), w3));
    for (std::uint32_t count = m; count > 0 && state.remaining > 0; --count) {
        CountedName name = readCountedName(state, state.remaining);
        out = reserveOutput(state, textRoom(kKind11NameBreak) + countedNameRoom(name.size));
        commitOutput(state, putCountedName(putLiteral(out, kKind11NameBreak), name));
    }
    closeItemFrame(state, itemEnd);
}
