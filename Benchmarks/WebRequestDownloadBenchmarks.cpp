// A 64 MiB download from a loopback server through a whole web request (the platform transport
// into a buffer handler), beside the same bytes read with read() from a socket pair.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "Classes/Vuruz/WWWConnection.h"
#include "Modules/VuruzWebRequest/Public/DownloadHandlerBuffer.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequest.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequestManager.h"
#include "Platform/Foundation/SystemLog.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"

namespace
{
const size_t kBodyBytes = 64u << 20;

const std::string& Response()
{
    static const std::string response = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kBodyBytes) + "\r\n\r\n" + std::string(kBodyBytes, 'w');
    return response;
}

void StartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    CreateJobSystems();
    InstallWWWConnectionServices();
    GetVuruzWebRequestManager().Initialize();
    SetSystemLogStream(std::fopen("/dev/null", "w"));
}
} // namespace

static void BM_WebRequestDownloadBuffer(benchmark::State& state)
{
    StartEngine();
    LoopbackWebServer server([](const LoopbackRequest&) { return Response(); });
    const std::string url = server.URL("/");
    for (auto _ : state)
    {
        VuruzWebRequest* request = VuruzWebRequest::Create();
        DownloadHandlerBuffer* buffer = DownloadHandlerBuffer::Create(nullptr);
        request->SetUrl(url.c_str());
        request->SetDownloadHandler(buffer);
        request->Send();
        while (!request->IsDone())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (request->GetState() != VuruzWebRequest::kStateDone || buffer->GetDataSize() != kBodyBytes)
            state.SkipWithError("download failed");
        request->Release();
        buffer->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(BM_WebRequestDownloadBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The physical limit: the same count of bytes through a socket pair into a buffer of that size.
static void BM_SocketPairRead_Reference(benchmark::State& state)
{
    const std::string& response = Response();
    std::vector<char> body(kBodyBytes);
    for (auto _ : state)
    {
        int ends[2];
        socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
        std::thread writer([&] {
            for (size_t sent = 0; sent < kBodyBytes;)
            {
                const ssize_t count = write(ends[1], response.data() + sent, std::min<size_t>(kBodyBytes - sent, 64 * 1024));
                if (count <= 0)
                    break;
                sent += static_cast<size_t>(count);
            }
            close(ends[1]);
        });
        size_t total = 0;
        for (ssize_t count; total < kBodyBytes && (count = read(ends[0], body.data() + total, std::min<size_t>(kBodyBytes - total, 64 * 1024))) > 0;)
            total += static_cast<size_t>(count);
        writer.join();
        close(ends[0]);
        if (total != kBodyBytes)
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(BM_SocketPairRead_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
