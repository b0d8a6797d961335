/*
 * Keeps callbacks in a list of blocks sorted by order value, one block for each value, and runs
 * them from front to back. Registration either merges a callback into the block of its order or
 * inserts a block where the sorting stays intact, so the walk needs no sort. Registration and walk
 * both hold the monitor of the list object, which the class constructor creates.
 */
#include "VuruzEngine/CoreModule/BeforeRenderCallbacks.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMonitor.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
void BeforeRenderCallbacks_cctor()
{
    VO2ROD_STATICS(VuruzEngine_BeforeRenderCallbacks)->orderedCallbacks = List_New<BeforeRenderOrderBlock>();
}

ManagedList<BeforeRenderOrderBlock>* OrderedCallbacks()
{
    // Without this the list pointer could still be null, as only the class constructor sets it.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_BeforeRenderCallbacks));
    return VO2ROD_STATICS(VuruzEngine_BeforeRenderCallbacks)->orderedCallbacks;
}

} // namespace

void BeforeRenderCallbacks_RegisterCallback(VuruzEngine_Events_EventCallback* callback, int32_t order)
{
    if (callback == nullptr)
        return;
    ManagedList<BeforeRenderOrderBlock>* list = OrderedCallbacks();
    ScriptingMonitorScope lock(&list->header);
    int32_t index = 0;
    for (; index < List_get_Count(list); ++index)
    {
        // A copy of the element: changes to it reach the list only through List_set_Item.
        BeforeRenderOrderBlock block = List_get_Item(list, index);
        if (block.order == order)
        {
            // Callbacks of equal order are combined into one delegate, the new one behind those
            // already there.
            block.callback = reinterpret_cast<VuruzEngine_Events_EventCallback*>(
                ManagedDelegate::Combine(&block.callback->base, &callback->base));
            List_set_Item(list, index, block);
            return;
        }
        // The list ascends, so the first larger order marks the place. With blocks 0 and 10, order
        // 5 stops at index 1 and goes between them; order 20 finds no larger one and is appended
        // at index 2.
        if (block.order > order)
            break;
    }
    BeforeRenderOrderBlock block = {order, callback};
    List_Insert(list, index, block);
}

void BeforeRenderCallbacks_Invoke()
{
    ManagedList<BeforeRenderOrderBlock>* list = OrderedCallbacks();
    ScriptingMonitorScope lock(&list->header);
    for (int32_t index = 0; index < List_get_Count(list); ++index)
    {
        // The callback is taken before it runs, so one registered meanwhile under this same order
        // joins the block in the list but waits for the next walk.
        BeforeRenderOrderBlock block = List_get_Item(list, index);
        if (block.callback != nullptr)
            EventCallback_Invoke(block.callback);
    }
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_BeforeRenderCallbacks_OrderBlock, VUZ_CORE_MODULE_IMAGE, "", "OrderBlock",
                       kTypeAttrNestedPrivate)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_BeforeRenderCallbacks));
    VO2ROD_FIELD(order, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(callback, "VuruzEngine.Events.EventCallback", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_BeforeRenderCallbacks, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "BeforeRenderCallbacks",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(VuruzEngine_BeforeRenderCallbacks_StaticFields, orderedCallbacks,
                        "System.Collections.Generic.List`1<VuruzEngine.BeforeRenderCallbacks/OrderBlock>",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_METHOD("RegisterCallback", BeforeRenderCallbacks_RegisterCallback, "System.Void",
                  "VuruzEngine.Events.EventCallback,System.Int32", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Invoke", BeforeRenderCallbacks_Invoke, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
    builder.ClassConstructor(&BeforeRenderCallbacks_cctor);
VO2ROD_CLASS_END()
