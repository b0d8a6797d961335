/*
 * Appends one block of bytes to a file and records where it landed; the info is filled in only
 * after the write has succeeded.
 */
#include "Tools/DataTool/Textures/TextureResourceFile.h"
#include <fstream>

bool AppendTextureResource(const std::string& path, const uint8_t* bytes, uint64_t size, StreamingInfo& info,
                           std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    // A file opened for appending need not report its end before the first write; after the seek,
    // tellp gives the offset where the new bytes start.
    if (out)
        out.seekp(0, std::ios::end);
    const std::streamoff offset = out ? static_cast<std::streamoff>(out.tellp()) : std::streamoff(-1);
    // The end of the block must fit 32 bits too: 15 bytes at offset 0xFFFFFFF0 pass, 16 are
    // refused.
    if (!out || offset < 0 || bytes == nullptr || static_cast<uint64_t>(offset) + size > 0xFFFFFFFFu)
    {
        error = "cannot write '" + path + "'";
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    out.flush();
    // Checked after the flush, so that an error in writing out buffered bytes shows up here.
    if (!out)
    {
        error = "cannot write '" + path + "'";
        return false;
    }
    info.offset = static_cast<uint32_t>(offset);
    info.size = static_cast<uint32_t>(size);
    info.path = path.c_str();
    return true;
}
