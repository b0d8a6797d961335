#pragma once
#include <gtest/gtest.h>
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

// The file system and the read manager, started only when nothing else in the program did, so
// several test files of one program can each ask for them.
class ReadManagerTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_OwnsFileSystem = GetFileSystemPointer() == nullptr;
        if (m_OwnsFileSystem)
            CreateFileSystem(kMemFile);
        m_OwnsReadManager = GetAsyncReadManager() == nullptr;
        if (m_OwnsReadManager)
            StartAsyncReadManager();
    }
    void TearDown() override
    {
        if (m_OwnsReadManager)
            DestroyAsyncReadManager();
        if (m_OwnsFileSystem)
            DestroyFileSystem();
    }

private:
    bool m_OwnsFileSystem = false;
    bool m_OwnsReadManager = false;
};
