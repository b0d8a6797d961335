/*
 * Connects two scripts at run time, using names held in string fields. Start finds the target's
 * method first, since both outcomes need it: with no source the method is invoked at once,
 * otherwise it is wrapped in a delegate and added to the source's event.
 */
#include "Tools/SampleBundle/Scripts/EventLink.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Tools/SampleBundle/Scripts/FrameCounter.h"
#include "VuruzEngine/CoreModule/EventCallback.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

namespace
{
// Returns an owned string, so the c_str() taken in Start stays valid until the lookup call using
// it has ended. A null string never reaches the conversion.
std::string Utf8(ScriptingString* text)
{
    return text == nullptr ? "" : scripting_string_to_utf8(text);
}
} // namespace

void EventLink_Start(PlayerSample_EventLink* self)
{
    auto* target = reinterpret_cast<ScriptingObject*>(self->target);
    // A target whose object or script did not load reads as null, as in managed code.
    if (target == nullptr)
        vo2rod_collections::RaiseNullReference();
    // Looked up on the object's actual class, not on the declared MonoBehaviour, so that methods
    // of the concrete script are found. The 0 is the parameter count.
    ScriptingMethodPtr callee =
        scripting_class_get_method_from_name(scripting_object_get_class(target), Utf8(self->method).c_str(), 0);
    if (self->source == nullptr)
    {
        ScriptingObject* exception = nullptr;
        scripting_method_invoke(callee, target, nullptr, &exception);
        // The invocation hands an exception back through the pointer; raising it again lets it
        // leave Start as it would from a direct call.
        if (exception != nullptr)
            scripting_raise_exception(exception);
        return;
    }
    auto* source = reinterpret_cast<ScriptingObject*>(self->source);
    ScriptingFieldPtr field =
        scripting_class_get_field_from_name(scripting_object_get_class(source), Utf8(self->eventField).c_str());
    // The field offset counts bytes from the start of the object, hence the char pointer. The
    // field holds a reference, so one more read gives the event itself.
    auto* event = *reinterpret_cast<VuruzEngine_Events_VuruzEvent**>(reinterpret_cast<char*>(source) +
                                                                     scripting_field_get_offset(field));
    VuruzEvent_AddListener(event, reinterpret_cast<VuruzEngine_Events_EventCallback*>(ManagedDelegate::Create(
                                      VO2ROD_CLASS(VuruzEngine_Events_EventCallback), target, callee)));
}

VO2ROD_CLASS_BEGIN(PlayerSample_EventLink, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "EventLink",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(source, "VuruzEngine.MonoBehaviour", kFieldAttrPublic);
VO2ROD_FIELD(eventField, "System.String", kFieldAttrPublic);
VO2ROD_FIELD(target, "VuruzEngine.MonoBehaviour", kFieldAttrPublic);
VO2ROD_FIELD(method, "System.String", kFieldAttrPublic);
VO2ROD_METHOD("Start", EventLink_Start, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
