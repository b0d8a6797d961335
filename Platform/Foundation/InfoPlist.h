#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Utilities/CoreString.h"

// The entries of a bundle's Info.plist in the XML property-list form: the keys of the top-level
// dictionary whose values are strings, numbers, booleans or arrays (of which only the strings are
// kept). Nested dictionaries, dates and data are passed over. A file that is missing, or is not a
// well-formed property list with a dictionary at its top, has no values at all.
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
    // A later value for the same key replaces the earlier one of any kind, as in the system's reader.
    void SetString(const core::string& key, const core::string& value);
    // A boolean, or a number as the system reads it as one (anything but 0 is true); false, with
    // value untouched, for a missing key or a value of another kind.
    bool GetBool(const char* key, bool& value) const;
    // An integer, a real truncated towards zero, or a boolean as 0 or 1.
    bool GetInteger(const char* key, int64_t& value) const;
    void SetNumber(const core::string& key, double value, bool isBoolean = false);
    // The strings of an array value, in order; its other elements are passed over.
    bool GetStringArray(const char* key, std::vector<core::string>& value) const;
    void SetStringArray(const core::string& key, const std::vector<core::string>& value);
    bool IsEmpty() const { return m_Entries.empty() && m_Numbers.empty() && m_Arrays.empty(); }

    // The main bundle's values: read from ShellFolderBundlePath() on first use and kept, as the system
    // keeps its bundle's dictionary. Until there is a bundle folder there are no values, and the
    // file is looked for again. Any thread.
    static bool GetMainBundleString(const char* key, core::string& value);
    static bool GetMainBundleBool(const char* key, bool& value);
    static bool GetMainBundleInteger(const char* key, int64_t& value);
    static bool GetMainBundleStringArray(const char* key, std::vector<core::string>& value);
    // Pins the main bundle's values; null forgets them, so the next use reads the bundle's file.
    static void SetMainBundleForTests(const InfoPlist* values);

private:
    struct Number
    {
        double value;
        bool isBoolean;
    };
    void Clear();
    // Drops the key's value of the other kinds, and its string too when strings is set.
    void Forget(const core::string& key, bool strings);

    std::vector<std::pair<core::string, core::string>> m_Entries;
    std::vector<std::pair<core::string, Number>> m_Numbers;
    std::vector<std::pair<core::string, std::vector<core::string>>> m_Arrays;
};
