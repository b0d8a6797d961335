#pragma once
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "Classes/Vuruz/WWWConnection.h"
#include "Modules/VuruzWebRequest/Public/DownloadHandlerBuffer.h"
#include "Modules/VuruzWebRequest/Public/StatusHelper.h"
#include "Modules/VuruzWebRequest/Public/UploadHandlerRaw.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequest.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequestManager.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/WebConnections/WebChannel.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"

// The engine as the player runs web requests: the managed runtime with the web request module, the
// job systems, an initialised manager and the shell's connections, which reach loopback only.
class WebRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_WEB_REQUEST_MODULE_IMAGE},
                                                 {0, 2, 2}));
        // The job systems are this case's own: other fixtures of the program make their own queue.
        CreateJobSystems();
        static bool s_Started = false;
        if (!s_Started)
        {
            if (GetFileSystemPointer() == nullptr)
                CreateFileSystem(kMemFile);
            InstallWWWConnectionServices();
            WebChannel::SetLoopbackOnly(true);
            // Plain http warns on every connection; the runs keep it off the output.
            static FILE* s_Null = std::fopen("/dev/null", "w");
            SetSystemLogStream(s_Null);
            s_Started = true;
        }
        GetVuruzWebRequestManager().Initialize();
    }
    void TearDown() override
    {
        DestroyTestMonoManager();
        StopJobWorkers();
        // What the case left for the main thread runs before its queue goes: the queue drops its
        // jobs, and their data (a watcher's posted call) with them.
        if (BackgroundJobQueue* queue = GetBackgroundJobQueue())
            queue->ExecuteMainThreadJobs();
        DestroyJobSystems();
    }

    // Runs the main thread's share until the request is done; false after 20 s.
    static bool WaitUntilDone(const VuruzWebRequest& request)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!request.IsDone())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            GetBackgroundJobQueue()->ExecuteMainThreadJobs();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        GetBackgroundJobQueue()->ExecuteMainThreadJobs();
        return true;
    }

    static std::string BodyOf(const DownloadHandler& handler)
    {
        return std::string(reinterpret_cast<const char*>(handler.GetData()), static_cast<size_t>(handler.GetDataSize()));
    }
};

// A request and its buffer, released at the end of the scope.
struct BufferedRequest
{
    VuruzWebRequest* request = VuruzWebRequest::Create();
    DownloadHandlerBuffer* buffer = DownloadHandlerBuffer::Create(nullptr);

    explicit BufferedRequest(const std::string& url, bool withBuffer = true)
    {
        request->SetUrl(url.c_str());
        if (withBuffer)
            request->SetDownloadHandler(buffer);
    }
    ~BufferedRequest()
    {
        request->Release();
        buffer->Release();
    }
    void Upload(const std::string& body)
    {
        UploadHandlerRaw* upload = UploadHandlerRaw::Create(nullptr, body.data(), body.size());
        request->SetUploadHandler(upload);
        upload->Release();
    }
};
