#include "streams/run_end.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "streams/buffer_checks.h"
#include "streams/console.h"
#include "streams/dump_writer.h"
#include "system/system_calls.h"
#include "text/line_text.h"
#include "text/message_name.h"

namespace {

// "symtext: <what>: <reason>" and a line end, written with one call so that
// it arrives whole, from a buffer of its own: the end of a run needs no
// memory it does not have. what is shown as putMessageName shows a name, on
// one line, and cut to what room the reason leaves, so that the reason is
// always there.
void writeMessage(const char *what, const char *reason) {
    constexpr char kStart[] = "symtext: ";
    char line[kLongestErrorText];
    // Every reason is strerror's or the program's own short text.
    std::size_t reasonSize = std::min(std::strlen(reason), sizeof line / 2);
    std::size_t room = sizeof line - (sizeof kStart - 1) - 2 - reasonSize - 1;
    static_assert(sizeof line / 2 - (sizeof kStart - 1) - 3 >= kLeastMessageNameRoom, "a name has room");
    char *p = putMessageName(putLiteral(line, kStart), room, what);
    p = putLiteral(p, ": ");
    std::memcpy(p, reason, reasonSize);
    p += reasonSize;
    *p++ = '\n';
    writeStandardError(line, static_cast<std::size_t>(p - line));
}

// The end every run takes. The dump is written out and closed first, and the
// console list flushed, so that everything the run made is where it goes
// before anything is said of it. A failure met on the way is reported after
// the one that ended the run, if one did; the note on an odd item only when
// nothing failed.
[[noreturn]] void finishRun(DumpState &state, int status, const char *what, const char *reason) {
    const char *dumpFailure = closeDumpFile(state);
    finishConsole(state);
    int consoleError = state.console.error;
    if (what != nullptr) {
        writeMessage(what, reason);
    } else if (dumpFailure == nullptr && consoleError == 0 && state.oddItemNote[0] != '\0') {
        writeMessage(state.input.path, state.oddItemNote);
    }
    if (dumpFailure != nullptr) {
        writeMessage(kDumpFileName, dumpFailure);
        status = 1;
    }
    if (consoleError != 0) {
        writeMessage("standard output", std::strerror(consoleError));
        status = 1;
    }
    endProcess(status);
}

} // namespace

void endRun(DumpState &state, int status) { finishRun(state, status, nullptr, nullptr); }

void failRun(DumpState &state, const char *what, const char *reason) { finishRun(state, 1, what, reason); }

void failRunOnError(DumpState &state, const char *what, int error) {
    // The system's text is copied: closing the dump may ask for another, and
    // some C libraries keep one buffer for them all.
    char reason[256];
    const char *text = std::strerror(error);
    std::size_t n = std::min(std::strlen(text), sizeof reason - 1);
    std::memcpy(reason, text, n);
    reason[n] = '\0';
    finishRun(state, 1, what, reason);
}

#if defined(SYMTEXT_CHECKED)
void invariantBroken(const char *condition, const char *file, int line) {
    std::fprintf(stderr, "symtext: broken invariant at %s:%d: %s\n", file, line, condition);
    std::abort();
}
#endif
