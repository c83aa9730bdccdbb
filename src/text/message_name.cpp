#include "text/message_name.h"

#include <cstring>

namespace {

// The size of the UTF-8 character that starts s, of n bytes, or 0 when the
// bytes there are none: a stray continuation byte, a character cut off, an
// overlong form, a surrogate or a value past U+10FFFF. Strict, unlike
// decodeSequence in system/utf16_text.h, which takes a lone surrogate's three
// bytes for Windows' sake: here every byte this rejects is shown quoted, so
// that a message never puts on a terminal what is not a character.
std::size_t utf8Size(const unsigned char *s, std::size_t n) {
    unsigned char lead = s[0];
    std::size_t size = 0;
    unsigned char low = 0x80; // the second byte's range
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        low = lead == 0xE0 ? 0xA0 : low;   // not overlong
        high = lead == 0xED ? 0x9F : high; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        low = lead == 0xF0 ? 0x90 : low;   // not overlong
        high = lead == 0xF4 ? 0x8F : high; // not past U+10FFFF
    } else {
        return 0;
    }
    if (n < size || s[1] < low || s[1] > high) {
        return 0;
    }
    for (std::size_t i = 2; i < size; ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            return 0;
        }
    }
    return size;
}

// Whether the character of size bytes at s is one a terminal obeys instead
// of showing: a C0 control or DEL; a C1 control, U+0080 to U+009F, which
// some terminals take as ESC and a letter (U+009B starts a command); or one
// of Unicode's bidirectional controls (U+061C, U+200E, U+200F, U+202A to
// U+202E, U+2066 to U+2069), which reorder the text shown around them.
bool isControl(const unsigned char *s, std::size_t size) {
    switch (size) {
    case 1:
        return s[0] < 0x20 || s[0] == 0x7F;
    case 2:
        return (s[0] == 0xC2 && s[1] <= 0x9F) || (s[0] == 0xD8 && s[1] == 0x9C);
    case 3:
        return s[0] == 0xE2 &&
               ((s[1] == 0x80 && (s[2] == 0x8E || s[2] == 0x8F || (s[2] >= 0xAA && s[2] <= 0xAE))) ||
                (s[1] == 0x81 && s[2] >= 0xA6 && s[2] <= 0xA9));
    default:
        return false;
    }
}

// One piece of the name as shown: a character as it stands, or an escape.
// It is never split when the name is cut.
struct Piece {
    std::size_t taken; // bytes of the name
    std::size_t size;  // bytes of text
    char text[4];
};

Piece nextPiece(const unsigned char *s, std::size_t n, bool quoted) {
    std::size_t size = utf8Size(s, n);
    Piece piece{size, size, {}};
    if (size != 0 && !isControl(s, size) && !(quoted && (s[0] == '\'' || s[0] == '\\'))) {
        std::memcpy(piece.text, s, size);
        return piece;
    }
    // Named escapes where the shell has them, three octal digits otherwise.
    // A control of several bytes is escaped a byte a piece: its first here,
    // the others as the stray continuation bytes they then are.
    constexpr char kNamed[] = "\a\b\t\n\v\f\r'\\";
    constexpr char kNames[] = "abtnvfr'\\";
    piece.taken = 1;
    piece.text[0] = '\\';
    const char *named = s[0] != 0 ? std::strchr(kNamed, s[0]) : nullptr;
    if (named != nullptr) {
        piece.text[1] = kNames[named - kNamed];
        piece.size = 2;
    } else {
        piece.text[1] = static_cast<char>('0' + (s[0] >> 6));
        piece.text[2] = static_cast<char>('0' + (s[0] >> 3 & 7));
        piece.text[3] = static_cast<char>('0' + (s[0] & 7));
        piece.size = 4;
    }
    return piece;
}

} // namespace

char *putMessageName(char *p, std::size_t room, const char *name) {
    const auto *s = reinterpret_cast<const unsigned char *>(name);
    const std::size_t n = std::strlen(name);
    bool quoted = false;
    std::size_t shown = 0; // the size of the whole text between the quotes
    for (std::size_t i = 0; i < n;) {
        std::size_t size = utf8Size(s + i, n - i);
        quoted = quoted || size == 0 || isControl(s + i, size);
        i += size != 0 ? size : 1;
    }
    for (std::size_t i = 0; i < n;) {
        Piece piece = nextPiece(s + i, n - i, quoted);
        shown += piece.size;
        i += piece.taken;
    }
    constexpr char kCut[] = "...";
    const std::size_t quotes = quoted ? 3 : 0; // $' and '
    const bool cut = quotes + shown > room;
    const std::size_t limit = cut ? room - quotes - (sizeof kCut - 1) : shown;
    if (quoted) {
        *p++ = '$';
        *p++ = '\'';
    }
    std::size_t used = 0;
    for (std::size_t i = 0; i < n;) {
        Piece piece = nextPiece(s + i, n - i, quoted);
        if (used + piece.size > limit) {
            break;
        }
        std::memcpy(p, piece.text, piece.size);
        p += piece.size;
        used += piece.size;
        i += piece.taken;
    }
    if (quoted) {
        *p++ = '\'';
    }
    if (cut) {
        std::memcpy(p, kCut, sizeof kCut - 1);
        p += sizeof kCut - 1;
    }
    return p;
}
