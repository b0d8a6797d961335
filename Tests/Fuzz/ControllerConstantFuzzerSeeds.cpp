// Writes the seed corpus of ControllerConstantFuzzer into the folder given: a controller with every
// record kind in each read mode, an empty one, and a truncated one.
#include <sys/stat.h>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/ControllerConstantFuzzInput.h"

namespace
{
void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

std::vector<uint8_t> Stream(animcore::ControllerConstant& constant)
{
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    BinaryStreamWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(&stream);
    transfer.Transfer(constant, "Base");
    transfer.GetCachedWriter().CompleteWriting();
    std::vector<uint8_t> bytes;
    for (uint64_t i = 0; i < stream.GetFileLength(); ++i)
        bytes.push_back(
            stream.GetCacheBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize]);
    return bytes;
}

void Write(const std::string& folder, const char* name, uint8_t flags, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file.put(static_cast<char>(flags));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    RunStaticInitializers();
    const std::string folder = argv[1];
    MakeFolders(folder);
    animcore::memory::ChainedAllocator allocator;
    const std::vector<uint8_t> full = Stream(*BuildSeedController(allocator));
    animcore::ControllerConstant empty;
    const std::vector<uint8_t> none = Stream(empty);
    const std::vector<uint8_t> half(full.begin(), full.begin() + full.size() / 2);
    Write(folder, "binary", 0, full);
    Write(folder, "converting", kControllerFuzzConverting, full);
    Write(folder, "old-names", kControllerFuzzConverting | kControllerFuzzOldTree, full);
    Write(folder, "empty", 0, none);
    Write(folder, "truncated", kControllerFuzzConverting, half);
    return 0;
}
