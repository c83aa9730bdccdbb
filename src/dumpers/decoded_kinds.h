// Every kind with a layout of its own, listed once: its number, its dumper,
// the shortest length it takes and the most text its body can write. The
// dispatch by kind and the room one item's text takes follow from this
// table; every kind that is not in it is dumped raw.
//
// A new kind is a row here, its dumper's declaration above the table, and
// the dumper in the file of its family. Every dumper, the raw one too, ends
// its item's text with the line end, in its last reservation where it can:
// 1.4 % fewer instructions on the dense benchmark mix and 0.8 % on the
// standard one (callgrind, 6 MiB of each) than a line end of its own that
// the item loop writes after every item.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/dump_state.h"
#include "dumpers/fixed_kinds.h"
#include "dumpers/list_kinds.h"
#include "dumpers/raw_dump.h"
#include "symfile/item_frame.h"

// Words with or without one counted name (fixed_kinds.cpp).
void dumpKind4(DumpState &state);
void dumpKind5(DumpState &state);
void dumpKind7(DumpState &state);
// Counted lists, one line per member (list_kinds.cpp).
void dumpKind6(DumpState &state);
void dumpKind11(DumpState &state);

using DumpFunction = void (*)(DumpState &);

struct DecodedKind {
    std::uint16_t number;
    DumpFunction dump;
    // A shorter item ends the run (abortItem). Kind 7 takes this length and
    // no other.
    std::int32_t shortest;
    // The most the body of an item of the given length writes, whatever the
    // item's bytes, with the room of its last reservation: no more than this
    // lies between the header line and the line end.
    std::size_t (*longestText)(std::size_t length);
};

// Inline, so that it is laid out only where it is used: GCC without the
// optimiser lays out every constexpr table of a file's own, with the
// addresses of the dumpers, and the tests' generator, which reads only the
// numbers, links none of them.
inline constexpr DecodedKind kDecodedKinds[] = {
    {4, dumpKind4, 16, longestKind4Text},    // four words and a name
    {5, dumpKind5, 8, longestKind5Text},     // a word and a name
    {6, dumpKind6, 12, longestKind6Text},    // two words and a list of entries
    {7, dumpKind7, 24, longestKind7Text},    // five words
    {11, dumpKind11, 20, longestKind11Text}, // three words and a list of names
};

// The row of a kind in the table, for its dumper.
constexpr const DecodedKind &decodedKind(std::uint16_t number) {
    std::size_t i = 0;
    while (kDecodedKinds[i].number != number) {
        ++i; // past the table's end for a kind not in it: no constant then
    }
    return kDecodedKinds[i];
}

constexpr std::uint16_t highestDecodedKind() {
    std::uint16_t highest = 0;
    for (const DecodedKind &kind : kDecodedKinds) {
        highest = kind.number > highest ? kind.number : highest;
    }
    return highest;
}
constexpr std::uint16_t kHighestDecodedKind = highestDecodedKind();

// The most text the body of an item of the given length writes, raw or
// decoded, whatever its kind.
constexpr std::size_t longestBodyText(std::size_t length) {
    std::size_t longest = longestRawText(length);
    for (const DecodedKind &kind : kDecodedKinds) {
        std::size_t text = kind.longestText(length);
        longest = text > longest ? text : longest;
    }
    return longest;
}
constexpr std::size_t kLongestBodyText = longestBodyText(kLongestItem);
