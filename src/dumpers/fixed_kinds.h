// The kinds laid out as a fixed run of words, with or without one counted
// name: the room of each kind's words, as its dumper puts them.
#pragma once

#include <cstddef>

#include "symfile/item_frame.h"
#include "text/line_text.h"
#include "text/number_text.h"

constexpr std::size_t kKind4WordsRoom =
    textRoom("\t(", kHex8Room, ") ", kHex8Room, " ^", kHexRoom, ":@", kHex8Room, " ");
constexpr std::size_t kKind5WordsRoom = textRoom("\t(", kHex8Room, ") ");
constexpr std::size_t kKind7WordsRoom =
    textRoom("\t", kHexRoom, " ", kHexRoom, " (", kHex8Room, ") ", kHexRoom, " ", kHexRoom);

// The longest text of each kind's body in an item of the given length: the
// words, and for kinds 4 and 5 the name and the trailing bytes. Kind 7 takes
// one length only.
constexpr std::size_t longestKind4Text(std::size_t length) {
    return kKind4WordsRoom + longestNameAndTrailingText(length);
}
constexpr std::size_t longestKind5Text(std::size_t length) {
    return kKind5WordsRoom + longestNameAndTrailingText(length);
}
constexpr std::size_t longestKind7Text(std::size_t) { return kKind7WordsRoom; }
