/*
 * Joins, splits and rewrites path text without touching the file system. The splitting functions
 * search backwards for the last slash or dot and return new strings. They treat only the forward
 * slash as a separator, so text with backslashes has to be converted first, as ReplacePathPrefix
 * does for its own inputs.
 */
#include "Runtime/Utilities/PathNameUtility.h"
#include <cstring>

namespace
{
// Position of the last c in [0, end), or npos.
size_t FindLast(core::string_ref text, char c, size_t end)
{
    // The index stays one above the character tested, so the unsigned counter stops at 0 without
    // wrapping, and an empty range yields npos.
    for (size_t i = end; i > 0; --i)
    {
        if (text[i - 1] == c)
            return i - 1;
    }
    return core::string::npos;
}

// Used to step over runs of slashes; npos means the range is empty or holds nothing but c.
size_t FindLastNot(core::string_ref text, char c, size_t end)
{
    for (size_t i = end; i > 0; --i)
    {
        if (text[i - 1] != c)
            return i - 1;
    }
    return core::string::npos;
}

core::string Tail(core::string_ref text, size_t from)
{
    return core::string(text.data() + from, text.size() - from);
}

inline bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

// Leaves one slash at the joint when each side brings at most one: "a/" and "/b" give "a/b", as do
// "a" and "b". An empty side adds no slash. The output must not share storage with either input,
// since it is overwritten before b is read.
void AppendPathNameInto(core::string_ref a, core::string_ref b, core::string& out)
{
    if (a.empty())
    {
        out.assign(b.data(), b.size());
        return;
    }
    if (b.empty())
    {
        out.assign(a.data(), a.size());
        return;
    }
    const bool aSlash = a[a.size() - 1] == '/';
    const bool bSlash = b[0] == '/';
    out.assign(a.data(), a.size());
    if (aSlash && bSlash)
        out.append(b.data() + 1, b.size() - 1);
    else if (aSlash || bSlash)
        out.append(b.data(), b.size());
    else
    {
        out.push_back('/');
        out.append(b.data(), b.size());
    }
}

core::string AppendPathName(core::string_ref a, core::string_ref b)
{
    core::string result;
    AppendPathNameInto(a, b, result);
    return result;
}

core::string AppendPathNameExtension(core::string_ref name, core::string_ref extension)
{
    core::string result(name);
    if (!extension.empty())
    {
        result.push_back('.');
        result.append(extension);
    }
    return result;
}

core::string GetPathNameExtension(core::string_ref path)
{
    const size_t slash = FindLast(path, '/', path.size());
    const size_t dot = FindLast(path, '.', path.size());
    // A dot before the last slash belongs to a directory, so "a.b/c" has no extension.
    if (dot == core::string::npos || (slash != core::string::npos && dot < slash))
        return core::string();
    return Tail(path, dot + 1);
}

core::string DeletePathNameExtension(core::string_ref path)
{
    const size_t slash = FindLast(path, '/', path.size());
    const size_t dot = FindLast(path, '.', path.size());
    if (dot == core::string::npos || (slash != core::string::npos && dot < slash))
        return core::string(path);
    // Only the last extension goes: "a/b.tar.gz" becomes "a/b.tar".
    return core::string(path.data(), dot);
}

core::string GetLastPathNameComponent(core::string_ref path)
{
    const size_t slash = FindLast(path, '/', path.size());
    // A trailing slash is not skipped here, so "a/b/" gives an empty name.
    return slash == core::string::npos ? core::string(path) : Tail(path, slash + 1);
}

core::string DeleteLastPathNameComponent(core::string_ref path)
{
    // Trailing and doubled slashes are ignored. For "/a//b/" the last name ends at index 4, the
    // slash before it is at 3 and the parent ends at 1, which leaves "/a".
    const size_t lastName = FindLastNot(path, '/', path.size());
    if (lastName == core::string::npos)
        return core::string();
    const size_t slash = FindLast(path, '/', lastName);
    if (slash == core::string::npos)
        return core::string();
    const size_t parentEnd = FindLastNot(path, '/', slash);
    // Nothing but slashes precedes the name, so the parent is the root: "/a" gives "/", whereas a
    // bare "a" gives an empty string.
    if (parentEnd == core::string::npos)
        return core::string("/");
    return core::string(path.data(), parentEnd + 1);
}

core::string SkipFirstPathComponent(core::string_ref path)
{
    const char* slash = static_cast<const char*>(std::memchr(path.data(), '/', path.size()));
    // "a/b/c" gives "b/c". A leading slash counts as the end of an empty first component, so "/a"
    // gives "a".
    return slash == nullptr ? core::string() : Tail(path, static_cast<size_t>(slash - path.data()) + 1);
}

core::string RemoveLeadingSlash(core::string_ref path)
{
    // A lone "/" and paths starting with two slashes are left unchanged.
    if (path.size() > 1 && path[0] == '/' && path[1] != '/')
        return Tail(path, 1);
    return core::string(path);
}

void ConvertBackslashesToSlashes(char* text)
{
    for (; *text != 0; ++text)
    {
        if (*text == '\\')
            *text = '/';
    }
}

// Returns a pointer into the given text, not a copy. With atStart a mismatch returns the text
// unchanged; otherwise the first occurrence anywhere counts and everything before it is dropped,
// so "x/Data/a" with "Data" gives "a". In that mode leading slashes are stripped even when nothing
// matches.
const char* SkipPathPrefix(const char* text, const char* prefix, size_t prefixLength, bool atStart)
{
    if (atStart)
    {
        if (std::strncmp(text, prefix, prefixLength) != 0)
            return text;
        text += prefixLength;
    }
    else
    {
        const size_t length = std::strlen(text);
        // Adding on the left keeps the comparison inside the text and avoids unsigned wrap when
        // the prefix is longer than the text.
        for (size_t i = 0; i + prefixLength <= length; ++i)
        {
            if (std::memcmp(text + i, prefix, prefixLength) == 0)
            {
                text += i + prefixLength;
                break;
            }
        }
    }
    while (*text == '/')
        ++text;
    return text;
}

core::string ReplacePathPrefix(core::string_ref path, core::string_ref oldPrefix, core::string_ref newPrefix)
{
    core::string rest(path);
    core::string newText(newPrefix);
    // Conversion swaps characters one for one, so the old prefix's length still fits. Replacing
    // "C:/old" with "D:/new" in "C:\old\a" leaves "/a" and gives "D:/new/a".
    ConvertBackslashesToSlashes(rest.data());
    ConvertBackslashesToSlashes(newText.data());
    // Only the old prefix's length matters once the caller has matched it.
    rest.erase(0, oldPrefix.size() < rest.size() ? oldPrefix.size() : rest.size());
    return AppendPathName(newText, rest);
}

bool IsURLWithScheme(core::string_ref text)
{
    size_t letters = 0;
    while (letters < text.size() && IsAsciiLetter(text[letters]))
        ++letters;
    return letters > 0 && text.size() >= letters + 3 && text[letters] == ':' && text[letters + 1] == '/' &&
           text[letters + 2] == '/';
}
