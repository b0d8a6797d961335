/*
 * Moves text and values between standard C++ and the managed heap, so that tests can pass literals
 * in and compare plain strings coming out. No helper starts the runtime, so a test does that
 * before it calls one.
 */
#pragma once
#include <string>
#include <vector>
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"

// The full name of the managed exception a call raises, or "" when it returns.
template <typename F>
std::string RaisedBy(F call)
{
    try
    {
        // A result of the call is dropped. An exception of another C++ type is not caught here and
        // leaves the helper.
        call();
    }
    catch (const ManagedException& thrown)
    {
        return thrown.GetException()->klass->fullName;
    }
    return "";
}

inline ScriptingString* Managed(const char* utf8)
{
    return scripting_string_new(utf8);
}

inline std::string Text(ScriptingString* string)
{
    return scripting_string_to_utf8(string);
}

template <typename T>
ScriptingObject* Boxed(ScriptingClass* klass, T value)
{
    // The runtime reads the value through its address, so T must have the size and layout that
    // klass describes: int32_t for System.Int32, for instance.
    return scripting_value_box(klass, &value);
}

// A managed char[] of the ASCII text.
inline ScriptingArray* CharArray(const std::string& chars)
{
    ScriptingArray* array = scripting_array_new(scripting_class_from_name(scripting_get_corlib(), "System", "Char"), 2,
                                                chars.size());
    // Going through uint8_t keeps a byte above 0x7F from being sign-extended: 0xE9 becomes 0x00E9,
    // not 0xFFE9.
    for (size_t i = 0; i < chars.size(); ++i)
        static_cast<uint16_t*>(scripting_array_element_address(array, 2, i))[0] = static_cast<uint8_t>(chars[i]);
    return array;
}

inline std::vector<std::string> StringArrayTexts(ScriptingArray* array)
{
    std::vector<std::string> texts;
    for (int64_t i = 0; i < scripting_array_length(array); ++i)
        texts.push_back(Text(*static_cast<ScriptingString**>(scripting_array_element_address(array, sizeof(void*), i))));
    return texts;
}
