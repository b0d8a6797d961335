/*
 * Keeps an ordered set of delegates and invokes them with the arguments of a raise. A linked list
 * holds the order and a dictionary maps each callback to its list node, so Add and Remove must
 * change both together. Raise walks the nodes while callbacks may add or remove entries, and it
 * tells a removed node by its list pointer. One native layout and one Add and Remove serve all the
 * managed classes registered at the end; just the Raise instantiation and the type names differ
 * between them.
 */
#include "VuruzEngine/CoreModule/TextEventList.h"
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/TypesetImage.h"

// The dictionary stores these nodes as plain objects, so a node goes in through its header and is
// cast back on the way out.
typedef System_Collections_Generic_LinkedListNode CallbackNode;

Typeset_TextEventList* TextEventList_New(ScriptingClass* instanceClass)
{
    Typeset_TextEventList* list = vo2rod_collections::NewObject<Typeset_TextEventList>(instanceClass);
    TextEventList_ctor(list);
    return list;
}

// Add, Remove and Raise use both containers without testing for null, so this has to run before
// them; TextEventList_New does so right after allocating.
void TextEventList_ctor(Typeset_TextEventList* self)
{
    self->m_Callbacks = LinkedList_New();
    self->m_Lookup = Dictionary_New<ScriptingObject*, ScriptingObject*>();
}

void TextEventList_Add(Typeset_TextEventList* self, System_MulticastDelegate* callback)
{
    ScriptingObject* key = &callback->base.header;
    // A second Add of the same callback ends here: it keeps its first place in the order, and a
    // single Remove takes it out.
    if (Dictionary_ContainsKey(self->m_Lookup, key))
        return;
    CallbackNode* node = LinkedList_AddLast(self->m_Callbacks, key);
    // The node is what gets stored, so Remove can unlink it without searching the list.
    Dictionary_set_Item(self->m_Lookup, key, &node->header);
}

void TextEventList_Remove(Typeset_TextEventList* self, System_MulticastDelegate* callback)
{
    ScriptingObject* key = &callback->base.header;
    ScriptingObject* node = nullptr;
    // Removing a callback that was never added, or was already removed, does nothing.
    if (!Dictionary_TryGetValue(self->m_Lookup, key, &node))
        return;
    Dictionary_Remove(self->m_Lookup, key);
    // Unlinking detaches the node from its list, so its list pointer no longer equals m_Callbacks.
    // Raise depends on that to notice callbacks removed during a walk.
    LinkedList_RemoveNode(self->m_Callbacks, reinterpret_cast<CallbackNode*>(node));
}

// Calls the callbacks one after another on the live list, without copying it first, so changes
// made by a callback affect the walk in progress.
template <typename... Args>
void TextEventList_Raise(Typeset_TextEventList* self, Args... args)
{
    System_Collections_Generic_LinkedList* callbacks = self->m_Callbacks;
    CallbackNode* node = LinkedList_get_First(callbacks);
    while (node != nullptr)
    {
        // The successor is taken before the call, so a callback that unregisters itself does not
        // end the walk; when there is none yet, the one read after the call picks up callbacks
        // appended during it. A successor removed meanwhile is not called.
        CallbackNode* successor = LinkedListNode_get_Next(node);
        // The extra element keeps the array from having zero length when there are no arguments,
        // and it stays null. The array is filled afresh for each callback from this function's own
        // parameters, which outlive the call.
        void* arguments[sizeof...(Args) + 1] = {EventArgumentSlot(args)...};
        ScriptingObject* exception = nullptr;
        ManagedDelegate::Invoke(reinterpret_cast<System_MulticastDelegate*>(node->item), arguments, &exception);
        if (exception != nullptr)
            scripting_raise_exception(exception);
        // With A, B, C and A running, the saved successor is B. If A removes B, A is still linked
        // and the next node is read again, giving C. If A removes itself, B is still linked and is
        // used as saved. If A was last and appends D, the saved null is replaced by D. The walk
        // ends when neither the current node nor the saved one leads on.
        if (successor == nullptr || successor->list != callbacks)
            successor = node->list == callbacks ? LinkedListNode_get_Next(node) : nullptr;
        node = successor;
    }
}

// The template body is visible in this source alone, so a raise with another argument list needs
// its own instantiation here and an extern declaration in the header.
template void TextEventList_Raise<>(Typeset_TextEventList*);
template void TextEventList_Raise<bool>(Typeset_TextEventList*, bool);
template void TextEventList_Raise<ScriptingObject*>(Typeset_TextEventList*, ScriptingObject*);
template void TextEventList_Raise<bool, ScriptingObject*>(Typeset_TextEventList*, bool, ScriptingObject*);
template void TextEventList_Raise<ScriptingObject*, ScriptingObject*>(Typeset_TextEventList*, ScriptingObject*,
                                                                      ScriptingObject*);
