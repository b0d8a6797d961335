#pragma once
#include <string>

// A URL as the media framework takes it: the text, its scheme (letters before ":") and, for file
// URLs, the path. Invalid for an empty text or one the platform's parser refuses (spaces, backslashes).
class MediaURL
{
public:
    MediaURL() = default;
    static MediaURL WithString(const std::string& text);
    static MediaURL FileURLWithPath(const std::string& path);

    bool IsValid() const { return m_Valid; }
    const std::string& GetAbsoluteString() const { return m_Text; }
    // Lower case; empty without one.
    const std::string& GetScheme() const { return m_Scheme; }
    bool IsFileURL() const { return m_Scheme == "file"; }
    // File URLs: the path after "file://"; others: what follows "scheme://".
    std::string GetPath() const;

private:
    bool m_Valid = false;
    std::string m_Text;
    std::string m_Scheme;
};
