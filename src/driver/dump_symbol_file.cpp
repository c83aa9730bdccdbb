#include "driver/dump_symbol_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "dumpers/decoded_kinds.h"
#include "dumpers/raw_dump.h"
#include "streams/buffer_checks.h"
#include "streams/console.h"
#include "streams/dump_writer.h"
#include "streams/run_end.h"
#include "symfile/readers.h"
#include "system/system_calls.h"
#include "text/line_text.h"
#include "text/number_text.h"

namespace {

// Whether each kind up to the highest in the table of decoded kinds is in
// the table; every kind not in it is dumped raw, by the item loop itself.
struct DecodedKindFlags {
    bool byKind[kHighestDecodedKind + 1];
};
constexpr DecodedKindFlags makeDecodedKindFlags() {
    DecodedKindFlags flags{};
    for (const DecodedKind &kind : kDecodedKinds) {
        flags.byKind[kind.number] = true;
    }
    return flags;
}
constexpr DecodedKindFlags kDecodedKindFlags = makeDecodedKindFlags();
// Kind 0 is dumped raw like every kind past the table, which kindIndex sends
// to its entry, so the choice of index needs no branch.
static_assert(!kDecodedKindFlags.byKind[0], "kind 0 is dumped raw");

// Dumps an item of a decoded kind by the dumper of its row, found by a test
// of each row in turn. Each dumper is called directly, here alone, so that
// the compiler takes it into the item loop, without a frame of its own: 1.3 %
// fewer instructions on the dense benchmark mix and 2.2 % on the standard
// one (callgrind, 6 MiB of each, AVX2 form) than a call through a table of
// the dumpers' addresses.
template <std::size_t... Row> void dumpDecodedItem(DumpState &state, std::index_sequence<Row...>) {
    static_cast<void>(
        ((state.kind == kDecodedKinds[Row].number && (kDecodedKinds[Row].dump(state), true)) || ...));
}
constexpr std::size_t kDecodedKindCount = sizeof kDecodedKinds / sizeof kDecodedKinds[0];

std::size_t kindIndex(std::uint16_t kind) { return kind <= kHighestDecodedKind ? kind : 0; }

// The holds the item loop makes before an item (holdInput, holdOutput,
// holdConsole) are made once for a run of short items. After the holds of
// an item of at most kHeldItemLength bytes, itemsHeldAhead counts the items
// after it for which the same holds would refill and flush nothing, as long
// as each of them is of at most kHeldItemLength bytes too: each of those
// ends at most kHeldItemLength bytes after the one before, reads no further
// than itemReach(kHeldItemLength) from the end of its header, writes at most
// kHeldItemText to the dump and a kind to the console. Those items go
// without holds, and the window and the buffers move where they would have
// with them. 3.1 % fewer instructions on the dense benchmark mix and 2.2 %
// on the standard one (callgrind, 6 MiB of each, AVX2 form) than the holds
// of every item; runs of items of at most 128, 512 or 1,024 bytes save less.
constexpr std::size_t kHeldItemReach = itemReach(kHeldItemLength);
constexpr std::size_t kHeldItemText = kHeaderLineRoom + longestBodyText(kHeldItemLength) + kLineEndSize;
static_assert(kHeldItemLength >= kItemHeaderSize, "an item shorter than its header takes the header's bytes");

std::size_t itemsHeldAhead(const DumpState &state) {
    const InputStream &in = state.input;
    const OutputBuffer &out = state.output;
    const ConsoleBuffer &console = state.console;
    // The input stands past the header of the item just held, which took
    // its own reach and leaves kLongestItemText and a kind's room.
    std::size_t window = in.limit - in.pos;
    std::size_t items = window >= kHeldItemReach ? (window - kHeldItemReach) / kHeldItemLength : 0;
    items = std::min(items, (out.capacity - out.len - kLongestItemText) / kHeldItemText);
    return std::min(items, (console.capacity - console.len - kConsoleKindRoom) / kConsoleKindRoom);
}

// An item held by an earlier one's holds. The checked build makes sure that
// its own holds would refill and flush nothing, and makes them, for the
// limits they mark.
void checkHeldItem(DumpState &state, std::uint16_t length) {
#if defined(SYMTEXT_CHECKED)
    SYMTEXT_CHECK(state.input.limit - state.input.pos >= itemReach(length));
    SYMTEXT_CHECK(state.output.capacity - state.output.len >= kLongestItemText);
    SYMTEXT_CHECK(state.console.capacity - state.console.len >= kConsoleKindRoom);
    holdInput(state, itemReach(length));
    holdOutput(state, kLongestItemText);
#else
    static_cast<void>(state);
    static_cast<void>(length);
#endif
}

// Checked builds: holds the item's text to what its kind's row says an item
// of its length writes at most.
void narrowToItem(DumpState &state, std::uint16_t kind, std::uint16_t length) {
#if defined(SYMTEXT_CHECKED)
    std::size_t longest = longestRawText(length);
    for (const DecodedKind &row : kDecodedKinds) {
        if (row.number == kind) {
            longest = row.longestText(length);
        }
    }
    narrowOutputHold(state, kHeaderLineRoom + longest + kLineEndSize);
#else
    static_cast<void>(state);
    static_cast<void>(kind);
    static_cast<void>(length);
#endif
}

// The header line's text for the length, ": (%d) [", for every length below
// 1000, in a block of 16 bytes with its size in the last, so that one fixed
// copy puts any of them; longer items are rare. 1.8 % fewer instructions on
// the dense benchmark mix and 1.2 % on the standard one (callgrind, 6 MiB of
// each) than the length's digits put between its literals.
constexpr std::uint16_t kLengthTextCount = 1000;
struct LengthText {
    char text[kLengthTextBlock - 1];
    unsigned char size;
};
struct LengthTextTable {
    LengthText lengths[kLengthTextCount];
};
static_assert(sizeof(LengthText) == kLengthTextBlock, "a length's text is put with one fixed copy");
constexpr LengthTextTable makeLengthTextTable() {
    LengthTextTable table{};
    for (int length = 0; length < kLengthTextCount; ++length) {
        LengthText &entry = table.lengths[length];
        int n = 0;
        for (const char *c = ": ("; *c != '\0'; ++c) {
            entry.text[n++] = *c;
        }
        for (int place = 100; place > 0; place /= 10) {
            if (length >= place || place == 1) {
                entry.text[n++] = static_cast<char>('0' + length / place % 10);
            }
        }
        for (const char *c = ") ["; *c != '\0'; ++c) {
            entry.text[n++] = *c;
        }
        entry.size = static_cast<unsigned char>(n);
    }
    return table;
}
constexpr LengthTextTable kLengthTexts = makeLengthTextTable();

void writeHeaderLine(DumpState &state, std::int64_t kindOffset, std::uint16_t length) {
    char *out = reserveOutput(state, kHeaderLineRoom);
    char *p = putOffset(out, static_cast<std::uint64_t>(kindOffset));
    if (length < kLengthTextCount) {
        const LengthText &entry = kLengthTexts.lengths[length];
        std::memcpy(p, entry.text, sizeof entry); // the size lands past the text
        p += entry.size;
    } else {
        p = putLiteral(putDecimal(putLiteral(p, ": ("), length), ") [");
    }
    p = putHexByte(p, static_cast<unsigned char>(state.kind >> 8));
    p = putHexByte(p, static_cast<unsigned char>(state.kind & 0xFF));
    commitOutput(state, putLiteral(p, "] "));
}

void dumpItems(DumpState &state) {
    InputStream &in = state.input;
    std::size_t heldItems = 0;
    for (;;) {
        // The window holds the next header: the last item's reach took it in,
        // or the first fill did, unless a read failed before it.
        if (in.pos + kItemHeaderSize > in.len) {
            SYMTEXT_CHECK(in.atEnd || in.error != 0);
            if (!in.atEnd) {
                failRunOnError(state, in.path, in.error);
            }
            if (in.pos < in.len) {
                noteHeaderCut(state, inputOffset(state));
            }
            return;
        }
        // Everything the item reads is in the window, and there is room for
        // everything it writes, before it starts.
        std::int64_t start = inputOffset(state);
        std::uint16_t length = readBe16(state);
        state.kind = readBe16(state);
        if (length <= kHeldItemLength && heldItems != 0) {
            --heldItems;
            checkHeldItem(state, length);
        } else {
            holdInput(state, itemReach(length));
            holdOutput(state, kLongestItemText);
            holdConsole(state);
            heldItems = length <= kHeldItemLength ? itemsHeldAhead(state) : 0;
        }
        narrowToItem(state, state.kind, length);
        state.itemStart = start;
        state.remaining = length;
        writeHeaderLine(state, shownItemOffset(start), length);
        // The dumper ends the line.
        if (!kDecodedKindFlags.byKind[kindIndex(state.kind)]) {
            dumpRawItem(state);
        } else {
            dumpDecodedItem(state, std::make_index_sequence<kDecodedKindCount>());
        }
        // The raw and the fixed bodies end where their reads end; the frame
        // of the others has looked at its own end already.
        noteItemReadPast(state, in.pos);
    }
}

} // namespace

