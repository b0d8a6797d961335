#include "Game/TableResourceText.h"
#include <string>
#include "Game/Log.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Resources.h"
#include "VuruzEngine/CoreModule/TextAsset.h"

ScriptingString* LoadTableResourceText(const char* resourcePath, const char* tableName)
{
    VuruzEngine_Object* asset = Resources_Load(scripting_string_new(resourcePath),
                                               scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_TextAsset)));
    if (asset == nullptr)
    {
        LogErrorLine(std::string(tableName) + ": no table resource at '" + resourcePath + "'");
        return nullptr;
    }
    ScriptingString* text = TextAsset_get_text(reinterpret_cast<VuruzEngine_TextAsset*>(asset));
    return String_Concat3(scripting_string_new("{\"data\":"), text, scripting_string_new("}"));
}
