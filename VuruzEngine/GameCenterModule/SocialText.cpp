#include "VuruzEngine/GameCenterModule/SocialText.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

ScriptingString* SocialText(std::initializer_list<ScriptingObject*> parts)
{
    std::string text;
    for (ScriptingObject* part : parts)
    {
        if (part == nullptr)
            continue;
        ScriptingString* piece = part->klass == VO2ROD_CLASS(System_String) ? reinterpret_cast<ScriptingString*>(part)
                                                                            : VirtualToString(part);
        text += scripting_string_to_utf8(piece);
    }
    return scripting_string_new(text.c_str());
}

ScriptingObject* SocialSeparator()
{
    return SocialLiteral(" - ");
}

ScriptingObject* SocialLiteral(const char* text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text));
}

ScriptingObject* SocialBox(bool value)
{
    return scripting_value_box(VO2ROD_CLASS(System_Boolean), &value);
}

ScriptingObject* SocialBox(int32_t value)
{
    return scripting_value_box(VO2ROD_CLASS(System_Int32), &value);
}

ScriptingObject* SocialBox(uint32_t value)
{
    return scripting_value_box(VO2ROD_CLASS(System_UInt32), &value);
}

ScriptingObject* SocialBox(int64_t value)
{
    return scripting_value_box(VO2ROD_CLASS(System_Int64), &value);
}

ScriptingObject* SocialBox(double value)
{
    return scripting_value_box(VO2ROD_CLASS(System_Double), &value);
}
