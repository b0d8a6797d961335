#pragma once
#include <cstddef>
#include <utility>
#include <vector>
#include "Runtime/Utilities/CoreString.h"

// The string entries of a bundle's Info.plist in the XML property-list form: the keys of the
// top-level dictionary whose values are strings. Values of other kinds (numbers, booleans, arrays,
// nested dictionaries, ...) are passed over. A file that is missing, or is not a well-formed
// property list with a dictionary at its top, has no values at all.
class InfoPlist
{
public:
    static constexpr const char* kFileName = "Info.plist";
    // Larger files are not an Info.plist the shell would ship; they read as having no values.
    static constexpr size_t kMaxFileSize = 4 * 1024 * 1024;

    // Replaces the values with those of the text; false, with no values, when it is malformed.
    bool Parse(const char* text, size_t length);
    // Reads "<bundlePath>/Info.plist"; false, with no values, when it is missing or malformed.
    bool ReadFromBundle(const core::string& bundlePath);

    // False, with value untouched, when the key has no string value.
    bool GetString(const char* key, core::string& value) const;
    // A later value for the same key replaces the earlier one, as in the system's reader.
    void SetString(const core::string& key, const core::string& value);
    bool IsEmpty() const { return m_Entries.empty(); }

    // The main bundle's values: read from ShellBundlePath() on first use and kept, as the system
    // keeps its bundle's dictionary. Until there is a bundle folder there are no values, and the
    // file is looked for again. Any thread.
    static bool GetMainBundleString(const char* key, core::string& value);
    // Pins the main bundle's values; null forgets them, so the next use reads the bundle's file.
    static void SetMainBundleForTests(const InfoPlist* values);

private:
    std::vector<std::pair<core::string, core::string>> m_Entries;
};
