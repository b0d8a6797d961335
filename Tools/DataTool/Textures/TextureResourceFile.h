#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"

// Appends a texture's image bytes to the end of a resource file and names them in info ("m_StreamData"):
// the file's path as given, the offset they start at, their size. The error names the file when it
// cannot be written or the bytes would end past what the 32-bit offset and size can name.
bool AppendTextureResource(const std::string& path, const uint8_t* bytes, uint64_t size, StreamingInfo& info,
                           std::string& error);
