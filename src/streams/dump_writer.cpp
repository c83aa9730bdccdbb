#include "streams/dump_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "streams/console.h"
#include "streams/run_end.h"
#include "system/system_calls.h"

namespace {

constexpr const char *kWrittenByAnother = "another program wrote to it during this run";
constexpr const char *kReplaced = "another program replaced or removed it during this run";

// Whether a file on disk holds something other than the bytes this run gave
// it: another program wrote to it, or emptied it and wrote its own. A run
// without a working lock learns so here, before it writes more.
bool writtenByAnother(const OutputBuffer &out) { return out.sizeKept && storedSize(out.file) != out.written; }

// Writes the buffer out, unless the dump is no longer the run's alone, and
// returns the reason the dump failed, or null.
const char *writeOutput(OutputBuffer &out) {
    if (writtenByAnother(out)) {
        return kWrittenByAnother;
    }
    if (out.len != 0) {
        std::fwrite(out.bytes, 1, out.len, out.file);
        out.written += static_cast<std::int64_t>(out.len);
        markOffLimits(out.bytes, out.len);
        out.len = 0;
    }
    return std::ferror(out.file) ? std::strerror(failedCallError()) : nullptr;
}

// Closes the dump, which the run writes no more, and drops what the buffers
// hold: the dump's bytes, and the kinds of the items among them.
void dropDump(DumpState &state) {
    OutputBuffer &out = state.output;
    std::fclose(out.file);
    out.file = nullptr;
    markOffLimits(out.bytes, out.len);
    out.len = 0;
    state.console.len = 0;
}

} // namespace

void openDumpFile(DumpState &state) {
    // Binary, so that the CR LF line ends written by the dump are the bytes
    // stored on every platform. It is emptied only once it is known to be
    // this run's alone: a file that is also one of the run's standard
    // streams, or that another program holds, is left as it was, and the
    // run's end closes it unwritten.
    OutputBuffer &out = state.output;
    out.file = openFileToWrite(kDumpFileName);
    if (out.file == nullptr) {
        failRunOnError(state, kDumpFileName, failedCallError());
    }
    if (const char *stream = standardStreamWriting(out.file)) {
        failRun(state, stream, "it is the dump file OutPut.txt");
    }
    // A dump written into the stand-in for standard input would fill its
    // pipe, and the run would wait on it for ever.
    if (isStandInForInput(out.file)) {
        failRunOnError(state, "standard input", EBADF);
    }
    if (!lockFile(out.file)) {
        failRun(state, kDumpFileName, "another program holds a lock on it");
    }
    if (!emptyFile(out.file)) {
        failRunOnError(state, kDumpFileName, failedCallError());
    }
    out.sizeKept = storedSize(out.file) >= 0;
    out.written = 0;
}

void flushOutput(DumpState &state) {
    if (const char *reason = writeOutput(state.output)) {
        dropDump(state);
        failRun(state, kDumpFileName, reason);
    }
    // The items whose texts have just reached the file are whole there now.
    drainConsole(state);
}

const char *closeDumpFile(DumpState &state) {
    OutputBuffer &out = state.output;
    if (out.file == nullptr) {
        return nullptr;
    }
    // Once all is written, the file must still hold just the run's bytes,
    // and the name must still lead to it.
    const char *reason = writeOutput(out);
    if (reason == nullptr && writtenByAnother(out)) {
        reason = kWrittenByAnother;
    }
    if (reason == nullptr && out.sizeKept && !isSameFile(out.file, kDumpFileName)) {
        reason = kReplaced;
    }
    if (std::fclose(out.file) != 0 && reason == nullptr) {
        reason = std::strerror(failedCallError());
    }
    out.file = nullptr;
    if (reason != nullptr) {
        state.console.len = 0;
    }
    return reason;
}
