#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// How cached bundle versions are named on disk: "<bundle name>/<32 hex digits of the hash>".

constexpr uint32_t kBundleHashSize = 16;

// The name the loader gave, else the URL's last path component without query and extension.
core::string GetBundleNameFromURL(core::string_ref url);
// Name, "/", hash digits; a name that is itself a URL keeps only its last component.
core::string MakeBundleRelativePath(core::string_ref url, core::string_ref name, const uint8_t (&hash)[kBundleHashSize]);
// The folder name of the older scheme: SHA-1 hex of the URL's last component (query cut) followed by
// the hash digits, which are left out for an all-zero hash.
core::string MakeLegacyBundleFolderName(core::string_ref url, const uint8_t (&hash)[kBundleHashSize]);
// Names come from downloads and callers: a leading "/", an empty or ".." component would let an
// eviction or a move reach outside the cache folder.
bool IsSafeBundleRelativePath(core::string_ref path);
// 40 lower-case hex digits.
core::string SHA1HexDigest(const void* bytes, size_t length);
