#!/usr/bin/env python3
"""Writes the fuzzer's seeds: every symbol file that the process tests build
(each class's inputs() in tests/process_test.py) and every file they have the
generator write, of up to 256 KiB, the longest input the fuzzer takes. Each
built file is named by the SHA-1 of its bytes, so that one built twice is one
seed; a generated one is named generated-SEED-SIZE.

Usage: write_seeds.py --reference PATH DIR
--reference names the reference tool of the build: the generator, and the
program's constants, which some of the files are sized by.
"""

import argparse
import hashlib
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import process_test  # noqa: E402 (found through the path above)

SEED_LIMIT = 256 << 10  # the longest input the fuzzer takes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reference", required=True)
    parser.add_argument("folder")
    opts = parser.parse_args()
    process_test.use_reference(opts.reference)
    os.makedirs(opts.folder, exist_ok=True)
    # Every class of the process tests says what it builds: one that does not
    # stops the script, so that no new class is left out of the seeds.
    for case in process_test.SymtextCase.__subclasses__():
        for data in case.inputs():
            if len(data) <= SEED_LIMIT:
                with open(os.path.join(opts.folder, hashlib.sha1(data).hexdigest()), "wb") as f:
                    f.write(data)
    same = process_test.SameAsReference
    for seed, size in same.generated():
        if size <= SEED_LIMIT:
            same.generate(seed, size, os.path.join(opts.folder, "generated-%d-%d" % (seed, size)))
    print("write_seeds: %d seeds in %s" % (len(os.listdir(opts.folder)), opts.folder))


if __name__ == "__main__":
    main()
