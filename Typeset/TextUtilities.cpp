#include "Typeset/TextUtilities.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Typeset/TypesetImage.h"

int32_t TYP_TextUtilities_ComputeHashCode(const uint16_t* units, size_t count)
{
    uint32_t hash = 0;
    for (size_t i = 0; i < count; ++i)
        hash = (hash * 33u) ^ units[i];
    return static_cast<int32_t>(hash);
}

int32_t TYP_TextUtilities_ComputeHashCode(ScriptingStringPtr name)
{
    if (name == nullptr)
        return 0;
    return TYP_TextUtilities_ComputeHashCode(scripting_string_chars(name),
                                             static_cast<size_t>(scripting_string_length(name)));
}

int32_t TYP_TextUtilities_ComputeHashCode(const char* ascii)
{
    uint32_t hash = 0;
    for (const char* c = ascii; *c != '\0'; ++c)
        hash = (hash * 33u) ^ static_cast<uint8_t>(*c);
    return static_cast<int32_t>(hash);
}

namespace
{
struct Typeset_TYP_TextUtilities
{
    ScriptingObject header;
};

int32_t HashOfString(ScriptingStringPtr name)
{
    return TYP_TextUtilities_ComputeHashCode(name);
}
} // namespace

VO2ROD_CLASS_BEGIN(Typeset_TYP_TextUtilities, VUZ_TYPESET_IMAGE, "Typeset", "TYP_TextUtilities", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_METHOD("ComputeHashCode", HashOfString, "System.Int32", "System.String", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
