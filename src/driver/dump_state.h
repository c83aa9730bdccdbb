// The one record of run state shared by the driver and every dumper.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The room each buffer has. A run uses all of it; tests and the fuzz target
// may use less (see BufferSizes), so that refills and flushes fall often.
// The window and the dump buffer hold well beyond what one item can read and
// write (see kLeastSizes), so that the refill or flush that comes between two
// items when less than that is left moves a large block.
constexpr std::size_t kInputBufferSize = 256 * 1024;
// The dump buffer is flushed before an item when less than the longest text
// of one item is left, so it holds kLeastFlush beside that text: every flush
// made for the dump's room writes at least kLeastFlush (checked where the
// longest text is known). Against 512 KiB in all, whose flushes wrote 229 KB
// each, in twice the writes, this saves 4.0 % of the run's CPU time on the
// dense benchmark mix and 4.5 % on the standard one (medians of 61 paired
// runs).
constexpr std::size_t kLeastFlush = 512 * 1024;
constexpr std::size_t kOutputBufferSize = 832 * 1024;
constexpr std::size_t kConsoleBufferSize = 16 * 1024;
// The least console buffer a run may use, for a few kinds.
constexpr std::size_t kLeastConsoleSize = 32;

// How much of each buffer a run uses.
struct BufferSizes {
    std::size_t input;
    std::size_t output;
    std::size_t console;
};
constexpr BufferSizes kShippedSizes = {kInputBufferSize, kOutputBufferSize, kConsoleBufferSize};

// The symbol file, read through a window of its bytes. The offset of
// bytes[pos] in the file is windowStart + pos. bytes[0..len) are the file's;
// bytes[pos..limit) may be read: up to len, or, once the end of the file is
// in the window, up to capacity, the bytes past len laid as 0xFF.
struct InputStream {
    std::FILE *file = nullptr;
    const char *path = nullptr;
    std::int64_t windowStart = 0;
    std::size_t pos = 0;
    std::size_t len = 0;
    std::size_t limit = 0;
    std::size_t capacity = 0; // bytes[0..capacity) are the window's room
    bool atEnd = false;       // the file has no bytes beyond len
    int error = 0;            // the errno of a failed read; the file is read no further
    unsigned char bytes[kInputBufferSize];
};

// The dump file, written through a buffer that is flushed when full and
// before every exit.
struct OutputBuffer {
    std::FILE *file = nullptr;
    std::int64_t written = 0; // bytes of the dump handed to the file
    bool sizeKept = false;    // a file on disk, which holds just those bytes while it is the run's alone
    std::size_t len = 0;
    std::size_t capacity = 0;
    std::size_t itemEnd = 0;     // checked builds: the end of the room made for the item
    std::size_t reservedEnd = 0; // checked builds: the end of the last reservation
    char bytes[kOutputBufferSize];
};

// The kinds of opaque items, listed on standard output through a buffer of
// their own: a C library call per item would cost more than the item's whole
// dump. It is written out only once the dump buffer that holds those items'
// texts has reached the dump file, so that the list never names an item
// that a failed write left out of the dump.
struct ConsoleBuffer {
    int error = 0; // the first failure to write there; nothing is written after it
    std::size_t len = 0;
    std::size_t capacity = 0;
    char bytes[kConsoleBufferSize];
};

// The room of the note on the first odd item, which the run's end gives
// after the dump (see noteHeaderCut).
constexpr std::size_t kOddItemNoteRoom = 128;

// The form of the raw bodies' loop a run takes: the portable one, or one of
// the x86-64 forms that use the vector instructions of SSSE3 or AVX2, which
// the run takes only where the processor has them (see cpuFormFor).
enum class CpuForm : unsigned char { portable, ssse3, avx2 };

// Puts the text of a raw body of size bytes from data at p, in one of the
// forms, and returns its end (see rawBodyForm).
using RawBodyPut = char *(*)(char *p, const unsigned char *data, std::size_t size);

// Every field but the buffers' bytes starts as a new run needs it: startRun
// makes the state anew and sets what it takes from its caller.
struct DumpState {
    InputStream input;
    OutputBuffer output;
    ConsoleBuffer console;
    std::int64_t itemStart = 0;      // offset of the current item's first byte
    std::int32_t remaining = 0;      // bytes of the current item not yet accounted for
    std::uint16_t kind = 0;          // kind of the current item
    RawBodyPut putRawBody = nullptr; // the raw bodies' form the run takes
    // The note on the first odd item, empty while there is none.
    char oddItemNote[kOddItemNoteRoom] = {};
};
