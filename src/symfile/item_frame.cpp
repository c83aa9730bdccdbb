#include "symfile/item_frame.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "streams/run_end.h"
#include "text/line_text.h"
#include "text/number_text.h"

void dumpTrailingBytes(DumpState &state) {
    if (state.remaining <= 0) {
        return;
    }
    auto n = static_cast<std::size_t>(state.remaining);
    const unsigned char *data = readBytes(state, n);
    char *out = reserveOutput(state, trailingBytesRoom(n));
    char *p = putLiteral(out, kTrailingStart);
    for (std::size_t i = 0; i < n; ++i) {
        p = putHexByte(p, data[i]);
    }
    commitOutput(state, p);
    state.remaining = 0;
}

void abortItem(DumpState &state) {
    writeLiteral(state, "?????");
    // "item at 00000E: kind 7 cannot be 20 bytes long": the item named by its
    // offset as its header line shows it. Nothing of it has been charged yet,
    // so remaining is still its length.
    char reason[textRoom("item at ", kHexRoom, ": kind ", kDecimalRoom, " cannot be ", kDecimalRoom,
                         " bytes long") +
                1];
    char *p = putOffset(putLiteral(reason, "item at "),
                        static_cast<std::uint64_t>(shownItemOffset(state.itemStart)));
    p = putDecimal(putLiteral(p, ": kind "), state.kind);
    p = putDecimal(putLiteral(p, " cannot be "), static_cast<std::uint16_t>(state.remaining));
    *putLiteral(p, " bytes long") = '\0';
    failRun(state, state.input.path, reason);
}

namespace {

// The note's text: what is odd, before and after the offset of the item, or
// of the header cut short, which has no header line.
struct OddItemText {
    std::string_view before;
    std::string_view after;
};
constexpr OddItemText kHeaderCut = {"the file ends inside the header that starts at ",
                                    "; the dump leaves it out"};
constexpr OddItemText kPastTheFile = {"the item at ",
                                      " runs past the end of the file; its missing bytes read as 0xFF"};
constexpr OddItemText kPastItsEnd = {
    "the item at ", " reads past its own end; the bytes after it are read into it and dumped again"};
static_assert(std::max({kHeaderCut.before.size() + kHeaderCut.after.size(),
                        kPastTheFile.before.size() + kPastTheFile.after.size(),
                        kPastItsEnd.before.size() + kPastItsEnd.after.size()}) +
                      kHexRoom.size <
                  kOddItemNoteRoom,
              "every note has room, with its terminating null");

void noteOddItem(DumpState &state, const OddItemText &text, std::int64_t offset) {
    if (state.oddItemNote[0] != '\0') {
        return;
    }
    char *p = std::copy(text.before.begin(), text.before.end(), state.oddItemNote);
    p = putOffset(p, static_cast<std::uint64_t>(offset));
    *std::copy(text.after.begin(), text.after.end(), p) = '\0';
}

} // namespace

void noteHeaderCut(DumpState &state, std::int64_t headerStart) {
    noteOddItem(state, kHeaderCut, headerStart);
}

void noteReadPast(DumpState &state, bool pastTheFile) {
    noteOddItem(state, pastTheFile ? kPastTheFile : kPastItsEnd, shownItemOffset(state.itemStart));
}
