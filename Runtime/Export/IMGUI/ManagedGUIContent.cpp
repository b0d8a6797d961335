/*
 * Copies a managed GUIContent's text, image and tooltip into one of a few shared native slots and
 * returns a reference to it. ReadField fetches each raw reference, then ReadText or an instance ID
 * lookup converts it.
 */
#include "Runtime/Export/IMGUI/ManagedGUIContent.h"
#include <cstring>
#include "Modules/IMGUI/GUIContent.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingTypeProxies.h"

namespace
{
constexpr int kRingSize = 4;
GUIContent s_Ring[kRingSize];
// Index of the slot the next conversion overwrites; it runs 0, 1, 2, 3 and back to 0.
int s_Next = 0;

// The field as the content proxy resolved it; null while the GUI's managed module is not loaded.
ScriptingObjectPtr ReadField(ScriptingObjectPtr content, GUIContentProxyField field)
{
    const int32_t offset = g_GUIContentProxyFields[field].offset;
    // A negative offset means the field is unresolved; callers then see the same null as for an
    // unset field.
    if (offset < 0)
        return nullptr;
    ScriptingObjectPtr value;
    std::memcpy(&value, reinterpret_cast<const char*>(content) + offset, sizeof(value));
    return value;
}

// Assigns or clears out in either case, so no text survives from the slot's previous use.
void ReadText(ScriptingObjectPtr content, GUIContentProxyField field, core::string& out)
{
    ScriptingStringPtr text = reinterpret_cast<ScriptingStringPtr>(ReadField(content, field));
    if (text == nullptr)
        out.clear();
    else
    {
        const std::string utf8 = scripting_string_to_utf8(text);
        out.assign(utf8.data(), utf8.size());
    }
}
} // namespace

GUIContent& ManagedGUIContentToTemp(ScriptingObjectPtr content)
{
    GUIContent& temp = s_Ring[s_Next];
    s_Next = (s_Next + 1) % kRingSize;
    if (content == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        temp.text.clear();
        temp.image = 0;
        temp.tooltip.clear();
        return temp;
    }
    ReadText(content, kGUIContentText, temp.text);
    const Object* image = GetOptionalEngineObject(ReadField(content, kGUIContentImage));
    // The slot keeps the image's instance ID, not a pointer; 0 stands for no image.
    temp.image = image != nullptr ? image->GetInstanceID() : 0;
    ReadText(content, kGUIContentTooltip, temp.tooltip);
    return temp;
}
