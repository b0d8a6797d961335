/*
 * Holds a skeleton's chosen skin and tint, and describes the class to the managed runtime.
 * Skeleton_SetSkin lets a name through only if Skeleton_HasSkin finds it, while the colour is
 * stored and returned unchecked. The table at the end ties managed names to the struct's fields
 * and to these functions.
 */
#include "Platform/Skeletons/Skeleton.h"
#include <string>
#include "Platform/Skeletons/SkeletonsImage.h"
#include "Platform/VO2ROD/ManagedException.h"

// The array is kept by reference, so later changes to its elements show in Skeleton_HasSkin. The
// skin is not assigned here: reading it as null counts on the new object's memory being cleared.
Skeletons_Skeleton* Skeleton_New(ScriptingArray* skinNames)
{
    auto* skeleton = reinterpret_cast<Skeletons_Skeleton*>(scripting_object_new(VO2ROD_CLASS(Skeletons_Skeleton)));
    skeleton->skinNames = skinNames;
    skeleton->r = skeleton->g = skeleton->b = skeleton->a = 1.0f;
    return skeleton;
}

// Names are compared whole and by case, as UTF-8: "Default" does not match "default".
bool Skeleton_HasSkin(Skeletons_Skeleton* self, ScriptingString* skinName)
{
    if (skinName == nullptr)
        return false;
    const std::string wanted = scripting_string_to_utf8(skinName);
    // Answered before the array is read, so it holds even when there are no skin names.
    if (wanted == "default")
        return true;
    // A null array counts as empty.
    const int64_t count = self->skinNames != nullptr ? scripting_array_length(self->skinNames) : 0;
    for (int64_t i = 0; i < count; ++i)
    {
        ScriptingString* name = *static_cast<ScriptingString**>(
            scripting_array_element_address(self->skinNames, sizeof(ScriptingString*), static_cast<uintptr_t>(i)));
        if (name != nullptr && scripting_string_to_utf8(name) == wanted)
            return true;
    }
    return false;
}

void Skeleton_SetSkin(Skeletons_Skeleton* self, ScriptingString* skinName)
{
    // Checked before the assignment, so a refused name leaves the current skin in place.
    if (!Skeleton_HasSkin(self, skinName))
    {
        const std::string message =
            "Skin not found: " + (skinName != nullptr ? scripting_string_to_utf8(skinName) : std::string());
        RaiseArgumentException(message.c_str(), "skinName");
    }
    // The string is stored as given: after setting "default" the getter returns that name, not
    // null, though both mean the same skin.
    self->skin = skinName;
}

ScriptingString* Skeleton_get_Skin(Skeletons_Skeleton* self)
{
    return self->skin;
}

void Skeleton_SetColor(Skeletons_Skeleton* self, VuruzEngine_Color color)
{
    // Components are not clamped, so a red of 2.0 reads back as 2.0.
    self->r = color.r;
    self->g = color.g;
    self->b = color.b;
    self->a = color.a;
}

VuruzEngine_Color Skeleton_GetColor(Skeletons_Skeleton* self)
{
    return VuruzEngine_Color{self->r, self->g, self->b, self->a};
}

VO2ROD_CLASS_BEGIN(Skeletons_Skeleton, VUZ_SKELETONS_IMAGE, "Skeletons", "Skeleton", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(skinNames, "System.String[]", kFieldAttrPrivate);
    VO2ROD_FIELD(skin, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(r, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(g, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(b, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(a, "System.Single", kFieldAttrPublic);
    // The type strings repeat the C++ signature, return type first; a change to one needs the same
    // change in the other.
    VO2ROD_METHOD("SetSkin", Skeleton_SetSkin, "System.Void", "System.String", kMethodAttrPublic);
    VO2ROD_METHOD("get_Skin", Skeleton_get_Skin, "System.String", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("SetColor", Skeleton_SetColor, "System.Void", "VuruzEngine.Color", kMethodAttrPublic);
    VO2ROD_METHOD("GetColor", Skeleton_GetColor, "VuruzEngine.Color", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
