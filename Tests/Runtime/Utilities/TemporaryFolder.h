#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <ftw.h>
#include <unistd.h>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        const char* root = std::getenv("TMPDIR");
        std::string pattern = std::string(root != nullptr && *root != 0 ? root : "/tmp") + "/vuruz-files-XXXXXX";
        if (mkdtemp(&pattern[0]) != nullptr)
            m_Path = pattern;
    }
    ~TemporaryFolder()
    {
        if (!m_Path.empty())
            nftw(m_Path.c_str(), &RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

private:
    static int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

    std::string m_Path;
};
