#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"

// The argument of a queued script message. Strings and arrays are owned, so copying a value copies
// everything below it.
struct SendMessageValue
{
    enum Type : int32_t
    {
        kNone = 0,
        kInteger = 2,
        kFloat = 3,
        kString = 4,
        kArray = 5,
    };

    int32_t type = kNone;
    int32_t integerValue = 0;
    float floatValue = 0.0f;
    std::string string;
    std::vector<SendMessageValue> array;

    static SendMessageValue Integer(int32_t value);
    static SendMessageValue Float(float value);
    // Null text is the empty text.
    static SendMessageValue String(const char* text);
    static SendMessageValue Array(std::vector<SendMessageValue> elements);
};

// Int32, Single, string or object[] (elements converted alike); null for any other type and for a
// value more than ten levels down. Main thread only.
ScriptingObjectPtr ConvertSendMessageValue(const SendMessageValue& value);
