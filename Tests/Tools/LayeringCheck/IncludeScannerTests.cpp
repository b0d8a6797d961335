/*
 * Feeds small source texts to ScanIncludes and compares the includes it reports, with their lines
 * and their kind of quotes, against a table. Found turns the directives into short strings, so
 * that a row can state its result as one readable list. The rows put includes in plain, commented,
 * quoted and conditional places; a condition is not evaluated, so an include under #if 0 counts as
 * well.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Tools/LayeringCheck/IncludeScanner.h"

namespace
{
// Each include as line:"name" or line:<name>.
std::vector<std::string> Found(const std::string& text)
{
    std::vector<std::string> found;
    // The kind of quotes goes into the string, so an angled include reported as a quoted one fails
    // the comparison although line and name agree.
    for (const IncludeDirective& include : ScanIncludes(text))
        found.push_back(std::to_string(include.line) + ":" + (include.angled ? "<" + include.name + ">" : "\"" + include.name + "\""));
    return found;
}

struct ScanCase
{
    const char* what;
    const char* text;
    std::vector<std::string> expected;
};

TEST(IncludeScanner, FindsTheIncludesThePreprocessorSeesAndNothingElse)
{
    const ScanCase cases[] = {
        {"quoted and angled", "#include \"A/B.h\"\n#include <vector>\n", {"1:\"A/B.h\"", "2:<vector>"}},
        {"blanks around the hash", "  #  include\t\"A.h\"\n\t#include<B.h>\n", {"1:\"A.h\"", "2:<B.h>"}},
        {"after a comment on the line", "/* note */ #include \"A.h\"\n", {"1:\"A.h\""}},
        {"line comment", "// #include \"A.h\"\n#include \"B.h\" // \"C.h\"\n", {"2:\"B.h\""}},
        {"block comment over lines", "/*\n#include \"A.h\"\n*/\n#include \"B.h\"\n", {"4:\"B.h\""}},
        {"continued line comment", "// text \\\n#include \"A.h\"\n#include \"B.h\"\n", {"3:\"B.h\""}},
        {"string literal", "const char* s = \"\\\"#include \\\"A.h\\\"\";\n#include \"B.h\"\n", {"2:\"B.h\""}},
        {"raw string over lines", "auto s = R\"x(\n#include \"A.h\"\n)\" still )x\";\n#include \"B.h\"\n", {"4:\"B.h\""}},
        {"prefixed raw string", "auto s = u8R\"(\n#include \"A.h\"\n)\";\n#include \"B.h\"\n", {"4:\"B.h\""}},
        {"not a raw string", "int R = 1; const char* s = \"(\";\n#include \"B.h\"\n", {"2:\"B.h\""}},
        {"digit separators", "int n = 1'000'000;\n#include \"B.h\"\n", {"2:\"B.h\""}},
        {"character literals", "char q = '\"'; char a = '\\'';\n#include \"B.h\"\n", {"2:\"B.h\""}},
        {"apostrophe in an error text", "#error don't\n#include \"B.h\"\n", {"2:\"B.h\""}},
        {"computed include", "#include HEADER\n#include \"B.h\"\n", {"2:\"B.h\""}},
        {"other directives", "#define X \"A.h\"\n#pragma once\n#includes \"A.h\"\n", {}},
        {"not at the line start", "int x; #include \"A.h\"\n", {}},
        {"unterminated name", "#include \"A.h\n#include \"B.h\"\n", {"2:\"B.h\""}},
        {"conditional includes count", "#if 0\n#include \"A.h\"\n#else\n#include \"B.h\"\n#endif\n", {"2:\"A.h\"", "4:\"B.h\""}},
        {"crlf lines", "#include \"A.h\"\r\n#include \"B.h\"\r\n", {"1:\"A.h\"", "2:\"B.h\""}},
    };
    for (const ScanCase& c : cases)
        EXPECT_EQ(Found(c.text), c.expected) << c.what;
}
}
