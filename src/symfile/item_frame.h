// The frame shared by the dumpers of kinds with a layout: the length test,
// counted names, the bytes the layout leaves unexplained and the jump to the
// item's end; and how far any item reads, which the item loop makes ready.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/dump_state.h"
#include "streams/dump_writer.h"
#include "symfile/readers.h"
#include "text/line_text.h"
#include "text/name_text.h"
#include "text/number_text.h"

constexpr std::size_t kItemHeaderSize = 4; // its length and kind, 16 bits each
constexpr std::size_t kLongestItem = 0xFFFF;

// The furthest an item reads past its end: a list entry that starts on the
// item's last byte, with two words and a counted name of 255 characters,
// whose copy and line-feed search load up to kNameCopySlack bytes past them.
// Every other read ends sooner, the next item's header among them.
constexpr std::size_t kReadPastItem = 2 * 4 + 1 + 255 + kNameCopySlack - 1;
static_assert(kReadPastItem >= 2 * kItemHeaderSize, "the next header lies in reach, whatever the length");

// The bytes an item of the given length can read from the end of its header.
constexpr std::size_t itemReach(std::size_t length) { return length + kReadPastItem - kItemHeaderSize; }

// An item is named, in its header line and in every message, by the offset
// of its kind field, which follows the two bytes of its length.
constexpr std::int64_t kKindFieldOffset = 2;
inline std::int64_t shownItemOffset(std::int64_t itemStart) { return itemStart + kKindFieldOffset; }

// The first item that is not as its length says is noted for the end of the
// run, which says so after the dump (state.oddItemNote); the dump leaves
// such an item as it is. Later ones are not noted.
//
// The file ends inside the header that starts at headerStart, which is left
// out of the dump.
void noteHeaderCut(DumpState &state, std::int64_t headerStart);

// The current item read past the end of the file, where every missing byte
// reads 0xFF, or past itemEnd, its own end, into the bytes after it, which
// are dumped again as the items that follow.
void noteReadPast(DumpState &state, bool pastTheFile);
inline void noteItemReadPast(DumpState &state, std::size_t itemEnd) {
    const InputStream &in = state.input;
    if (in.pos > in.len || in.pos > itemEnd) {
        noteReadPast(state, in.pos > in.len);
    }
}

// A counted name: count byte, characters, pad to a multiple of four, which
// putCountedName writes as [n]"chars" with any pad bytes in hex after two
// tabs. Characters past the end of the file are the byte 0xFF, written as it
// stands like any other.
//
// The dumpers read the name first and put it in the one reservation of its
// line, with the words and literals around it: 1.0 % fewer instructions on
// the standard benchmark mix and 0.6 % on the dense one than a reservation
// for each (callgrind, 6 MiB of each).
struct CountedName {
    const unsigned char *chars;
    std::uint8_t size;
    std::uint8_t pad;
};
// Reads the name and charges all of it to count. The count is looked at
// where it lies and the whole name taken in one read, which moves the input
// once: 1.1 % fewer instructions on the standard mix, 0.7 % on the dense
// one, than reading the count first.
inline CountedName readCountedName(DumpState &state, std::int32_t &count) {
    const InputStream &in = state.input;
    SYMTEXT_CHECK(in.pos < in.limit);
    std::uint8_t n = in.bytes[in.pos];
    auto pad = static_cast<std::uint8_t>(3 - n % 4);
    std::size_t size = 1 + n + pad;
    const unsigned char *bytes = readBytes(state, size);
    count -= static_cast<std::int32_t>(size);
    return {bytes + 1, n, pad};
}
inline char *putCountedName(char *out, const CountedName &name) {
    return putCountedName(out, name.chars, name.size, name.pad);
}

// Writes the item's unexplained bytes after "\t?? pad ?? " in hex. Nothing is
// written or read when none are left, nor when the layout overran the item.
void dumpTrailingBytes(DumpState &state);
constexpr char kTrailingStart[] = "\t?? pad ?? ";
constexpr std::size_t trailingBytesRoom(std::size_t n) {
    return textRoom(kTrailingStart) + n * kHexByteRoom.size;
}

// The bytes of an item of the given length after its header and the first
// skipped bytes of its body (its words, say).
constexpr std::size_t bodyBytes(std::size_t length, std::size_t skipped = 0) {
    return length > kItemHeaderSize + skipped ? length - kItemHeaderSize - skipped : 0;
}

// The most text a counted name and the trailing bytes after it write in an
// item of the given length, with the name's copy slack: a bound for the
// kinds that end so.
constexpr std::size_t longestNameAndTrailingText(std::size_t length) {
    return countedNameRoom(255) + trailingBytesRoom(bodyBytes(length));
}

// Ends the run on an item whose length its kind cannot have: "?????" and
// exit status 1, after everything written so far has reached its file.
[[noreturn]] void abortItem(DumpState &state);

// The frame's start: aborts unless the item is at least kShortest bytes
// long, the shortest length its kind takes, and returns where in the window
// the item ends.
template <std::int32_t kShortest> inline std::size_t openItemFrame(DumpState &state) {
    if (state.remaining < kShortest) {
        abortItem(state);
    }
    // The input stands just past the header.
    return state.input.pos + static_cast<std::size_t>(state.remaining) - kItemHeaderSize;
}

// The frame's end: the trailing bytes and the line end, then the input moved
// to itemEnd. A name or entry may have run past the item, into the items
// after it or past the end of the file, which is noted first.
inline void closeItemFrame(DumpState &state, std::size_t itemEnd) {
    dumpTrailingBytes(state);
    writeLineEnd(state);
    noteItemReadPast(state, itemEnd);
    state.input.pos = itemEnd;
}
