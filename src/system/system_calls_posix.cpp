// What symtext asks of a POSIX system, Linux first among them.
// system_calls_windows.cpp answers the same calls on Windows; the build takes
// one of the two.
#include "system/system_calls.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE *openFileToRead(const char *path) {
    std::FILE *file = std::fopen(path, "rb");
    if (file != nullptr) {
        std::setvbuf(file, nullptr, _IONBF, 0);
    }
    return file;
}

std::FILE *openFileToWrite(const char *path) {
    // Unbuffered: the dump has a buffer of its own, and each of its writes
    // then reaches the file whole, after its size was checked.
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    std::FILE *file = fd >= 0 ? fdopen(fd, "ab") : nullptr;
    if (fd >= 0 && file == nullptr) {
        close(fd);
    }
    if (file != nullptr) {
        std::setvbuf(file, nullptr, _IONBF, 0);
    }
    return file;
}

bool emptyFile(std::FILE *file) {
    // Only a file that stores what it is given has anything to empty: a
    // FIFO or a device, /dev/null say, takes none.
    struct stat ours;
    int fd = fileno(file);
    return fstat(fd, &ours) == 0 && (!S_ISREG(ours.st_mode) || ours.st_size == 0 || ftruncate(fd, 0) == 0);
}

std::int64_t storedSize(std::FILE *file) {
    struct stat ours;
    return fstat(fileno(file), &ours) == 0 && S_ISREG(ours.st_mode) ? std::int64_t{ours.st_size} : -1;
}

namespace {

// One file, whatever the names that led to it: the same number on the same
// file system. The number alone is not enough: two file systems number
// their files each from its own start.
bool sameFile(const struct stat &ours, const struct stat &theirs) {
    return ours.st_dev == theirs.st_dev && ours.st_ino == theirs.st_ino;
}

bool sameFile(const struct stat &ours, int fd) {
    struct stat theirs;
    return fstat(fd, &theirs) == 0 && sameFile(ours, theirs);
}

// What one process alone writes to: a file on disk, a FIFO or a pipe. A
// device is not one of these: every process that opens /dev/null or a
// terminal has the same one, and may write it at once.
bool isWrittenByOne(const struct stat &file) { return S_ISREG(file.st_mode) || S_ISFIFO(file.st_mode); }

// The pipe put in place of a standard input the process was started
// without, once startProcess has.
bool inputStoodIn = false;
struct stat inputStandIn;

} // namespace

const char *standardStreamWriting(std::FILE *file) {
    struct stat ours;
    if (fstat(fileno(file), &ours) != 0 || !isWrittenByOne(ours)) {
        return nullptr;
    }
    if (sameFile(ours, STDOUT_FILENO)) {
        return "standard output";
    }
    return sameFile(ours, STDERR_FILENO) ? "standard error" : nullptr;
}

bool isStandInForInput(std::FILE *file) {
    struct stat ours;
    return inputStoodIn && fstat(fileno(file), &ours) == 0 && sameFile(ours, inputStandIn);
}

bool lockFile(std::FILE *file) {
    // Only another holder of the lock says no; a file system that cannot
    // lock (ENOLCK, EOPNOTSUPP) leaves the file to be written as it is, and
    // the sizes checked as it is written tell what another run did to it.
    struct stat ours;
    int fd = fileno(file);
    if (fstat(fd, &ours) != 0 || !isWrittenByOne(ours)) {
        return true;
    }
    return flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

bool isSameFile(std::FILE *opened, const char *path) {
    // stat follows a symbolic link at path; fstat sees the file that was
    // opened, through whatever link led to it.
    struct stat ours;
    struct stat theirs;
    return fstat(fileno(opened), &ours) == 0 && stat(path, &theirs) == 0 && !S_ISCHR(ours.st_mode) &&
           !S_ISDIR(ours.st_mode) && sameFile(ours, theirs);
}

void startProcess() {
    // A standard descriptor that came closed would be the next file's
    // number, and the kinds list or a message would be written into the
    // dump. Each is opened on /dev/null the other way round, as input for
    // output and output for input, so that using it still fails and that
    // failure is reported. Opening takes the lowest free number, which is
    // the one found closed, since those below it are open by then.
    bool inputClosed = false;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            inputClosed = inputClosed || fd == STDIN_FILENO;
            open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        }
    }
    // /dev/stdin leads to whatever stands in for standard input, and
    // /dev/null would be read there as an empty symbol file. A pipe's
    // writing end is known by its own number, so that a run given that
    // name is told that standard input is closed. Its reading end stays
    // open, so that opening the name, to read or write, never waits for
    // the other end; nothing is written to it.
    int ends[2];
    if (inputClosed && pipe(ends) == 0) {
        dup2(ends[1], STDIN_FILENO);
        close(ends[1]);
        fcntl(ends[0], F_SETFD, FD_CLOEXEC);
        inputStoodIn = fstat(STDIN_FILENO, &inputStandIn) == 0;
    }
    // The dump is the product and the kinds list a side channel: a reader of
    // the list that leaves early must not end the run with the dump cut
    // short. A file-size limit must not end it unexplained either. Such a
    // write fails instead, which the run reports.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

int failedCallError() { return errno != 0 ? errno : EIO; }

void writeStandardError(const char *text, std::size_t n) {
    std::fwrite(text, 1, n < kLongestErrorText ? n : kLongestErrorText, stderr);
}
