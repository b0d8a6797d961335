#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

struct WebHeader
{
    core::string name;
    core::string value;
};
// Two strings, each movable by byte copy.
template <> struct IsBitwiseRelocatable<WebHeader> : std::true_type
{
};

// An ordered list of header pairs, names compared without regard to ASCII case. Requests keep one
// for what they send, each response record one for what came back.
class HeaderHelper
{
public:
    HeaderHelper();

    // The first pair of that name, or null.
    const core::string* FindHeader(const char* name) const;
    // No validation: a second value of the same name is joined to the first with "," unless replace.
    void SetHeader(const core::string& name, const core::string& value, bool replace);
    // What scripts and engine services set; a web error code, nothing changed when refused.
    uint32_t SetRequestHeader(const core::string& name, const core::string& value, bool replace);

    const dynamic_array<WebHeader>& GetHeaders() const { return m_Headers; }
    size_t GetCount() const { return m_Headers.size(); }
    void Clear() { m_Headers.clear_dealloc(); }

    static bool IsValidHeaderName(const core::string& name);
    static bool IsValidHeaderValue(const core::string& value, bool allowComments);

private:
    WebHeader* Find(const char* name);

    dynamic_array<WebHeader> m_Headers;
};
