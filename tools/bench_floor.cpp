// The benchmark's floor: the I/O a dump cannot do without. Reads the symbol
// file in blocks of 512 KiB and writes a new file of the dump's exact size
// from one buffer of 512 KiB, the least symtext writes of its dump at a time,
// each block of output as its share of the input comes in.
// Built and run by tools/bench.py: bench_floor INPUT OUTPUT DUMP_SIZE.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fputs("usage: bench_floor INPUT OUTPUT DUMP_SIZE\n", stderr);
        return 2;
    }
    constexpr std::size_t kBlock = 512 * 1024;
    std::vector<char> input(kBlock), output(kBlock, 'x');
    int in = open(argv[1], O_RDONLY);
    int out = open(argv[2], O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (in < 0 || out < 0) {
        std::perror("bench_floor");
        return 1;
    }
    long long inputSize = lseek(in, 0, SEEK_END);
    lseek(in, 0, SEEK_SET);
    long long dumpSize = std::atoll(argv[3]);
    long long readSoFar = 0, written = 0;
    for (;;) {
        ssize_t got = read(in, input.data(), kBlock);
        if (got < 0) {
            std::perror("bench_floor: read");
            return 1;
        }
        readSoFar += got;
        // The dump's share of what has been read, written in whole buffers,
        // and the rest once the input ends.
        long long due = got == 0 || inputSize == 0 ? dumpSize : dumpSize * readSoFar / inputSize;
        while (dumpSize - written > 0 && (due - written >= static_cast<long long>(kBlock) || got == 0)) {
            long long n = dumpSize - written < static_cast<long long>(kBlock) ? dumpSize - written : kBlock;
            if (write(out, output.data(), static_cast<std::size_t>(n)) != n) {
                std::perror("bench_floor: write");
                return 1;
            }
            written += n;
        }
        if (got == 0) {
            break;
        }
    }
    return close(out) == 0 && close(in) == 0 ? 0 : 1;
}
