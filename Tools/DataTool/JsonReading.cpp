/*
 * Reads typed values out of a parsed JSON tree and throws an Error that names the place of the
 * first bad value. Callers extend the path as they descend, and pass it with the value to a typed
 * reader that checks the type before reading. The optional readers look a key up and hand a value
 * that is present to the same strict reader. Text that fails to parse is described separately,
 * from the byte offset that rapidjson reports.
 */
#include "Tools/DataTool/JsonReading.h"
#include <cstring>
#include <rapidjson/error/en.h>

namespace JsonReading
{
std::string Key(const std::string& path, const char* key)
{
    return path + "." + key;
}

std::string Index(const std::string& path, size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

void CheckKeys(const rapidjson::Value& object, const std::string& path, std::initializer_list<const char*> known)
{
    // Must come first, because rapidjson lets members be walked on objects alone.
    if (!object.IsObject())
        throw Error(path, "expected an object");
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member)
    {
        bool found = false;
        for (const char* key : known)
            found = found || std::strcmp(key, member->name.GetString()) == 0;
        // The path names the offending key itself: a stray "sise" in "$.scenes[0]" is reported as
        // "$.scenes[0].sise: unknown key".
        if (!found)
            throw Error(Key(path, member->name.GetString()), "unknown key");
    }
}

const rapidjson::Value* Find(const rapidjson::Value& object, const char* key)
{
    // The value must already be known to be an object, for instance through CheckKeys. The
    // returned pointer refers into the document and is good only while that document lives
    // unchanged.
    const auto member = object.FindMember(key);
    return member == object.MemberEnd() ? nullptr : &member->value;
}

const rapidjson::Value& Require(const rapidjson::Value& object, const char* key, const std::string& path)
{
    const rapidjson::Value* value = Find(object, key);
    if (value == nullptr)
        throw Error(Key(path, key), "missing");
    return *value;
}
float Number(const rapidjson::Value& value, const std::string& path)
{
    if (!value.IsNumber())
        throw Error(path, "expected a number");
    // Integers pass the check too. The narrowing to float can round: 16777217 becomes 16777216.
    return static_cast<float>(value.GetDouble());
}

float OptionalNumber(const rapidjson::Value& object, const char* key, const std::string& path, float fallback)
{
    const rapidjson::Value* value = Find(object, key);
    // The fallback covers an absent key only. A key that is present with null or another wrong
    // type still throws, and the other optional readers behave alike.
    return value == nullptr ? fallback : Number(*value, Key(path, key));
}

bool Bool(const rapidjson::Value& value, const std::string& path)
{
    if (!value.IsBool())
        throw Error(path, "expected true or false");
    return value.GetBool();
}

std::string String(const rapidjson::Value& value, const std::string& path)
{
    if (!value.IsString())
        throw Error(path, "expected a string");
    return std::string(value.GetString(), value.GetStringLength());
}

int32_t Int(const rapidjson::Value& value, const std::string& path)
{
    // Refuses 1.0, which is parsed as a double, and 2147483648, which is past the 32-bit range.
    if (!value.IsInt())
        throw Error(path, "expected a 32-bit integer");
    return value.GetInt();
}

const rapidjson::Value& Array(const rapidjson::Value& value, const std::string& path)
{
    if (!value.IsArray())
        throw Error(path, "expected an array");
    return value;
}

bool OptionalBool(const rapidjson::Value& object, const char* key, const std::string& path, bool fallback)
{
    const rapidjson::Value* value = Find(object, key);
    return value == nullptr ? fallback : Bool(*value, Key(path, key));
}

std::string OptionalString(const rapidjson::Value& object, const char* key, const std::string& path,
                           const char* fallback)
{
    const rapidjson::Value* value = Find(object, key);
    return value == nullptr ? fallback : String(*value, Key(path, key));
}

int32_t OptionalInt(const rapidjson::Value& object, const char* key, const std::string& path, int32_t fallback)
{
    const rapidjson::Value* value = Find(object, key);
    return value == nullptr ? fallback : Int(*value, Key(path, key));
}

const rapidjson::Value* OptionalArray(const rapidjson::Value& object, const char* key, const std::string& path)
{
    const rapidjson::Value* value = Find(object, key);
    return value == nullptr ? nullptr : &Array(*value, Key(path, key));
}

namespace
{
// "line 3, column 5" of the byte offset; UTF-8 continuation bytes add no column.
std::string LineAndColumn(const std::string& text, size_t offset)
{
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ++line;
            column = 1;
        }
        else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
} // namespace

// Call it only after a failed parse, with the same text that was parsed, as the offset is counted
// in that text's bytes.
std::string ParseErrorText(const rapidjson::Document& document, const std::string& text, ParseErrorWording wording)
{
    const std::string offset = std::to_string(document.GetErrorOffset()) + " (" +
                               LineAndColumn(text, document.GetErrorOffset()) + ")";
    const char* reason = rapidjson::GetParseError_En(document.GetParseError());
    if (wording == ParseErrorWording::kNotValidJson)
        return "$: not valid JSON at offset " + offset + ": " + reason;
    return std::string("$: ") + reason + " at offset " + offset;
}
} // namespace JsonReading
