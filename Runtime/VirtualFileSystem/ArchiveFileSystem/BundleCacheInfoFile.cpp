/*
 * Converts the cache's "__info" texts to and from structs. Both parsers split the text into lines
 * and report what they could use through flags instead of failing, so a damaged or short file
 * simply leaves flags unset. The line order in each Format function must stay in step with its
 * parser, because files written earlier are read back by it.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheInfoFile.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
// Lines ended by "\n"; a last line without its "\n" still counts.
std::vector<core::string> SplitLines(core::string_ref text)
{
    std::vector<core::string> lines;
    const core::string all(text);
    size_t start = 0;
    while (start < all.size())
    {
        size_t end = all.find('\n', start);
        if (end == core::string::npos)
            end = all.size();
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
} // namespace

BundleCacheEntryInfo ParseBundleCacheEntryInfo(core::string_ref text)
{
    BundleCacheEntryInfo info;
    const std::vector<core::string> lines = SplitLines(text);
    // The time is taken even if the rest turns out invalid: BundleCache::AddEntry needs only
    // hasTime to judge the age, while Lookup insists on valid.
    if (lines.size() >= 2)
    {
        info.hasTime = true;
        info.time = StringToInt64(lines[1]);
    }
    if (lines.size() < 3 || StringToInt64(lines[0]) >= 0)
        return info;
    const int64_t count = StringToInt64(lines[2]);
    // At least 3 lines are certain here, so the subtraction cannot wrap. A count of 2 needs
    // exactly 5 lines; a truncated list is refused.
    if (count < 0 || static_cast<uint64_t>(count) != lines.size() - 3)
        return info;
    info.fileNames.assign(lines.begin() + 3, lines.end());
    info.valid = true;
    return info;
}

// Names must not contain a line break, since the extra line would no longer match the count.
core::string FormatBundleCacheEntryInfo(int64_t time, const std::vector<core::string>& fileNames)
{
    core::string text = FormatString("-1\n%lld\n%llu\n", static_cast<long long>(time),
                                     static_cast<unsigned long long>(fileNames.size()));
    for (const core::string& name : fileNames)
    {
        text += name;
        text += '\n';
    }
    return text;
}

BundleCacheRootInfo ParseBundleCacheRootInfo(core::string_ref text)
{
    BundleCacheRootInfo info;
    const std::vector<core::string> lines = SplitLines(text);
    if (lines.empty())
        return info;
    info.hasExpiration = true;
    info.expiration = StringToUInt64(lines[0]);
    // The 1 written by FormatBundleCacheRootInfo as second line is what lets the third line count.
    if (lines.size() >= 3 && StringToInt64(lines[1]) > 0)
    {
        info.hasLeastRecentTime = true;
        info.leastRecentTime = StringToUInt64(lines[2]);
    }
    return info;
}

core::string FormatBundleCacheRootInfo(uint64_t expiration, uint64_t leastRecentTime)
{
    return FormatString("%llu\n%d\n%llu\n", static_cast<unsigned long long>(expiration), 1,
                        static_cast<unsigned long long>(leastRecentTime));
}