template void TextEventList_Raise<ScriptingObject*, ScriptingObject*, ScriptingObject*>(Typeset_TextEventList*,
                                                                                        ScriptingObject*,
                                                                                        ScriptingObject*,
                                                                                        ScriptingObject*);

namespace
{
// The delegate instances add no members of their own, but the instance macro still takes a
// describing function.
template <typename S>
void DescribeNothing(ClassBuilder&)
{
}

// All these delegates share the layout of System_MulticastDelegate and differ in definition name
// and type arguments.
#define VUZ_ACTION_INSTANCE(Token, definitionName, arguments)                                                     \
    VO2ROD_GENERIC_INSTANCE(Token, System_MulticastDelegate, VO2ROD_CORLIB, "System", definitionName,            \
                            VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed, arguments,  \
                            DescribeNothing)

// Registers what the list classes have in common. Raise is left to each class because its
// parameters vary; callbackType changes just the declared signature of Add and Remove, not the
// native function behind them.
void DescribeTextEventList(ClassBuilder& builder, const char* callbackType)
{
    typedef Typeset_TextEventList S;
    VO2ROD_FIELD_OF(S, m_Callbacks, "System.Collections.Generic.LinkedList`1<System.Object>", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, m_Lookup, "System.Collections.Generic.Dictionary`2<System.Object,System.Object>",
                    kFieldAttrPrivate);
    const uint32_t pub = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", TextEventList_ctor, "System.Void", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("Add", TextEventList_Add, "System.Void", callbackType, pub);
    VO2ROD_METHOD("Remove", TextEventList_Remove, "System.Void", callbackType, pub);
}
} // namespace

VUZ_ACTION_INSTANCE(System_Action_1_Object, "Action`1", "System.Object")
VUZ_ACTION_INSTANCE(System_Action_2_Boolean_Object, "Action`2", "System.Boolean,System.Object")
VUZ_ACTION_INSTANCE(System_Action_2_Object_Object, "Action`2", "System.Object,System.Object")
VUZ_ACTION_INSTANCE(System_Action_3_Object_Object_Object, "Action`3", "System.Object,System.Object,System.Object")

// Instances: the definition name, its arguments, the callback type and the raise.
#define VUZ_TEXT_EVENT_LIST_INSTANCE(Token, definitionName, arguments, callbackType, raise, parameterTypes)       \
    VO2ROD_DEFINE_CLASS_(Token, Typeset_TextEventList, VUZ_TYPESET_IMAGE, "Typeset", definitionName,            \
                         VO2ROD_DEF(System_Object), kTypeAttrPublic, 0u,                                        \
                         static_cast<uint32_t>(sizeof(Typeset_TextEventList)))                                  \
        builder.GenericInstance(definitionName, arguments);                                                     \
        DescribeTextEventList(builder, callbackType);                                                           \
        VO2ROD_METHOD("Raise", raise, "System.Void", parameterTypes, kMethodAttrPublic);                        \
    VO2ROD_CLASS_END()

// Without arguments the list is not generic.
VO2ROD_DEFINE_CLASS_(Typeset_TextEventList_Void, Typeset_TextEventList, VUZ_TYPESET_IMAGE, "Typeset", "TextEventList",
                     VO2ROD_DEF(System_Object), kTypeAttrPublic, 0u, static_cast<uint32_t>(sizeof(Typeset_TextEventList)))
    DescribeTextEventList(builder, "System.Action");
    VO2ROD_METHOD("Raise", TextEventList_Raise<>, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
VUZ_TEXT_EVENT_LIST_INSTANCE(Typeset_TextEventList_Boolean, "TextEventList`1", "System.Boolean",
                             "System.Action`1<System.Boolean>", (TextEventList_Raise<bool>), "System.Boolean")
VUZ_TEXT_EVENT_LIST_INSTANCE(Typeset_TextEventList_Object, "TextEventList`1", "System.Object",
                             "System.Action`1<System.Object>", (TextEventList_Raise<ScriptingObject*>), "System.Object")
VUZ_TEXT_EVENT_LIST_INSTANCE(Typeset_TextEventList_Boolean_Object, "TextEventList`2", "System.Boolean,System.Object",
                             "System.Action`2<System.Boolean,System.Object>",
                             (TextEventList_Raise<bool, ScriptingObject*>), "System.Boolean,System.Object")
VUZ_TEXT_EVENT_LIST_INSTANCE(Typeset_TextEventList_Object_Object, "TextEventList`2", "System.Object,System.Object",
                             "System.Action`2<System.Object,System.Object>",
                             (TextEventList_Raise<ScriptingObject*, ScriptingObject*>), "System.Object,System.Object")
VUZ_TEXT_EVENT_LIST_INSTANCE(Typeset_TextEventList_Object_Object_Object, "TextEventList`3",
                             "System.Object,System.Object,System.Object",
                             "System.Action`3<System.Object,System.Object,System.Object>",
                             (TextEventList_Raise<ScriptingObject*, ScriptingObject*, ScriptingObject*>),
                             "System.Object,System.Object,System.Object")
