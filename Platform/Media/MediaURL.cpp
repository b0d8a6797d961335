/*
 * Checks a URL's text and splits off its scheme in lower case, leaving the text itself as given.
 * GetPath counts on m_Scheme being as long as the scheme in m_Text.
 */
#include "Platform/Media/MediaURL.h"
#include <cctype>

MediaURL MediaURL::WithString(const std::string& text)
{
    MediaURL url;
    if (text.empty() || text.find_first_of(" \\") != std::string::npos)
        return url;
    url.m_Valid = true;
    url.m_Text = text;
    size_t i = 0;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '+' || text[i] == '-' ||
                               text[i] == '.'))
        ++i;
    if (i > 0 && i < text.size() && text[i] == ':' && std::isalpha(static_cast<unsigned char>(text[0])))
    {
        for (size_t k = 0; k < i; ++k)
            url.m_Scheme += char(std::tolower(static_cast<unsigned char>(text[k])));
    }
    return url;
}

MediaURL MediaURL::FileURLWithPath(const std::string& path)
{
    MediaURL url;
    if (path.empty())
        return url;
    url.m_Valid = true;
    url.m_Text = "file://" + path;
    url.m_Scheme = "file";
    return url;
}

std::string MediaURL::GetPath() const
{
    if (m_Scheme.empty())
        return m_Text;
    size_t start = m_Scheme.size() + 1;
    if (m_Text.compare(start, 2, "//") == 0)
        start += 2;
    return m_Text.substr(start);
}
