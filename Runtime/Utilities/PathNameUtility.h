#pragma once
#include <cstddef>
#include "Runtime/Utilities/CoreString.h"

// Path names are engine strings with "/" as the only separator. Pure text operations: nothing here
// touches the file system.

core::string AppendPathName(core::string_ref a, core::string_ref b);
void AppendPathNameInto(core::string_ref a, core::string_ref b, core::string& out);
core::string AppendPathNameExtension(core::string_ref name, core::string_ref extension);
core::string GetPathNameExtension(core::string_ref path);
core::string DeletePathNameExtension(core::string_ref path);
core::string GetLastPathNameComponent(core::string_ref path);
// Ignores trailing slashes and runs of slashes: "a/b/" gives "a", "a//b" gives "a", "/a" gives "/".
core::string DeleteLastPathNameComponent(core::string_ref path);
core::string SkipFirstPathComponent(core::string_ref path);
core::string RemoveLeadingSlash(core::string_ref path);
void ConvertBackslashesToSlashes(char* text);
// atStart: skip the prefix only when the text begins with it (otherwise the text comes back as is);
// else skip past its first occurrence. Then skips a run of "/".
const char* SkipPathPrefix(const char* text, const char* prefix, size_t prefixLength, bool atStart);
// The caller guarantees that the path begins with the old prefix.
core::string ReplacePathPrefix(core::string_ref path, core::string_ref oldPrefix, core::string_ref newPrefix);
inline bool IsPathSeparator(char c)
{
    return c == '/';
}
inline core::string ToPlatformPath(core::string_ref path)
{
    return core::string(path);
}
// One or more letters, then "://".
bool IsURLWithScheme(core::string_ref text);
