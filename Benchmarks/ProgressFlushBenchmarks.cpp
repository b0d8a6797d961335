#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Game/GameImage.h"
#include "Game/ProgressStore.h"
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Platform/Foundation/PlayerPrefs.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

// A level clear as the game records it (the changed keys, then the preferences flushed to disk), against
// one write of the same file bytes followed by fsync: the durable write the flush cannot do without.

namespace
{
std::string ScratchFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/vuruz-progress-XXXXXX";
    return mkdtemp(&pattern[0]) != nullptr ? pattern : std::string();
}

// A store of 54 records, as a fresh installation seeds it, over a preferences file of its own.
struct Progress
{
    std::string folder = ScratchFolder();
    std::string file = folder + "/prefs";
    FileDefaultsStore store{file.c_str()};
    ProgressStore* progress = nullptr;

    Progress()
    {
        PlayerPrefs::SetStore(&store);
        progress = reinterpret_cast<ProgressStore*>(scripting_object_new(VO2ROD_CLASS(ProgressStore)));
        progress->records = List_New<LevelRecord>(54);
        for (int32_t level = 0; level < 54; ++level)
            List_Add(progress->records, LevelRecord{level, false, false});
        VO2ROD_STATICS(ProgressStore)->s_Instance = progress;
        ProgressStore_Save(progress);
    }
    ~Progress()
    {
        PlayerPrefs::SetStore(nullptr);
        VO2ROD_STATICS(ProgressStore)->s_Instance = nullptr;
        // The file and what each save keeps beside it: the last good copy and the lock.
        for (const char* suffix : {"", FileDefaultsStore::kBackupSuffix, FileDefaultsStore::kLockSuffix})
            std::remove((file + suffix).c_str());
        rmdir(folder.c_str());
    }
};

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{VUZ_GAME_IMAGE};

bool Started(benchmark::State& state)
{
    static const char* failure = StartManagedBenchmarkRuntime(VUZ_GAME_IMAGE);
    if (failure != nullptr)
        state.SkipWithError(failure);
    return failure == nullptr;
}

void BM_ClearFlush(benchmark::State& state)
{
    if (!Started(state))
        return;
    Progress progress;
    bool cleared = false;
    for (auto _ : state)
    {
        // Alternating keeps every clear a change the store must write.
        cleared = !cleared;
        ProgressStore_SetLevelState(progress.progress, 32, cleared, kLevelFieldCleared);
    }
}
BENCHMARK(BM_ClearFlush)->Unit(benchmark::kMicrosecond);

void BM_FsyncedWriteOfTheSameBytes(benchmark::State& state)
{
    if (!Started(state))
        return;
    Progress progress;
    ProgressStore_SetLevelState(progress.progress, 32, true, kLevelFieldCleared);
    std::ifstream in(progress.file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string copy = progress.folder + "/copy";
    for (auto _ : state)
    {
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
            state.SkipWithError("write failed");
        if (fd >= 0)
            ::close(fd);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    std::remove(copy.c_str());
}
BENCHMARK(BM_FsyncedWriteOfTheSameBytes)->Unit(benchmark::kMicrosecond);
} // namespace
