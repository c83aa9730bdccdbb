// The kinds whose body is a counted list, one line per member: the room of
// their lines, and the most text each writes.
#pragma once

#include <cstddef>

#include "symfile/item_frame.h"
#include "text/line_text.h"
#include "text/name_text.h"

// The room of each line's words of kind 6, and the most text of one entry
// with an empty name, 12 bytes, as kind 6 writes it: its words, the name,
// its pad and its line end.
constexpr std::size_t kKind6HeadRoom = textRoom("\t#", kHex8Room, " =", kHex8Room, kLineEnd);
constexpr std::size_t kKind6EntryRoom = textRoom("\t+", kHex8Room, " (", kHex8Room, ") ");
constexpr std::size_t kKind6EmptyEntryText =
    kKind6EntryRoom + textRoom("[ 0]\"") + kNameCloseRoom + kLineEndSize;

// The longest text of the body of a kind-6 item of the given length. Per
// byte, an entry with an empty name writes the most: 38 characters for 12
// bytes, against 2 a byte for longer names and trailing bytes. So the
// longest body is the two words, such entries in all the bytes after them
// but the last few, and a last entry that starts there with a name of 255
// line feeds, taken with its reservation's slack.
constexpr std::size_t longestKind6Text(std::size_t length) {
    constexpr std::size_t kWords = 8;
    return kKind6HeadRoom + bodyBytes(length, kWords) / 12 * kKind6EmptyEntryText + kKind6EntryRoom +
           countedNameRoom(255) + kLineEndSize;
}

// The room of kind 11's words, and what starts each of its names: a line of
// its own after two tabs.
constexpr std::size_t kKind11HeadRoom = textRoom("\t", kHex8Room, " #", kHex8Room, " ", kHex8Room);
constexpr char kKind11NameBreak[] = {kLineEnd[0], kLineEnd[1], '\t', '\t', '\0'};
static_assert(sizeof kKind11NameBreak == sizeof kLineEnd + 2, "the line end is two characters");

// The longest text of the body of a kind-11 item of the given length, the
// longest of any kind. Per byte, nothing writes more than an empty name in
// its list: 4 bytes (a count of 0, three pad bytes) give 18 characters; a
// raw body gives at most kRawByteRoom a byte, a kind-6 entry 38 for its 12
// bytes at the least, trailing bytes 2. So the longest body is three words,
// empty names in all but the last 3 of the bytes after them, and a last name
// of 255 line feeds (CR LF each) that starts there, taken with its
// reservation's slack.
constexpr std::size_t kEmptyNameText = textRoom(kKind11NameBreak, "[ 0]\"") + kNameCloseRoom;
constexpr std::size_t longestKind11Text(std::size_t length) {
    constexpr std::size_t kWords = 12;
    return kKind11HeadRoom + bodyBytes(length, kWords) / 4 * kEmptyNameText + textRoom(kKind11NameBreak) +
           countedNameRoom(255);
}