void startRun(DumpState &state, const BufferSizes &sizes) {
    SYMTEXT_CHECK(sizes.input >= kLeastSizes.input && sizes.input <= kInputBufferSize);
    SYMTEXT_CHECK(sizes.output >= kLeastSizes.output && sizes.output <= kOutputBufferSize);
    SYMTEXT_CHECK(sizes.console >= kLeastSizes.console && sizes.console <= kConsoleBufferSize);
    // Made anew in place: a fresh DumpState assigned would be built on the
    // stack, the buffers' 1.1 MiB with it, which need no value before they
    // are filled, and which the fields' own initialisers leave alone.
    ::new (static_cast<void *>(&state)) DumpState;
    InputStream &in = state.input;
    OutputBuffer &out = state.output;
    ConsoleBuffer &console = state.console;
    in.capacity = sizes.input;
    out.capacity = sizes.output;
    console.capacity = sizes.console;
    state.putRawBody = rawBodyForm(cpuFormFor(std::getenv("SYMTEXT_CPU")));
    // What lies past a buffer's capacity is never touched; the dump buffer
    // is open only where a text has reserved room.
    markInLimits(&state, sizeof state);
    markOffLimits(in.bytes + in.capacity, kInputBufferSize - in.capacity);
    markOffLimits(out.bytes, kOutputBufferSize);
    markOffLimits(console.bytes + console.capacity, kConsoleBufferSize - console.capacity);
}

void dumpSymbolFile(DumpState &state, const char *path) {
    state.input.path = path;
    state.input.file = openFileToRead(path);
    if (state.input.file == nullptr) {
        failRunOnError(state, path, failedCallError());
    }
    // Opening the dump file empties it: were it the symbol file, the input
    // would be lost and the run would read its own dump back.
    if (isSameFile(state.input.file, kDumpFileName)) {
        failRun(state, path, "input file is the dump file OutPut.txt");
    }
    // A name that leads to the standard input the run was started without
    // reads nothing, and an empty dump would stand for a file never read.
    if (isStandInForInput(state.input.file)) {
        failRunOnError(state, "standard input", EBADF);
    }
    dumpOpenFile(state, openDumpFile);
}

void dumpOpenFile(DumpState &state, void (*openDump)(DumpState &)) {
    // A file that cannot be read (a directory, say) is found before the dump
    // file is opened, which would empty the one there.
    primeInput(state);
    openDump(state);
    dumpItems(state);
    endRun(state, 0);
}
