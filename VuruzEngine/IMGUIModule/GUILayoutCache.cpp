#include "VuruzEngine/IMGUIModule/GUILayoutCache.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/IMGUIModule/GUILayoutUtility.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

namespace
{
void Ctor(GUILayoutCacheObject* self)
{
    self->topLevel = GUILayoutGroup_New();
    self->layoutGroups = Stack_New();
    self->windows = GUILayoutGroup_New();
    Stack_Push(self->layoutGroups, &self->topLevel->base.header);
}
} // namespace

GUILayoutCacheObject* GUILayoutCache_New()
{
    GUILayoutCacheObject* cache =
        vo2rod_collections::NewObject<GUILayoutCacheObject>(VO2ROD_CLASS(VuruzEngine_GUILayoutCache));
    Ctor(cache);
    return cache;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUILayoutCache, VUZ_IMGUI_MODULE_IMAGE, "", "LayoutCache", VO2ROD_DEF(System_Object),
                   kTypeAttrNestedPrivate | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_GUILayoutUtility));
    VO2ROD_FIELD(topLevel, "VuruzEngine.GUILayoutGroup", kFieldAttrPublic);
    VO2ROD_FIELD(layoutGroups, "System.Collections.Stack", kFieldAttrPublic);
    VO2ROD_FIELD(windows, "VuruzEngine.GUILayoutGroup", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
