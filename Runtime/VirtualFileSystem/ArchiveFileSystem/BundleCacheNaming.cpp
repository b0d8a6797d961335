/*
 * Turns a URL, an optional name and a hash into the relative folder of a cached bundle, in the
 * current and the legacy layout, and checks relative paths. The makers do not check their own
 * result, so it has to pass IsSafeBundleRelativePath before it is joined to a cache root.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheNaming.h"
#include <mbedtls/sha1.h>
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
core::string HashDigits(const uint8_t (&hash)[kBundleHashSize])
{
    char digits[kBundleHashSize * 2];
    BytesToHexString(hash, kBundleHashSize, digits);
    // The buffer has no room for a terminator, so the length is passed along.
    return core::string(digits, sizeof(digits));
}

core::string CutQuery(core::string_ref url)
{
    core::string text(url);
    const size_t query = text.find('?');
    if (query != core::string::npos)
        text.resize(query);
    return text;
}
} // namespace

core::string GetBundleNameFromURL(core::string_ref url)
{
    core::string text(url);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\\')
            text[i] = '/';
    return DeletePathNameExtension(GetLastPathNameComponent(CutQuery(text)));
}

core::string MakeBundleRelativePath(core::string_ref url, core::string_ref name, const uint8_t (&hash)[kBundleHashSize])
{
    const core::string bundleName = name.size() != 0 ? core::string(name) : GetBundleNameFromURL(url);
    const core::string digits = HashDigits(hash);
    core::string relative = AppendPathName(bundleName, digits);
    if (IsURLWithScheme(relative))
        relative = AppendPathName(GetLastPathNameComponent(bundleName), digits);
    return relative;
}

// Unlike GetBundleNameFromURL this keeps the extension and leaves backslashes alone. Any change to
// the hashed text gives another digest, and CachingManager::Find would no longer recognise
// existing folders.
core::string MakeLegacyBundleFolderName(core::string_ref url, const uint8_t (&hash)[kBundleHashSize])
{
    core::string text = GetLastPathNameComponent(CutQuery(url));
    bool zero = true;
    for (uint32_t i = 0; i < kBundleHashSize; ++i)
        zero = zero && hash[i] == 0;
    if (!zero)
        text += HashDigits(hash);
    return SHA1HexDigest(text.data(), text.size());
}

bool IsSafeBundleRelativePath(core::string_ref path)
{
    const core::string text(path);
    if (text.empty() || text[0] == '/' || text.find('\\') != core::string::npos)
        return false;
    size_t start = 0;
    // The "<=" gives a trailing "/" one more, empty component, so "a/" is refused. Whole
    // components are compared, so "a..b" passes.
    while (start <= text.size())
    {
        size_t end = text.find('/', start);
        if (end == core::string::npos)
            end = text.size();
        const core::string component = text.substr(start, end - start);
        if (component.empty() || component.compare("..") == 0 || component.compare(".") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

core::string SHA1HexDigest(const void* bytes, size_t length)
{
    unsigned char digest[20] = {};
    mbedtls_sha1_ret(static_cast<const unsigned char*>(bytes), length, digest);
    char digits[40];
    BytesToHexString(digest, sizeof(digest), digits);
    return core::string(digits, sizeof(digits));
}
