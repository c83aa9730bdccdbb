// Loaded with LD_PRELOAD, makes the process's file system one that cannot
// lock, as some network file systems are: every flock fails with ENOLCK.
// The process tests run a second symtext with it while a first one writes
// OutPut.txt, so that the check of the dump's size is what finds the other.
#include <cerrno>

extern "C" int flock(int, int) {
    errno = ENOLCK;
    return -1;
}
