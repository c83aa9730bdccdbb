// The kinds laid out as a fixed run of words, with or without one counted
// name: the room of each kind's words, as its dumper puts them.
#pragma once

#include <cstddef>

#include "text/line_text.h"
#include "text/number_text.h"

constexpr std::size_t kKind4WordsRoom =
    textRoom("\t(", kHex8Room, ") ", kHex8Room, " ^", kHexRoom, ":@", kHex8Room, " ");
constexpr std::size_t kKind5WordsRoom = textRoom("\t(", kHex8Room, ") ");
constexpr std::size_t kKind7WordsRoom =
    textRoom("\t", kHexRoom, " ", kHexRoom, " (", kHex8Room, ") ", kHexRoom, " ", kHexRoom);
