#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibLinkedList.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// Typeset.TextEventList<T..>: the text engine's change event. Callbacks run in registration order;
// the dictionary makes membership and removal constant time and keeps a handler from registering
// twice. Every instance has this layout; they differ in the arguments a raise passes.
struct Typeset_TextEventList
{
    ScriptingObject header;
    System_Collections_Generic_LinkedList* m_Callbacks;
    ManagedDictionary<ScriptingObject*, ScriptingObject*>* m_Lookup; // callback -> its node
};

// No argument; one flag; one reference; a flag and a reference; two references; three references.
VO2ROD_DECLARE_CLASS(Typeset_TextEventList_Void);
VO2ROD_DECLARE_CLASS(Typeset_TextEventList_Boolean);
VO2ROD_DECLARE_CLASS(Typeset_TextEventList_Object);
VO2ROD_DECLARE_CLASS(Typeset_TextEventList_Boolean_Object);
VO2ROD_DECLARE_CLASS(Typeset_TextEventList_Object_Object);
VO2ROD_DECLARE_CLASS(Typeset_TextEventList_Object_Object_Object);
// The callback delegate types those lists hold, beyond the class library's Action<bool>.
VO2ROD_DECLARE_CLASS(System_Action_1_Object);
VO2ROD_DECLARE_CLASS(System_Action_2_Boolean_Object);
VO2ROD_DECLARE_CLASS(System_Action_2_Object_Object);
VO2ROD_DECLARE_CLASS(System_Action_3_Object_Object_Object);

// A new list of the instance's class, constructed.
Typeset_TextEventList* TextEventList_New(ScriptingClass* instanceClass);
void TextEventList_ctor(Typeset_TextEventList* self);
void TextEventList_Add(Typeset_TextEventList* self, System_MulticastDelegate* callback);
void TextEventList_Remove(Typeset_TextEventList* self, System_MulticastDelegate* callback);
// A callback's exception ends the walk and goes on to the caller.
template <typename... Args>
void TextEventList_Raise(Typeset_TextEventList* self, Args... args);

extern template void TextEventList_Raise<>(Typeset_TextEventList*);
extern template void TextEventList_Raise<bool>(Typeset_TextEventList*, bool);
extern template void TextEventList_Raise<ScriptingObject*>(Typeset_TextEventList*, ScriptingObject*);
extern template void TextEventList_Raise<bool, ScriptingObject*>(Typeset_TextEventList*, bool, ScriptingObject*);
extern template void TextEventList_Raise<ScriptingObject*, ScriptingObject*>(Typeset_TextEventList*, ScriptingObject*,
                                                                             ScriptingObject*);
extern template void TextEventList_Raise<ScriptingObject*, ScriptingObject*, ScriptingObject*>(
    Typeset_TextEventList*, ScriptingObject*, ScriptingObject*, ScriptingObject*);
