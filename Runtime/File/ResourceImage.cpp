/*
 * Reads a file into one buffer on construction and frees it on destruction.
 */
#include "Runtime/File/ResourceImage.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/FileUtilities.h"

ResourceImage::ResourceImage(core::string_ref path)
{
    // A missing file answers -1; keep the image empty rather than allocating 4 GB.
    const int64_t length = GetFileLength(path);
    m_Size = length > 0 ? static_cast<uint32_t>(length) : 0;
    m_Data = static_cast<uint8_t*>(MallocWithLabel(m_Size, kMemResource, 16, __FILE__, __LINE__));
    // A failed read is only logged; the buffer and m_Size stay as set above.
    if (!ReadFromFile(path, m_Data, 0, m_Size))
        DebugStringToFile("Resource image couldn't be loaded completely", "", 0, kLogModeError);
}

ResourceImage::~ResourceImage()
{
    // Takes the same label as the allocation.
    FreeWithLabel(m_Data, kMemResource);
}
