// Shader text and uniform names come from assets. The first byte splits the input into a keyword and
// a source; each goes into a heap block of exactly its size, so any read past the text is caught.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "Runtime/GfxDevice/GLSLProgramText.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
std::unique_ptr<char[]> ExactCopy(const uint8_t* data, size_t size)
{
    std::unique_ptr<char[]> copy(new char[size == 0 ? 1 : size]);
    if (size != 0)
        std::memcpy(copy.get(), data, size);
    return copy;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    if (size == 0)
        return 0;
    const size_t keywordSize = data[0] % 16 < size - 1 ? data[0] % 16 : size - 1;
    const uint8_t* keywordBytes = data + 1;
    const uint8_t* sourceBytes = keywordBytes + keywordSize;
    const size_t sourceSize = size - 1 - keywordSize;

    const std::unique_ptr<char[]> keyword = ExactCopy(keywordBytes, keywordSize);
    const std::unique_ptr<char[]> source = ExactCopy(sourceBytes, sourceSize);
    const core::string_ref sourceRef(source.get(), sourceSize);

    core::string remainder;
    const core::string sections =
        ExtractIfdefSection(core::string_ref(keyword.get(), keywordSize), sourceRef, &remainder);
    // Sections lose at least their "#ifdef" line start and "#endif"; nothing is invented.
    if (sections.size() + remainder.size() > sourceSize)
        std::abort();
    if (ExtractIfdefSection(core::string_ref(keyword.get(), keywordSize), sourceRef) != sections)
        std::abort();

    core::string arrayName, memberName, error;
    int index = -1;
    if (ParseStructArrayParameterName(sourceRef, arrayName, memberName, index, error) && error.empty())
    {
        if (index < 0 || arrayName.size() + memberName.size() >= sourceSize)
            std::abort();
    }

    bool endsWithFirstElement = false;
    (void)IsArrayParameterName(source.get(), sourceSize, static_cast<int>(data[0]) - 128, endsWithFirstElement);
    return 0;
}
