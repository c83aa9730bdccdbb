// The run: opening the two files, the item loop and the dispatch by kind.
#pragma once

#include <cstddef>

#include "driver/dump_state.h"
#include "dumpers/decoded_kinds.h"
#include "symfile/item_frame.h"
#include "text/line_text.h"

// "%06X: (%d) [%04x] ": the offset of the kind field, the length, the kind.
// The offset takes up to 16 digits, 64 bits in hex. The length's part,
// ": (%d) [", is stored as a block of 16 bytes for lengths below 1000.
constexpr std::size_t kLengthTextBlock = 16;
constexpr std::size_t kLengthTextRoom = textRoom(": (", kDecimalRoom, ") [") > kLengthTextBlock
                                            ? textRoom(": (", kDecimalRoom, ") [")
                                            : kLengthTextBlock;
constexpr std::size_t kHeaderLineRoom =
    textRoom(kHexRoom, FieldRoom{kLengthTextRoom}, kHexByteRoom, kHexByteRoom, "] ");

// The longest text of one item: its header line, the longest body of any
// kind, and its line end.
constexpr std::size_t kLongestItemText = kHeaderLineRoom + kLongestBodyText + kLineEndSize;

// Items of at most this many bytes are dumped in runs that the holds of the
// first make room for (see the item loop).
constexpr std::size_t kHeldItemLength = 256;

// The least of each buffer a run may use: a window that holds the furthest
// one item reads, a dump buffer for the longest text one item writes, a
// console buffer for a few kinds.
constexpr BufferSizes kLeastSizes = {itemReach(kLongestItem), kLongestItemText, kLeastConsoleSize};
static_assert(kLeastSizes.input <= kInputBufferSize && kLeastSizes.output <= kOutputBufferSize,
              "the shipped buffers hold one item");
static_assert(kOutputBufferSize - kLongestItemText >= kLeastFlush,
              "a flush for the dump's room writes kLeastFlush");

// Makes state ready for a run that uses the given part of each buffer, with
// no file open yet. The run takes the raw bodies' form that the environment
// variable SYMTEXT_CPU names, if the processor runs it, else the fastest
// that runs (cpuFormFor).
void startRun(DumpState &state, const BufferSizes &sizes);

// Dumps the symbol file at path into "OutPut.txt" in the current directory
// and ends the run. path is the name as the user typed it, in UTF-8. A file
// that cannot be opened, read or written, and a symbol file that is the dump
// file itself, fail the run. state is as startRun left it.
[[noreturn]] void dumpSymbolFile(DumpState &state, const char *path);

// The run over the symbol file open in state, from its first read to its
// end, with the dump file opened by openDump once the first read went well.
// dumpSymbolFile passes openDumpFile; the tests' harness a stream of its own.
[[noreturn]] void dumpOpenFile(DumpState &state, void (*openDump)(DumpState &));
