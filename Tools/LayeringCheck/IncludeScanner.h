#pragma once
#include <string>
#include <vector>

// One #include with a literal name, as the preprocessor would see it.
struct IncludeDirective
{
    int line = 0;
    std::string name;
    bool angled = false;
};

// The #include lines of a C or C++ text. Directives inside comments and string literals (raw ones
// too: tests hold source texts in them) are not includes; computed includes are left out.
std::vector<IncludeDirective> ScanIncludes(const std::string& text);
