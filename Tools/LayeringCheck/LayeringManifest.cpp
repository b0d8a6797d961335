/*
 * Turns the text of a manifest into the lists the layering check works from, one "key value" entry
 * per line. Load reads the whole file and hands it to Parse, which drops the earlier content and
 * then fills the members line by line. The own, exclude, source, link and direct entries belong to
 * the target line last read before them, so their order matters. A failed Parse keeps what it read
 * up to the fault, so the content counts only after a true result.
 */
#include "Tools/LayeringCheck/LayeringManifest.h"
#include <fstream>
#include <sstream>

bool LayeringManifest::Parse(const std::string& text, std::string& error)
{
    m_Root.clear();
    m_Tests.clear();
    m_Group.clear();
    m_Below.clear();
    m_Core.clear();
    m_ManagedApi.clear();
    m_Managed.clear();
    m_Targets.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        // The file is read in binary mode and getline removes only the '\n', so CRLF text would
        // otherwise leave a '\r' at the end of each value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        // Only the first space divides, so a value may hold spaces itself. A line without a space
        // is all key and fails as "no value".
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        const auto fail = [&](const char* what) {
            error = "manifest line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (value.empty())
            return fail("no value");
        if (key == "root")
        {
            m_Root = value;
            continue;
        }
        if (key == "tests")
        {
            m_Tests = value;
            continue;
        }
        std::vector<std::string>* const list = key == "group"     ? &m_Group
                                               : key == "below"   ? &m_Below
                                               : key == "core"    ? &m_Core
                                               : key == "api"     ? &m_ManagedApi
                                               : key == "managed" ? &m_Managed
                                                                  : nullptr;
        if (list != nullptr)
        {
            list->push_back(value);
            continue;
        }
        if (key == "target")
        {
            // name, type, then the folder, which may hold spaces.
            const size_t typeEnd = value.find(' ', value.find(' ') + 1);
            if (value.find(' ') == std::string::npos || typeEnd == std::string::npos)
                return fail("a target needs a name, a type and a folder");
            LayeringTarget target;
            target.name = value.substr(0, value.find(' '));
            // For "Core STATIC Runtime/Core" the first space is at 4 and typeEnd is 11, so the
            // type is the 6 characters from 5, "STATIC", and the folder starts at 12.
            target.type = value.substr(target.name.size() + 1, typeEnd - target.name.size() - 1);
            target.folder = value.substr(typeEnd + 1);
            m_Targets.push_back(target);
            continue;
        }
        if (m_Targets.empty())
            return fail("an entry before the first target");
        // Fetched anew for each line, since a push_back on m_Targets may move the targets.
        LayeringTarget& target = m_Targets.back();
        if (key == "own")
            target.ownPatterns.push_back(value);
        else if (key == "exclude")
            target.excludePatterns.push_back(value);
        else if (key == "source")
            target.sources.push_back(value);
        else if (key == "link")
            target.links.push_back(value);
        else if (key == "direct")
            target.directLinks.push_back(value);
        else
            return fail("unknown entry");
    }
    // Checked after the loop because the root line may stand anywhere in the text; this message
    // therefore names no line.
    if (m_Root.empty())
    {
        error = "manifest names no root folder";
        return false;
    }
    return true;
}

bool LayeringManifest::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot read the manifest " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

const LayeringTarget* LayeringManifest::Find(const std::string& name) const
{
    // The first target of that name wins. The pointer lasts until the next Parse, which clears the
    // targets.
    for (const LayeringTarget& target : m_Targets)
        if (target.name == name)
            return &target;
    return nullptr;
}
