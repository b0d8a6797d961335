/*
 * Puts an audio manager into the manager context over a simulated kit and gives tests helpers that
 * write sounds to temporary resource files. SetUp prepares types, context, file system and kit
 * before it produces the manager; TearDown deletes the manager before it cleans up what lies
 * beneath. SetUp does not call InitFMOD, so a test starts the system itself, after it has set its
 * faults. Files written through WriteResource are remembered in m_Files and removed with the
 * folder.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/sound/SoundManager.h"
#include "Platform/AudioKit/AudioKitEnvironment.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/StreamedResource.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tools/DataTool/Audio/ResourceFileWriter.h"

// An audio manager in its slot over a freshly reset kit (mixing only when pumped), the log captured,
// and a temporary folder for resource files.
class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The types have to be registered before MakeManager can produce an object from its type
        // record.
        RestartTestEngine(EngineStart::kTypes);
        InitializeManagerContext();
        // The file system is not destroyed in TearDown, so a later test in the same process finds
        // it and keeps it.
        if (GetFileSystemPointer() == nullptr)
            CreateFileSystem(kMemFile);
        static const char* const kInteractive[] = {"ModulesAudioTests"};
        ParseCommandLine(1, kInteractive);
        GetAudioKitEnvironment().Reset();
        // Blocks are mixed when a test calls pump, so block counts do not depend on timing.
        GetAudioKitEnvironment().pumpMode = true;
        m_Manager = MakeManager();
        SetManagerPtrInContext(ManagerContext::kAudioManager, m_Manager);
        m_Folder = NewTemporaryFolder("vuruz-audio");
        ASSERT_FALSE(m_Folder.empty());
    }

    void TearDown() override
    {
        // A test that ended early may have left the loader held, so it is released before the
        // manager goes away.
        GetAudioKitEnvironment().HoldLoader(false);
        // The context slot still points at the manager while it is being destroyed and is cleared
        // afterwards.
        DeleteObject(m_Manager);
        SetManagerPtrInContext(ManagerContext::kAudioManager, nullptr);
        CleanupObjectUnit();
        GetAudioKitEnvironment().Reset();
        // The files go first, because rmdir removes an empty folder only.
        for (const std::string& file : m_Files)
            unlink(file.c_str());
        rmdir(m_Folder.c_str());
        static const char* const kInteractive[] = {"ModulesAudioTests"};
        ParseCommandLine(1, kInteractive);
    }

    static AudioManager* MakeManager()
    {
        Object* object = Produce(&TypeRecords::AudioManager, &TypeRecords::AudioManager, 0, kMemManager,
                                 kCreateObjectDefault);
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that has a result.
        EXPECT_NE(nullptr, object);
        return static_cast<AudioManager*>(object);
    }

    // A resource file of the given sounds; the records point at them in order.
    std::vector<StreamedResource> WriteResource(const std::vector<std::vector<uint8_t>>& sounds)
    {
        // The number of files written so far makes the name unique within the test:
        // sounds0.resource, then sounds1.resource.
        const std::string path = m_Folder + "/sounds" + std::to_string(m_Files.size()) + ".resource";
        std::vector<ResourceEntry> layout;
        std::string error;
        EXPECT_TRUE(WriteResourceFile(path, sounds, layout, error)) << error;
        // Recorded even when the write failed, so that TearDown also removes a partly written
        // file.
        m_Files.push_back(path);
        std::vector<StreamedResource> records;
        for (const ResourceEntry& entry : layout)
        {
            StreamedResource record;
            record.m_Source = path.c_str();
            record.m_Offset = entry.offset;
            record.m_Size = entry.size;
            records.push_back(record);
        }
        return records;
    }

    StreamedResource OneSecondSound(float level = 0.5f)
    {
        // One channel with 48000 frames at 48000 per second lasts one second. Each call writes a
        // file of its own.
        return WriteResource({MakeConstantWav(level, 1, 48000, 48000)})[0];
    }

    // Dereferences without a check, so it may be used only while a successfully started system
    // exists.
    SoundManager& Sounds() { return *m_Manager->GetSoundManager(); }

    static size_t CountCalls(const std::vector<std::string>& log, const std::string& name)
    {
        // Compares whole names, so a longer call name that merely begins with the given one is not
        // counted.
        size_t count = 0;
        for (const std::string& call : log)
            count += call == name ? 1 : 0;
        return count;
    }

    AudioManager* m_Manager = nullptr;
    std::string m_Folder;
    std::vector<std::string> m_Files;
    // As a member it is constructed before SetUp runs and destroyed after TearDown.
    TestLogRecorder m_Log;
};
