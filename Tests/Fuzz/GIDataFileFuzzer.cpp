// Reads one input as a GI data file of the kind its first byte names, through the loader of that
// kind, and checks that whatever the loader made is whole and that a refusal gives back all the
// kit memory it took.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Platform/GIKit/KitRecordReaders.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GI/Enlighten/GIChartMap.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Runtime/GI/Enlighten/GIKitHooks.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Fuzz/FuzzSetUp.h"
#include "Tests/Fuzz/GIDataFileFuzzInput.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Tools/DataTool/Lighting/GIDataFileWriter.h"

namespace
{
// Kit allocations not yet released. It lasts across inputs, so it must be back at zero after each
// Load, whether the loader accepted the file or refused it.
std::atomic<int64_t> s_Outstanding{0};

// Rounds the size up to a multiple of the alignment, as aligned_alloc expects, then adds one more
// alignment so that a request for zero bytes still asks for a block. Size 20 at alignment 16 asks
// for 32 + 16 = 48 bytes; size 0 asks for 16. The alignment must not be zero, since it is the
// divisor.
void* Allocate(size_t size, size_t alignment, const char*)
{
    ++s_Outstanding;
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment + alignment);
}

// Pairs with Allocate: free takes back what aligned_alloc returned, and the count drops by one.
void Release(void* pointer, const char*)
{
    --s_Outstanding;
    std::free(pointer);
}

// Adds the bytes up as unsigned values, so 1, 2, 3 gives 6. With size 0 the pointer is never read.
uint64_t Sum(const void* data, size_t size)
{
    uint64_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += static_cast<const uint8_t*>(data)[i];
    return sum;
}

// Works for the kit records that have a header and a list of blocks. A block without a start
// pointer adds nothing.
template <class Record>
uint64_t SumBlocks(const Record& record)
{
    uint64_t sum = Sum(record.header, sizeof(record.header));
    for (const Enlighten::DataBlock& block : record.blocks)
        if (block.m_DataStart != nullptr)
            sum += Sum(block.m_DataStart, size_t(block.m_Length));
    return sum;
}

// Reads every byte a loaded record hands out, so a short buffer shows under the sanitizers.
uint64_t Load(GIFileKind kind, const core::string& base, const Hash128& hash)
{
    // Each case sums before it frees, and gives the record back the way its type needs: the kit's
    // own Free function, or VZ_DELETE with kMemGI. A refusal returns 0, which the caller doesn't
    // tell apart from a real sum of 0.
    switch (kind)
    {
        case kGIFileInputWorkspace:
        {
            Enlighten::InputWorkspace* r = nullptr;
            if (!LoadInputWorkspaceFile(&r, base, hash, -1, false))
                return 0;
            const uint64_t sum = SumBlocks(*r);
            Enlighten::FreeInputWorkspace(r);
            return sum;
        }
        case kGIFileVisibility:
        {
            Enlighten::VisibilityData* r = nullptr;
            if (!LoadVisibilityDataFile(&r, base, hash, -1, false))
                return 0;
            const uint64_t sum = Sum(r->GetData(), r->length);
            Enlighten::FreeVisibilityData(r);
            return sum;
        }
        case kGIFileSystemCore:
        {
            Enlighten::RadSystemCore* r = nullptr;
            if (!LoadRadSystemCoreFile(&r, base, hash, -1, false))
                return 0;
            const uint64_t sum = SumBlocks(*r);
            Enlighten::FreeRadSystemCore(r);
            return sum;
        }
        case kGIFileRGBX:
        {
            Geo::GeoRGBXTexture* r = nullptr;
            if (!LoadGIFileRGB(&r, base, hash, -1, false))
                return 0;
            // Four bytes a texel: 2 by 3 texels read 24 bytes. Widening each side before
            // multiplying keeps the product out of 32-bit arithmetic.
            const uint64_t sum = r->GetTexels() != nullptr
                                     ? Sum(r->GetTexels(), size_t(r->GetWidth()) * size_t(r->GetHeight()) * 4)
                                     : 0;
            VZ_DELETE(r, kMemGI);
            return sum;
        }
        case kGIFileChartMap:
        {
            GIChartMap* r = nullptr;
            if (!LoadGIFileECM(&r, base, hash, -1, false))
                return 0;
            const uint64_t sum = r->data != nullptr ? Sum(r->data, size_t(r->width) * size_t(r->height) * 4) : 0;
            VZ_DELETE(r, kMemGI);
            return sum;
        }
        case kGIFileAlbedoWorkspace:
        {
            Enlighten::ClusterAlbedoWorkspaceMaterialData* r = nullptr;
            if (!LoadClusterAlbedoWorkspaceFile(&r, base, hash, -1, false))
                return 0;
            const uint64_t sum = SumBlocks(*r);
            Enlighten::FreeClusterAlbedoWorkspaceMaterialData(r);
            return sum;
        }
        case kGIFileProbeSetCore:
        {
            Enlighten::RadProbeSetCore* r = nullptr;
            if (!LoadRadProbeSetCoreFile(&r, base, hash, -1, false))
                return 0;
            const uint64_t sum = SumBlocks(*r);
            Enlighten::FreeRadProbeSetCore(r);
            return sum;
        }
        // Takes the one kind without a case of its own, the probe positions.
        default:
        {
            ProbeSetPositions* r = nullptr;
            if (!LoadProbeSetPositionsFile(&r, base, hash, -1, false))
                return 0;
            const uint64_t sum = Sum(r->data(), r->size() * sizeof(ProbePosition));
            VZ_DELETE(r, kMemGI);
            return sum;
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    // Runs once per process, on the first input, since the file system and the hooks are
    // process-wide.
    static const bool s_Ready = [] {
        // The kit names unknown chunks on standard output; libFuzzer reports on standard error.
        if (std::freopen("/dev/null", "w", stdout) == nullptr)
            ReportFuzzSetUpFailure("cannot silence standard output");
        CreateFileSystem(kMemFile);
        InstallGIKitHooks();
        // Set before the first load, so that what a load allocates and what it frees are both
        // counted.
        Geo::SetAllocatorHooks({&Allocate, &Release});
        return true;
    }();
    (void)s_Ready;
    // An empty input has no kind byte; testing it first also keeps data[0] below in bounds.
    if (size == 0 || FuzzScratchFolder().empty())
        return 0;
    // A first byte of 10 picks kind 2, as 10 modulo 8 is 2.
    const GIFileKind kind = GIFileKind(data[0] % kGIFileKindCount);
    const std::string folder = FuzzScratchFolder() + "/GI/Scene";
    // A one-byte input writes an empty file, which the loader still has to cope with.
    if (!WriteGIFile(folder, GIFuzzHash(), kind, std::vector<uint8_t>(data + 1, data + size)))
    {
        ReportFuzzSetUpFailure("cannot write the input file under " + folder);
        return 0;
    }
    // The folder and hash must match those given to WriteGIFile, or the loader would look for
    // another file.
    const uint64_t sum = Load(kind, core::string(folder.c_str()), GIFuzzHash());
    // Comparing the sum uses its value, so the compiler can't drop the reads behind it. Byte sums
    // can't practically reach this constant, so in effect the abort means kit memory is still
    // held.
    if (sum == 0x5555555555555555ull || s_Outstanding.load() != 0)
        std::abort();
    return 0;
}
