#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Tests/Fixtures/Typeset/TypesetTestFixture.h"
#include "Typeset/Text.h"

// The abstract text object made concrete for tests: the sizing step only counts its calls, so
// the input and tag passes can be driven without a component's layout.
struct TypesetTests_Text
{
    Typeset_TYP_Text base;
    int32_t arraySizesCalls;
};
VO2ROD_DECLARE_CLASS(TypesetTests_Text);

class TextObjectTest : public TypesetTest
{
protected:
    // A text on an object of its own, with its text info.
    TypesetTests_Text* NewText();
    // The character buffer up to its terminating 0.
    static std::vector<int32_t> Codes(const Typeset_TYP_Text* text);
    static ScriptingString* Str(const std::u16string& units);
    static std::vector<int32_t> CodesOf(const std::u16string& units);
};
