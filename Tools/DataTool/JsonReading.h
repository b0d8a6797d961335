#pragma once
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <rapidjson/document.h>

// What the data tool's JSON readers share: values are named by their path from the root
// ("$.scenes[0].path"), and the first bad value ends the whole description with an error that
// starts with that path.
namespace JsonReading
{
struct Error : std::runtime_error
{
    Error(const std::string& path, const std::string& what) : std::runtime_error(path + ": " + what) {}
};

std::string Key(const std::string& path, const char* key);
std::string Index(const std::string& path, size_t index);
// An object whose keys are all known; anything else throws.
void CheckKeys(const rapidjson::Value& object, const std::string& path, std::initializer_list<const char*> known);
const rapidjson::Value* Find(const rapidjson::Value& object, const char* key);
const rapidjson::Value& Require(const rapidjson::Value& object, const char* key, const std::string& path);
// A number, read as float.
float Number(const rapidjson::Value& value, const std::string& path);
// The key's value, or the fallback when the key is absent.
float OptionalNumber(const rapidjson::Value& object, const char* key, const std::string& path, float fallback);
bool OptionalBool(const rapidjson::Value& object, const char* key, const std::string& path, bool fallback);
} // namespace JsonReading
