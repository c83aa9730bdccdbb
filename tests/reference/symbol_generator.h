// Symbol files drawn from a seed, the same on every machine, for the tests
// that hold the program against the reference dump: items of every kind,
// names of up to 255 bytes with line feeds among them, opaque bodies of up
// to 65,531 bytes, trailing bytes, hostile counts, items shorter than their
// names or lists, so that these run into the next item, items far longer
// than what they hold, so that the items after them are read as their names
// and entries, and now and then a length that ends the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dumpers/decoded_kinds.h"

// The kinds the program decodes, and the shortest length each takes, as its
// table of decoded kinds gives them, copied where the build reads that
// table, which names the program's dumpers too: nothing of the program need
// be linked to use these. The generator makes items of each kind, at and
// around that length, and opaque items of the kinds next to them.
struct KnownKind {
    std::uint32_t number;
    std::uint32_t shortest;
};
constexpr std::size_t kKnownCount = sizeof kDecodedKinds / sizeof kDecodedKinds[0];
struct KnownKinds {
    KnownKind kinds[kKnownCount];
};
constexpr KnownKinds makeKnownKinds() {
    KnownKinds known{};
    for (std::size_t i = 0; i < kKnownCount; ++i) {
        known.kinds[i] = {kDecodedKinds[i].number, static_cast<std::uint32_t>(kDecodedKinds[i].shortest)};
    }
    return known;
}
constexpr KnownKinds kKnown = makeKnownKinds();

// Exactly size bytes: whole items, the last one cut wherever size falls.
std::string generateSymbolFile(std::uint64_t seed, std::size_t size);
