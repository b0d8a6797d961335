/*
 * Checks three functions that work on shader text and parameter names: one cuts the sections of a
 * keyword out of a source string, one splits names such as lights[2].color, and one tells array
 * names from plain ones. The helpers Extract and Parse convert between std::string and the core
 * string types. They also preset the remainder and the index before the call, so the tests can
 * tell an untouched output from a written one.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/GfxDevice/GLSLProgramText.h"

namespace
{
std::string Str(const core::string& s)
{
    return std::string(s.data(), s.size());
}

std::string Extract(const std::string& keyword, const std::string& source, std::string* remainder = nullptr)
{
    // A path that returns without writing the remainder leaves this text behind and fails the
    // comparison, even where an empty remainder is expected.
    core::string rest("stale");
    const core::string result =
        ExtractIfdefSection(core::string_ref(keyword.data(), keyword.size()),
                            core::string_ref(source.data(), source.size()), remainder != nullptr ? &rest : nullptr);
    if (remainder != nullptr)
        *remainder = Str(rest);
    return Str(result);
}

// A true answer does not mean that the name was split: a malformed name also gives true, with
// empty names and an error text, so both have to be read.
struct ParseResult
{
    bool answer;
    std::string arrayName;
    std::string memberName;
    int index;
    std::string error;
};

ParseResult Parse(const std::string& name)
{
    core::string arrayName, memberName, error;
    int index = -1;
    const bool answer =
        ParseStructArrayParameterName(core::string_ref(name.data(), name.size()), arrayName, memberName, index, error);
    return {answer, Str(arrayName), Str(memberName), index, Str(error)};
}
} // namespace

TEST(ExtractIfdefSection, KeywordMustEndAtWhiteSpace)
{
    const std::string source = "#ifdef VERTEX_SHADOWS\nshadow\n#endif\n";
    std::string remainder;
    EXPECT_EQ(Extract("VERTEX", source, &remainder), "");
    EXPECT_EQ(remainder, source);
}

TEST(ExtractIfdefSection, SectionsAreJoinedAndCutFromTheRemainder)
{
    // A section runs from the character after the keyword up to its #endif. The tab behind the
    // last VERTEX ends the keyword and is kept in the result; the line break after a removed
    // #endif stays in the remainder, hence the empty lines there.
    const std::string source = "common\n"
                               "#ifdef VERTEX\nvs1\n#endif\n"
                               "mid\n"
                               "#ifdef FRAGMENT\nfs\n#endif\n"
                               "#ifdef VERTEX\tvs2\n#endif\n"
                               "tail";
    std::string remainder;
    EXPECT_EQ(Extract("VERTEX", source, &remainder), "\nvs1\n\tvs2\n");
    EXPECT_EQ(remainder, "common\n\nmid\n#ifdef FRAGMENT\nfs\n#endif\n\ntail");
    EXPECT_EQ(Extract("FRAGMENT", source), "\nfs\n");
}

TEST(ExtractIfdefSection, InnerConditionalsDoNotCloseTheSection)
{
    // The nesting depth goes 1, 2, 3 and then back to 0 at the third #endif. Stopping at the first
    // #endif would end the section after c.
    const std::string source = "#ifdef VERTEX\na\n#if SHADOWS\nb\n#ifndef X\nc\n#endif\n#endif\nd\n#endif\nafter";
    std::string remainder;
    EXPECT_EQ(Extract("VERTEX", source, &remainder), "\na\n#if SHADOWS\nb\n#ifndef X\nc\n#endif\n#endif\nd\n");
    EXPECT_EQ(remainder, "\nafter");
}

TEST(ExtractIfdefSection, UnclosedSectionKeepsWhatWasCollected)
{
    // The first section is complete and is cut out. The second has no #endif, so its directive and
    // body stay in the remainder and add nothing to the result.
    const std::string source = "#ifdef VERTEX\nfirst\n#endif\nx\n#ifdef VERTEX\nnever closed #if\n";
    std::string remainder;
    EXPECT_EQ(Extract("VERTEX", source, &remainder), "\nfirst\n");
    EXPECT_EQ(remainder, "\nx\n#ifdef VERTEX\nnever closed #if\n");
}

TEST(ExtractIfdefSection, ReadsNothingPastTheGivenLength)
{
    // The length ends right after the keyword; the byte after it lies outside the text.
    const std::string backing = "#ifdef VERTEX\nbody\n#endif\n";
    std::string remainder;
    EXPECT_EQ(Extract("VERTEX", backing.substr(0, 13), &remainder), "");
    EXPECT_EQ(remainder, "#ifdef VERTEX");
    EXPECT_EQ(Extract("VERTEX", "", &remainder), "");
    EXPECT_EQ(remainder, "");
}

TEST(ParseStructArrayParameterName, SplitsNamesAndReportsBadOnes)
{
    // The rows cover three outcomes: a split name, a bad name reported through error, and a name
    // without a member, which gives false and no error. An index written 00 is refused, while a
    // member name without brackets counts as element 0.
    const struct
    {
        const char* name;
        ParseResult expected;
    } cases[] = {
        {"lights[2].color", {true, "lights", "color", 2, ""}},
        {"lights[0].color", {true, "lights", "color", 0, ""}},
        {"lights[x].color",
         {true, "", "", -1, "array index of struct parameter 'lights[x].color' cannot be recognized"}},
        {"lights[00].color",
         {true, "", "", -1, "array index of struct parameter 'lights[00].color' cannot be recognized"}},
        {"lights[-3].color",
         {true, "", "", -1, "array index of struct parameter 'lights[-3].color' cannot be recognized"}},
        {"lights].color", {true, "", "", -1, "array index of struct parameter 'lights].color' cannot be recognized"}},
        {"a[0].b[1].c", {true, "", "", -1, "struct parameter 'a[0].b[1].c' has nested arrays"}},
        {"boneArray.weight", {true, "boneArray", "weight", 0, ""}},
        {"plain", {false, "", "", -1, ""}},
        {"m[0]", {false, "", "", -1, ""}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ParseResult r = Parse(c.name);
        EXPECT_EQ(r.answer, c.expected.answer);
        EXPECT_EQ(r.arrayName, c.expected.arrayName);
        EXPECT_EQ(r.memberName, c.expected.memberName);
        EXPECT_EQ(r.index, c.expected.index);
        EXPECT_EQ(r.error, c.expected.error);
    }
}

TEST(ParseStructArrayParameterName, HugeIndexDoesNotOverflow)
{
    // The number does not fit 32 bits, so the index stops at the largest signed value instead of
    // wrapping round.
    const ParseResult r = Parse("s[99999999999999999999].v");
    EXPECT_TRUE(r.answer);
    EXPECT_EQ(r.index, 2147483647);
}

TEST(IsArrayParameterName, FirstElementSuffixOrSizeAboveOne)
{
    // One flag goes through all the calls, so the false after the first true shows that the
    // function resets it. It reports the [0] ending alone: a size of 2 makes m an array but leaves
    // the flag false.
    bool flag = false;
    EXPECT_TRUE(IsArrayParameterName("m[0]", 4, 1, flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(IsArrayParameterName("m", 1, 1, flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(IsArrayParameterName("m", 1, 2, flag));
    EXPECT_FALSE(flag);
    // Shorter than four characters never counts as a first element.
    EXPECT_FALSE(IsArrayParameterName("[0]", 3, 1, flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(IsArrayParameterName("m[1]", 4, 0, flag));
}
