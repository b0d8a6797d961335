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
bool Bool(const rapidjson::Value& value, const std::string& path);
std::string String(const rapidjson::Value& value, const std::string& path);
int32_t Int(const rapidjson::Value& value, const std::string& path);
const rapidjson::Value& Array(const rapidjson::Value& value, const std::string& path);
// The key's value, or the fallback when the key is absent (null for an array).
float OptionalNumber(const rapidjson::Value& object, const char* key, const std::string& path, float fallback);
bool OptionalBool(const rapidjson::Value& object, const char* key, const std::string& path, bool fallback);
std::string OptionalString(const rapidjson::Value& object, const char* key, const std::string& path,
                           const char* fallback = "");
int32_t OptionalInt(const rapidjson::Value& object, const char* key, const std::string& path, int32_t fallback);
const rapidjson::Value* OptionalArray(const rapidjson::Value& object, const char* key, const std::string& path);

// How a reader words text that is not JSON: "$: not valid JSON at offset 7 (line 1, column 8): <reason>"
// or "$: <reason> at offset 7 (line 1, column 8)". Each reader keeps the wording it has always written.
// Lines and columns count from 1, columns in characters as an editor shows them.
enum class ParseErrorWording
{
    kNotValidJson,
    kReasonFirst,
};
std::string ParseErrorText(const rapidjson::Document& document, const std::string& text, ParseErrorWording wording);

// Parses the text and hands its root to read; false with the error when the text is not JSON or
// read throws a Failure, whose text is the error.
template <class Failure, class Reader>
bool ReadDocument(const std::string& text, ParseErrorWording wording, Reader read, std::string& error)
{
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError())
    {
        error = ParseErrorText(document, text, wording);
        return false;
    }
    try
    {
        read(static_cast<const rapidjson::Value&>(document));
    }
    catch (const Failure& failure)
    {
        error = failure.what();
        return false;
    }
    return true;
}
} // namespace JsonReading
