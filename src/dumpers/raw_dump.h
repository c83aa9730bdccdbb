// The dump of items whose kind has no layout of its own.
#pragma once

#include <cstddef>

#include "driver/dump_state.h"
#include "streams/console.h"
#include "streams/dump_writer.h"
#include "symfile/item_frame.h"
#include "symfile/readers.h"
#include "text/line_text.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define SYMTEXT_X86_FORMS 1 // the vector forms are built
// What each vector form is compiled for (see raw_dump.cpp).
#define SYMTEXT_SSSE3 __attribute__((target("ssse3")))
#define SYMTEXT_AVX2 __attribute__((target("avx2,bmi2")))
#endif

// The most text one body byte makes: a run's change and two hex digits.
constexpr std::size_t kRawByteRoom = textRoom("\"\t", kHexByteRoom);

// The room a body's text may take past size * kRawByteRoom: the vector forms
// store the text of every group of four bytes as a block of 16 where the text
// has reached, which lies at most kRawByteRoom a byte into the room; the
// body's last block stores its groups past its last byte there too.
constexpr std::size_t kRawBlockSlack = 16;

// The room the text of a body of size bytes takes in its reservation.
constexpr std::size_t rawBodyRoom(std::size_t size) { return size * kRawByteRoom + kRawBlockSlack; }

// The most text the raw body of an item of the given length writes: its
// bytes, or the mark of an item shorter than its header.
constexpr std::size_t kShortItemMarkRoom = textRoom("?????");
constexpr std::size_t longestRawText(std::size_t length) { return rawBodyRoom(bodyBytes(length)); }
static_assert(longestRawText(0) > kShortItemMarkRoom, "the mark of a short item is the shorter");

// A body's text, size bytes from data, put at p, in each form: quoted runs
// of printable bytes and two-digit hex for all others. Returns its end.
char *putRawBody(char *p, const unsigned char *data, std::size_t size);
#if defined(SYMTEXT_X86_FORMS)
SYMTEXT_SSSE3 char *putRawBodySsse3(char *p, const unsigned char *data, std::size_t size);
SYMTEXT_AVX2 char *putRawBodyAvx2(char *p, const unsigned char *data, std::size_t size);
#endif

// Writes the body in the run's form, and the line end after it, and names
// the kind on standard output. Inline, so that the item loop, which dumps
// every raw item itself rather than through the table of dumpers, takes it
// in: 2.4 % fewer instructions on the dense benchmark mix, where most items
// are raw, and 0.5 % on the standard one (callgrind, 6 MiB of each, AVX2
// form) than a call. The form's function is called through the pointer
// startRun set (state.putRawBody): 1.3 % fewer on the dense mix and 0.5 %
// on the standard one than a test of the form at every raw body.
inline void dumpRawItem(DumpState &state) {
    writeKindToConsole(state, state.kind);
    if (state.remaining < 4) {
        // The next header is read right after this one, whatever the length.
        char *out = reserveOutput(state, kShortItemMarkRoom + kLineEndSize);
        commitOutput(state, putLineEnd(putLiteral(out, "?????")));
        return;
    }
    auto size = static_cast<std::size_t>(state.remaining) - 4;
    state.remaining = 0;
    const unsigned char *data = readBytes(state, size);
    char *out = reserveOutput(state, rawBodyRoom(size) + kLineEndSize);
#if defined(SYMTEXT_X86_FORMS)
    char *end = state.putRawBody(out, data, size);
#else
    char *end = putRawBody(out, data, size); // the one form there is here
#endif
    commitOutput(state, putLineEnd(end));
}

// Every form, the portable one first.
constexpr CpuForm kCpuForms[] = {CpuForm::portable, CpuForm::ssse3, CpuForm::avx2};

// Whether this build on this processor runs the form: the portable one runs
// everywhere, the others on x86-64 built by GCC or Clang, when the processor
// has their instructions.
bool cpuFormRuns(CpuForm form);

// The form a run takes when asked for the one named by asked ("portable",
// "ssse3" or "avx2"), as the environment variable SYMTEXT_CPU does: that
// form if it runs here, else, as for a null or unknown name, the fastest
// that runs.
CpuForm cpuFormFor(const char *asked);

// The function that puts the raw bodies in the form.
RawBodyPut rawBodyForm(CpuForm form);

// The form's name, as cpuFormFor takes it.
const char *cpuFormName(CpuForm form);
