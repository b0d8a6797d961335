#pragma once
#include <cstdint>
#include <string>

class SerializedFileWriter;

// Adds a TextAsset with the name and the bytes of the text at the local file ID, written through the
// class's own transfer. The class registry must be set up first. False with a message on failure.
bool AddTextAsset(SerializedFileWriter& writer, int64_t localID, const std::string& name, const std::string& text,
                  std::string* error = nullptr);
