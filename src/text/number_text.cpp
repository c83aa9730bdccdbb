/*
 * Builds, at compile time, the hex and decimal lookup tables that number_text.h declares and its
 * put functions copy from. Each table is filled by a constexpr maker below and defined once here.
 */
#include "text/number_text.h"

// The tables are defined here alone, so that every object of the program,
// optimised across files or not, uses the same ones.

namespace {

// Each byte gives its high nibble's digit, then its low one's: 0xA7 becomes "a7" with kHexDigits.
constexpr HexPairTable makeHexPairTable(const char *digits) {
    HexPairTable table{};
    for (int b = 0; b < 256; ++b) {
        table.pairs[b][0] = digits[b >> 4];
        table.pairs[b][1] = digits[b & 0xF];
    }
    return table;
}

// The fourth byte of every entry stays zero from the value-initialised table: 0xABC gives "ABC\0".
constexpr HexTripleTable makeHexTripleTable(const char *digits) {
    HexTripleTable table{};
    for (int n = 0; n < 4096; ++n) {
        table.triples[n][0] = digits[n >> 8];
        table.triples[n][1] = digits[n >> 4 & 0xF];
        table.triples[n][2] = digits[n & 0xF];
    }
    return table;
}

// Always two digits, a leading zero kept: 7 gives "07".
constexpr DecimalPairTable makeDecimalPairTable() {
    DecimalPairTable table{};
    for (int n = 0; n < 100; ++n) {
        table.pairs[n][0] = static_cast<char>('0' + n / 10);
        table.pairs[n][1] = static_cast<char>('0' + n % 10);
    }
    return table;
}

// No leading zeros, length in byte 3: 42 gives '4', '2', a zero byte, then 2.
constexpr SmallDecimalTable makeSmallDecimalTable() {
    SmallDecimalTable table{};
    for (int n = 0; n < 1000; ++n) {
        char *entry = table.entries[n];
        int size = 0;
        if (n >= 100) {
            entry[size++] = static_cast<char>('0' + n / 100);
        }
        if (n >= 10) {
            entry[size++] = static_cast<char>('0' + n / 10 % 10);
        }
        entry[size++] = static_cast<char>('0' + n % 10);
        entry[3] = static_cast<char>(size);
    }
    return table;
}

} // namespace

constexpr HexPairTable kHexPairs = makeHexPairTable(kHexDigits);
constexpr HexPairTable kHexPairsUpper = makeHexPairTable(kHexDigitsUpper);
constexpr HexTripleTable kHexTriplesUpper = makeHexTripleTable(kHexDigitsUpper);
constexpr DecimalPairTable kDecimalPairs = makeDecimalPairTable();
constexpr SmallDecimalTable kSmallDecimals = makeSmallDecimalTable();
