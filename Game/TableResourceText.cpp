/*
 * Loads a JSON table from a text resource and wraps it for the reader, and passes damaged tables
 * on to a handler that the player may install. The text is not parsed here, so damage only shows
 * in the caller's parse.
 */
#include "Game/TableResourceText.h"
#include <string>
#include "Game/Log.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Resources.h"
#include "VuruzEngine/CoreModule/TextAsset.h"

namespace
{
DamagedTableTextFunction s_DamagedTableText = nullptr;
} // namespace

void SetDamagedTableTextFunction(DamagedTableTextFunction function)
{
    s_DamagedTableText = function;
}

void ReportDamagedTableText(VuruzEngine_Object* asset)
{
    if (s_DamagedTableText != nullptr && asset != nullptr)
        s_DamagedTableText(asset);
}

ScriptingString* LoadTableResourceText(const char* resourcePath, const char* tableName, VuruzEngine_Object** asset)
{
    VuruzEngine_Object* loaded = Resources_Load(scripting_string_new(resourcePath),
                                                scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_TextAsset)));
    // Returns before asset is written, so on a missing resource the caller's pointer keeps its old
    // value.
    if (loaded == nullptr)
    {
        LogErrorLine(std::string(tableName) + ": no table resource at '" + resourcePath + "'");
        return nullptr;
    }
    if (asset != nullptr)
        *asset = loaded;
    ScriptingString* text = TextAsset_get_text(reinterpret_cast<VuruzEngine_TextAsset*>(loaded));
    // For example, [1,2] becomes {"data":[1,2]}.
    return String_Concat3(scripting_string_new("{\"data\":"), text, scripting_string_new("}"));
}
