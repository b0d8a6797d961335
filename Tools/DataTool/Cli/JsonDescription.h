#pragma once
#include <string>

class SerializedFileWriter;

// Fills the writer from the JSON description of a serialized file. False with a message that starts
// with the JSON path of the bad value.
bool ReadJsonDescription(const std::string& text, SerializedFileWriter& writer, std::string& error);
