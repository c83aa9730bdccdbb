// What a run asks of the operating system: files opened by the names the
// user typed, one file known by two names, the reason a write failed, and
// standard error. Inside the program a name is UTF-8, as Linux passes it;
// Windows passes and takes names in UTF-16, whose every character its narrow
// calls cannot hold, so there every name goes through UTF-16 here. Nothing
// outside this file and the entry's signature needs to know which system it
// runs on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#ifdef _WIN32
// The entry's UTF-16 argument in UTF-8, in a buffer of this file's that holds
// the longest command line Windows passes.
const char *utf8Argument(const wchar_t *argument);
#endif

// Opens the file at the UTF-8 path to read it, in binary mode and
// unbuffered: the window the run reads it through is the only buffer, and
// each refill is one read straight into it. Through the C library's buffer
// each refill was two reads, the window's whole pages and then one page
// copied through that buffer: one read saves 1.2 % of the run's CPU time on
// the dense benchmark mix and 0.4 % on the standard one (medians of 61
// paired runs).
std::FILE *openFileToRead(const char *path);

// Opens the file at the UTF-8 path to write it, in binary mode and
// unbuffered, creating it if there is none, but not emptying it: it stays as
// it was until emptyFile, so that a file found to be the wrong one is left
// whole. Every write goes to the file's end (O_APPEND), so that a file
// emptied by another program while this one writes it holds no gap of
// zeros: storedSize then tells that it is not the run's alone.
std::FILE *openFileToWrite(const char *path);

// Empties a file opened by openFileToWrite; false, with errno set, when it
// cannot be. A file that holds nothing is left alone: emptying a new file
// would cost its closing a write of everything to the disk, as a file
// emptied is taken for one replaced.
bool emptyFile(std::FILE *file);

// The size of the file as stored, for a file on disk; -1 for anything else
// (a FIFO, a pipe, a device, a console), which keeps nothing to measure.
std::int64_t storedSize(std::FILE *file);

// The name of the standard stream, output or error, that writes to the same
// file as file, or null when none does. A file on disk, a FIFO and a pipe
// count; a device never does: a terminal or /dev/null may well be both.
const char *standardStreamWriting(std::FILE *file);

// Whether file is the stand-in that startProcess put in place of a standard
// input the process was started without, reached again by a name that leads
// to it (/dev/stdin, /dev/fd/0).
bool isStandInForInput(std::FILE *file);

// Takes a lock on the file that no other process's can share, held until
// the file is closed; false when another process holds one. Where the file
// cannot be locked at all (some network file systems), or is a device,
// there is nothing to hold and the answer is true.
bool lockFile(std::FILE *file);

// Whether the file open as opened is the one at path: the same file by
// another name, a link either way or the same name. Character devices, which
// may stand for both at once (/dev/null, a terminal), are never the same, nor
// is a directory, which can be neither: reading it fails with its own reason.
bool isSameFile(std::FILE *opened, const char *path);

// Readies the process before any file is opened: each of the standard
// descriptors that came closed is given a stand-in, so that no file of the
// run can take its number and receive what is meant for that stream, and
// using it fails; a write to a pipe whose reader has gone, or past the
// file-size limit, fails with EPIPE or EFBIG instead of ending the process.
void startProcess();

// The error of the C library call that just failed, as errno numbers it:
// EIO when the call set none (a stream's error flag set long before, say),
// and EPIPE for a pipe whose reader has gone, which Windows' C library calls
// EINVAL. Every failure the run reports goes through here.
int failedCallError();

// Writes text to standard error: as bytes, or through the console's own
// UTF-16 call when standard error is a Windows console. At most
// kLongestErrorText bytes are taken.
constexpr std::size_t kLongestErrorText = 4096;
void writeStandardError(const char *text, std::size_t n);
