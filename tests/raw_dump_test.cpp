#include <gtest/gtest.h>

#include <string>

#include "dumpers/raw_dump.h"
#include "symfile/readers.h"
#include "test_support.h"

namespace {

// The body text of one raw item holding body, in the given form, without
// the line end that ends it. Printable bytes follow the item, which the
// vector forms load with its last block but must not write.
std::string rawText(const std::string &body, CpuForm form) {
    StatePtr s = stateOver(body + std::string(40, 'z'));
    s->putRawBody = rawBodyForm(form);
    s->kind = 1;
    s->remaining = static_cast<std::int32_t>(body.size() + 4);
    dumpRawItem(*s);
    std::string text = dumpedText(*s);
    EXPECT_EQ(text.substr(text.size() < 2 ? 0 : text.size() - 2), "\r\n") << "the line end";
    return text.substr(0, text.size() < 2 ? 0 : text.size() - 2);
}

} // namespace

// n copies of text.
std::string times(std::size_t n, const std::string &text) {
    std::string all;
    for (std::size_t i = 0; i < n; ++i) {
        all += text;
    }
    return all;
}

TEST(RawDump, QuotingRules) {
    const std::string a16(16, 'a'), a31(31, 'a'), a32(32, 'a');
    struct Case {
        std::string body;
        std::string text;
    } cases[] = {
        {"", ""},
        {"~\x7F", "\t\"~\"\t7f"},     // 0x7F is not printable
        {"\x1F\x20", "1f\t\" "},      // first printable is the space
        {"\x80\xFF", "80ff"},         // high bytes are hex
        {"a\nb", "\t\"a\"\t0a\t\"b"}, // runs reopen after each hex byte
        {"\"q\"", "\t\"\"q\""},       // quotes inside a run stay as they are
        {"\r\n", "0d0a"},
        // The vector forms take 16 or 32 bytes a step, and the body's last
        // bytes as one block loaded whole: bodies of one byte less and more
        // than a block, printable and not; every byte value's digits.
        {std::string(15, '!'), "\t\"" + std::string(15, '!')},
        {a16, "\t\"" + a16},
        {a16 + "b", "\t\"" + a16 + "b"},
        {a31, "\t\"" + a31},
        {a32, "\t\"" + a32},
        {a32 + "~", "\t\"" + a32 + "~"},
        {std::string(15, '\x01'), times(15, "01")},
        {std::string(16, '\xFE'), times(16, "fe")},
        {std::string(17, '\x7F'), times(17, "7f")},
        {std::string(31, '\x1F'), times(31, "1f")},
        {std::string(32, '\0'), times(32, "00")},
        {std::string(33, '\xA0'), times(33, "a0")},
        {std::string("\x00\x12\x9A\xBC\xDE\xF0\x0F\x1E\x87\x96\xA5\xB4\xC3\xD2\xE1\x88\x99\xBB\xDD\x7F"
                     "-<KZi\x80\x91",
                     27),
         "00129abcdef00f1e8796a5b4c3d2e18899bbdd7f\t\"-<KZi\"\t8091"},
        // A run that opens or closes across the end of a block, or on a
        // group's first or last byte; a block all printable inside a run and
        // outside one.
        {std::string(15, '\x01') + "ab\x02", times(15, "01") + "\t\"ab\"\t02"},
        {std::string(15, 'c') + "\x01\x02"
                                "d",
         "\t\"" + std::string(15, 'c') + "\"\t0102\t\"d"},
        {std::string(31, '\x01') + "ab", times(31, "01") + "\t\"ab"},
        {a31 + "\x01" + a16, "\t\"" + a31 + "\"\t01\t\"" + a16},
        {"x" + a32 + a16 + "\x01", "\t\"x" + a32 + a16 + "\"\t01"},
        {std::string(16, '\x01') + a16, times(16, "01") + "\t\"" + a16},
        {std::string(32, '\x01') + a32 + "\x02", times(32, "01") + "\t\"" + a32 + "\"\t02"},
        {"abc\x01"
         "def\x02"
         "gh\x03\x04"
         "ijkl",
         "\t\"abc\"\t01\t\"def\"\t02\t\"gh\"\t0304\t\"ijkl"},
        {times(20, "a\x01"), times(20, "\t\"a\"\t01")},
        {times(20, "\x01"
                   "a"),
         "01\t\"a" + times(19, "\"\t01\t\"a")},
        {times(11, "a\x01\x02"), times(11, "\t\"a\"\t0102")},
        // A run open at the body's end is not closed.
        {"\x01" + a32, "01\t\"" + a32},
    };
    for (CpuForm form : kCpuForms) {
        if (!cpuFormRuns(form)) {
            continue;
        }
        for (const Case &c : cases) {
            EXPECT_EQ(rawText(c.body, form), c.text)
                << "body of " << c.body.size() << " bytes, form " << cpuFormName(form);
        }
    }
}

TEST(RawDump, FormChosenByItsName) {
    // What SYMTEXT_CPU asks for is taken when the processor runs it; an
    // unknown name, an empty one, none at all, and a form the processor
    // lacks all give the fastest form that runs here. Every form gives the
    // same bytes, so no dump shows a wrong choice: only this does.
    CpuForm fastest = CpuForm::portable;
    for (CpuForm form : {CpuForm::ssse3, CpuForm::avx2}) {
        if (cpuFormRuns(form)) {
            fastest = form;
        }
    }
    EXPECT_EQ(cpuFormFor(nullptr), fastest);
    EXPECT_EQ(cpuFormFor(""), fastest);
    EXPECT_EQ(cpuFormFor("avx512"), fastest);
    EXPECT_EQ(cpuFormFor("AVX2"), fastest); // names are lowercase
    for (CpuForm form : kCpuForms) {
        EXPECT_EQ(cpuFormFor(cpuFormName(form)), cpuFormRuns(form) ? form : fastest) << cpuFormName(form);
    }
    EXPECT_TRUE(cpuFormRuns(CpuForm::portable));
    // Each form's own function puts its bodies, or a processor would run
    // instructions it lacks.
    EXPECT_EQ(rawBodyForm(CpuForm::portable), putRawBody);
#if defined(SYMTEXT_X86_FORMS)
    EXPECT_EQ(rawBodyForm(CpuForm::ssse3), putRawBodySsse3);
    EXPECT_EQ(rawBodyForm(CpuForm::avx2), putRawBodyAvx2);
#endif
}
