/*
 * Decides by a file name's prefix whether an archive mounts in a folder of its own or directly
 * under "archive:/".
 */
#include "Modules/AssetBundle/AssetBundleArchiveNaming.h"
#include <cstring>
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
bool BeginsWith(core::string_ref text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    // The size test comes first, so memcmp does not read past a shorter text.
    return text.size() >= length && std::memcmp(text.data(), prefix, length) == 0;
}
} // namespace

bool HasBundleFileNamePrefix(core::string_ref fileName)
{
    return BeginsWith(fileName, "BuildPlayer-") || BeginsWith(fileName, "CustomAssetBundle") ||
           BeginsWith(fileName, "CAB");
}

core::string GetArchiveMountFolder(core::string_ref fileName)
{
    // The prefix is tested on the whole argument, so "sub/CAB-1" gets no folder.
    if (!HasBundleFileNamePrefix(fileName))
        return core::string();
    return DeletePathNameExtension(GetLastPathNameComponent(fileName)) + "/";
}

core::string GetArchiveRootPath(core::string_ref fileName)
{
    return core::string("archive:/") + GetArchiveMountFolder(fileName);
}
