// The dump file, written through the output buffer of DumpState.
#pragma once

#include <cstddef>
#include <cstring>

#include "driver/dump_state.h"
#include "streams/buffer_checks.h"
#include "streams/console.h"
#include "text/line_text.h"

constexpr const char *kDumpFileName = "OutPut.txt";

// Creates the dump file, or empties the one there, and keeps other runs from
// writing it until the run's end closes it. A failure ends the run, and so
// does a dump file that is also a standard stream, or that another program
// holds a lock on: both are left as they were.
void openDumpFile(DumpState &state);

// Writes the buffer out, then the kinds of the items it held to standard
// output. A failed write ends the run, and so does a dump file on disk that
// no longer holds just what the run wrote to it: another program wrote to
// it, or emptied it. Nothing more is written to it then, and the kinds of
// the items the buffer held are dropped.
void flushOutput(DumpState &state);

// Writes the rest of the dump out and closes it, for the run's end, which
// lists the kinds after it. Returns the reason the dump failed, or null
// when the file holds the whole dump and nothing else, and the name
// "OutPut.txt" still leads to it. On a failure the kinds not yet listed
// are dropped.
const char *closeDumpFile(DumpState &state);

// Makes room for n bytes in the buffer, flushing it first when less is left.
// The item loop asks, before each item, for the longest text one item can
// write, so that no text inside the item tests for room. The checked build
// then holds every reservation to that room.
inline void holdOutput(DumpState &state, std::size_t n) {
    OutputBuffer &out = state.output;
    SYMTEXT_CHECK(n <= out.capacity);
    if (out.capacity - out.len < n) {
        flushOutput(state);
    }
#if defined(SYMTEXT_CHECKED)
    out.itemEnd = out.len + n;
#endif
}

// Checked builds: holds the item's reservations to the first n bytes of the
// room holdOutput made, the most its kind writes.
inline void narrowOutputHold(DumpState &state, std::size_t n) {
#if defined(SYMTEXT_CHECKED)
    SYMTEXT_CHECK(state.output.len + n <= state.output.itemEnd);
    state.output.itemEnd = state.output.len + n;
#else
    static_cast<void>(state);
    static_cast<void>(n);
#endif
}

// Makes room for one kind on the console, as holdOutput does for the dump:
// a full console is written out only after the dump buffer, whose items it
// names.
inline void holdConsole(DumpState &state) {
    ConsoleBuffer &console = state.console;
    if (console.capacity - console.len < kConsoleKindRoom) {
        flushOutput(state);
    }
}

// Every text reaches the dump buffer the same way: room for its longest form
// is reserved, its parts are put through a local pointer, and then the
// buffer is extended to where the pointer ended. Stores through the pointer
// leave the buffer's length alone, so that it is read and written once a
// line, not once a part. Parts may store a few bytes past their text (the
// fill of putHex, the fixed copies of names and numbers), always inside the
// reservation; the checked build holds every store to it.

// Returns room for n bytes at the end of the buffer, inside the room that
// holdOutput made.
inline char *reserveOutput(DumpState &state, std::size_t n) {
    OutputBuffer &out = state.output;
#if defined(SYMTEXT_CHECKED)
    SYMTEXT_CHECK(out.len + n <= out.itemEnd);
    out.reservedEnd = out.len + n;
    markInLimits(out.bytes + out.len, n);
#else
    static_cast<void>(n);
#endif
    return out.bytes + out.len;
}

// Extends the buffer to end, which lies inside the last reservation.
inline void commitOutput(DumpState &state, const char *end) {
    OutputBuffer &out = state.output;
    auto len = static_cast<std::size_t>(end - out.bytes);
#if defined(SYMTEXT_CHECKED)
    SYMTEXT_CHECK(len >= out.len && len <= out.reservedEnd);
    markOffLimits(end, out.reservedEnd - len);
#endif
    out.len = len;
}

// A short text as it stands.
inline void writeBytes(DumpState &state, const char *text, std::size_t n) {
    char *out = reserveOutput(state, n);
    std::memcpy(out, text, n);
    commitOutput(state, out + n);
}

template <std::size_t N> inline void writeLiteral(DumpState &state, const char (&text)[N]) {
    writeBytes(state, text, N - 1);
}

inline void writeLineEnd(DumpState &state) { writeLiteral(state, kLineEnd); }
