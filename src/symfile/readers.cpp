/*
 * Refills the input window that the field readers take bytes from: unread bytes move to the front,
 * the file is read on to fill the window, and once it ends the rest is laid with 0xFF. A read
 * error is kept in the stream and ends the run only when the window cannot hold n bytes.
 */
#include "symfile/readers.h"

#include <cstdio>
#include <cstring>

#include "streams/run_end.h"
#include "system/system_calls.h"

void refillInput(DumpState &state, std::size_t n) {
    InputStream &in = state.input;
    SYMTEXT_CHECK(n <= in.capacity && in.pos <= in.len);
    markInLimits(in.bytes, in.capacity);
    std::memmove(in.bytes, in.bytes + in.pos, in.limit - in.pos);
    in.windowStart += static_cast<std::int64_t>(in.pos);
    in.len -= in.pos;
    in.limit -= in.pos;
    in.pos = 0;
    // Once the file has ended or a read has failed, no further read is tried.
    if (!in.atEnd && in.error == 0) {
        std::size_t want = in.capacity - in.len;
        std::size_t got = std::fread(in.bytes + in.len, 1, want, in.file);
        if (got < want && std::ferror(in.file)) {
            in.error = failedCallError();
        } else if (got < want) {
            in.atEnd = true;
        }
        in.len += got;
        in.limit = in.len;
    }
    if (in.atEnd) {
        // With a capacity of 8 and a limit of 5, bytes 5 to 7 become 0xFF and the limit becomes 8.
        std::memset(in.bytes + in.limit, 0xFF, in.capacity - in.limit);
        in.limit = in.capacity;
    }
    // Only a failed read, now or before, leaves the window short.
    if (in.limit < n) {
        SYMTEXT_CHECK(in.error != 0);
        failRunOnError(state, in.path, in.error);
    }
}

void primeInput(DumpState &state) { refillInput(state, 1); }
