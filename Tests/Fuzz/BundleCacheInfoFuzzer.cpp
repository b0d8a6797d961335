// Feeds one input as an entry "__info" and as a cache "__info"; whatever a parse accepts must survive
// being written back and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheInfoFile.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
// Checks fields rather than text, since the written form may differ from the input: parse, format
// the time and names, parse again, compare. Without a time the entry must be invalid with time 0,
// and an invalid entry must hold no file names.
void CheckEntry(core::string_ref text)
{
    const BundleCacheEntryInfo info = ParseBundleCacheEntryInfo(text);
    if (!info.hasTime && (info.valid || info.time != 0))
        std::abort();
    if (!info.valid)
    {
        if (!info.fileNames.empty())
            std::abort();
        return;
    }
    for (const core::string& name : info.fileNames)
        if (name.find('\n') != core::string::npos)
            std::abort();
    const core::string written = FormatBundleCacheEntryInfo(info.time, info.fileNames);
    const BundleCacheEntryInfo again = ParseBundleCacheEntryInfo(written);
    if (!again.valid || !again.hasTime || again.time != info.time || again.fileNames != info.fileNames)
        std::abort();
}

// There is no valid flag here: a missing expiration is accepted for an empty text alone, so a text
// of one byte or more that yields none aborts.
void CheckRoot(core::string_ref text)
{
    const BundleCacheRootInfo info = ParseBundleCacheRootInfo(text);
    if (!info.hasExpiration)
    {
        if (text.size() != 0 || info.hasLeastRecentTime)
            std::abort();
        return;
    }
    // An expiration may stand alone, and the other time must then be 0. Writing always supplies
    // both, so the second parse must report hasLeastRecentTime even where the first did not.
    if (!info.hasLeastRecentTime && info.leastRecentTime != 0)
        std::abort();
    const core::string written = FormatBundleCacheRootInfo(info.expiration, info.leastRecentTime);
    const BundleCacheRootInfo again = ParseBundleCacheRootInfo(written);
    if (!again.hasExpiration || again.expiration != info.expiration || !again.hasLeastRecentTime ||
        again.leastRecentTime != info.leastRecentTime)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    // An empty input may come with no buffer at all.
    const core::string_ref text = size == 0 ? core::string_ref() : core::string_ref(reinterpret_cast<const char*>(data), size);
    CheckEntry(text);
    CheckRoot(text);
    return 0;
}
