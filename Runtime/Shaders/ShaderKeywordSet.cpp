/*
 * Converts between keyword text, name lists and keyword sets. Parsing splits on spaces and sends
 * each piece through the process-wide registry to get its index, so it can register new names. The
 * other direction asks the registry for each enabled name and sorts by bytes before joining, so
 * equal sets give equal text whatever order their names were registered in.
 */
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"

namespace
{
// memcmp decides on the shared prefix and length breaks the tie, so "FOG" sorts before "FOG_EXP"
// regardless of locale.
bool NameLess(const core::string& a, const core::string& b)
{
    const size_t common = std::min(a.size(), b.size());
    const int order = std::memcmp(a.data(), b.data(), common);
    return order != 0 ? order < 0 : a.size() < b.size();
}

void JoinNames(const std::vector<core::string>& names, core::string& out)
{
    size_t total = 0;
    for (const core::string& name : names)
        total += name.size();
    // The guard matters because size() is unsigned: an empty list would otherwise subtract one
    // from zero.
    if (!names.empty())
        total += names.size() - 1;
    out.clear();
    out.reserve(total);
    for (const core::string& name : names)
    {
        if (!out.empty())
            out.append(" ", 1);
        out.append(name.data(), name.size());
    }
}
} // namespace

void KeywordSetFromString(const core::string& text, ShaderKeywordSet& out)
{
    out.Clear();
    const size_t length = text.size();
    // Short strings are split on the stack; material keyword strings rarely reach the limit.
    char stackBuffer[2000];
    // No piece is longer than the whole text, so length + 1 bytes hold any piece with its
    // terminator.
    char* buffer = length + 1 < sizeof(stackBuffer) ? stackBuffer
                                                    : static_cast<char*>(VZ_MALLOC(kMemTempAlloc, length + 1));
    const char* chars = text.data();
    size_t start = 0;
    while (start <= length)
    {
        size_t end = start;
        while (end < length && chars[end] != ' ')
            ++end;
        // Leading, trailing or doubled spaces give empty pieces, which are skipped: "A  B" enables
        // two keywords.
        if (end > start)
        {
            std::memcpy(buffer, chars + start, end - start);
            buffer[end - start] = 0;
            out.Enable(ShaderKeywordRegistry::GetOrCreate(buffer, kShaderKeywordTypeNone));
        }
        start = end + 1;
    }
    if (buffer != stackBuffer)
        VZ_FREE(kMemTempAlloc, buffer);
}

void KeywordSetToNames(const ShaderKeywordSet& set, std::vector<core::string>& out)
{
    out.clear();
    out.reserve(static_cast<size_t>(set.Count()));
    set.ForEach([&out](int index) { out.emplace_back(ShaderKeywordRegistry::GetName(index)); });
    // ForEach delivers registration order, hence the sort.
    std::sort(out.begin(), out.end(), NameLess);
}

void KeywordSetToString(const ShaderKeywordSet& set, core::string& out)
{
    std::vector<core::string> names;
    KeywordSetToNames(set, names);
    JoinNames(names, out);
}

void KeywordNamesToString(const std::vector<core::string>& names, core::string& out)
{
    std::vector<core::string> sorted(names);
    std::sort(sorted.begin(), sorted.end(), NameLess);
    JoinNames(sorted, out);
}
