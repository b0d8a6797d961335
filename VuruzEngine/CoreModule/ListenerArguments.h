#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// How a persistent listener's method is called: with the event's own arguments, with none, or with
// one stored argument of the kind named.
enum ListenerModeValue : int32_t
{
    kListenerModeEventDefined = 0,
    kListenerModeVoid = 1,
    kListenerModeObject = 2,
    kListenerModeInt = 3,
    kListenerModeFloat = 4,
    kListenerModeString = 5,
    kListenerModeBool = 6,
};
struct VuruzEngine_Events_ListenerMode
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_ListenerMode);

// The stored argument values of a persistent listener, serialized with the scene.
struct VuruzEngine_Events_ListenerArguments
{
    ScriptingObject header;
    VuruzEngine_Object* m_ObjectArgument;
    // Assembly-qualified name of the object argument's declared type, tidied on every serialization.
    ScriptingString* m_ObjectArgumentAssemblyTypeName;
    int32_t m_IntArgument;
    float m_FloatArgument;
    ScriptingString* m_StringArgument;
    bool m_BoolArgument;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_ListenerArguments);

VuruzEngine_Events_ListenerArguments* ListenerArguments_New();
VuruzEngine_Object* ListenerArguments_get_objectArgument(VuruzEngine_Events_ListenerArguments* self);
ScriptingString* ListenerArguments_get_objectArgumentTypeName(VuruzEngine_Events_ListenerArguments* self);
int32_t ListenerArguments_get_intArgument(VuruzEngine_Events_ListenerArguments* self);
float ListenerArguments_get_floatArgument(VuruzEngine_Events_ListenerArguments* self);
ScriptingString* ListenerArguments_get_stringArgument(VuruzEngine_Events_ListenerArguments* self);
bool ListenerArguments_get_boolArgument(VuruzEngine_Events_ListenerArguments* self);
// Drops the version, culture and key-token parts of the stored type name and maps an engine module
// assembly to the engine's facade, so that stored names survive assembly moves.
void ListenerArguments_TidyTypeName(VuruzEngine_Events_ListenerArguments* self);
void ListenerArguments_OnBeforeSerialize(VuruzEngine_Events_ListenerArguments* self);
void ListenerArguments_OnAfterDeserialize(VuruzEngine_Events_ListenerArguments* self);
