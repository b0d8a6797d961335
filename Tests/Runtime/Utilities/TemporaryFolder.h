#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

// A fresh folder in the run's temporary folder, removed with everything in it.
class TemporaryFolder
{
public:
    TemporaryFolder() : m_Path(NewTemporaryFolder("vuruz-files")) {}
    ~TemporaryFolder()
    {
        if (!m_Path.empty())
            RemoveFolderTree(m_Path);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};
