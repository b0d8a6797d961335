#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Shaders/SerializedShaderObject.h"

// Reads a program file named by the description; false when it cannot.
typedef std::function<bool(const std::string& file, std::vector<uint8_t>& bytes)> ShaderProgramFileLoader;

// Fills a stored shader from its JSON description: properties, subshaders, passes with tags, render
// state and program variants, and per platform (5, 9, 14, 15 unless "platforms" says otherwise) one
// compressed blob whose entries carry each variant's program file (after the names its "defines" list
// defines, so that one file serves several variants). False with a message that starts
// with the JSON path of the bad value.
bool ReadShaderJson(const std::string& text, const ShaderProgramFileLoader& loader, SerializedShaderObject& shader,
                    std::string& error);
