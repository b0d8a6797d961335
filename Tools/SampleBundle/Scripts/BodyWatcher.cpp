/*
 * Logs the time since the level loaded and the object's height in each update, and the other
 * collider's name when a collision begins. Update also asks the application to quit once a set
 * time has passed. The quitting field carries over between updates, so that the request goes out
 * once.
 */
#include "Tools/SampleBundle/Scripts/BodyWatcher.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Tools/SampleBundle/Scripts/FrameCounter.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
ScriptingObject* Text(const char* text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text));
}

ScriptingObject* Concat(ScriptingObject* a, ScriptingObject* b)
{
    return reinterpret_cast<ScriptingObject*>(String_ConcatObjects(a, b));
}

ScriptingObject* Boxed(float value)
{
    return scripting_value_box(VO2ROD_CLASS(System_Single), &value);
}
} // namespace

void BodyWatcher_Update(PlayerSample_BodyWatcher* self)
{
    // Read once, so the logged time and the quit test below agree.
    const float now = Time_get_timeSinceLevelLoad();
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self)));
    // "BodyWatcher: time " + time + " y " + y, boxed as the compiler lowers it.
    ScriptingObject* time = Concat(Text("BodyWatcher: time "), Boxed(now));
    Debug_Log(Concat(Concat(time, Text(" y ")), Boxed(Transform_get_position(transform).y)));
    // Tests with >= because time moves in frame steps and seldom hits the limit exactly: with a
    // limit of 2 and updates at 1.99 and 2.01, the second one quits. A limit of zero or less turns
    // this off.
    if (self->quitAfterSeconds > 0 && now >= self->quitAfterSeconds && !self->quitting)
    {
        // Time stays past the limit from here on, so without the flag each further update would
        // ask to quit again.
        self->quitting = 1;
        Application_QuitDefault();
    }
}

// collision.collider.name: the property finds the collider by its instance id.
void BodyWatcher_OnCollisionEnter2D(PlayerSample_BodyWatcher*, VuruzEngine_Collision2D* collision)
{
    // The collision holds an instance id, not a pointer. When no object is found for it, the
    // message says "(none)" instead of reading a name from null.
    VuruzEngine_Object* collider = EngineObject_FindObjectFromInstanceID(collision->m_Collider);
    ScriptingObject* name = collider != nullptr ? reinterpret_cast<ScriptingObject*>(EngineObject_get_name(collider))
                                                : Text("(none)");
    Debug_Log(Concat(Text("BodyWatcher: OnCollisionEnter2D collider "), name));
}

VO2ROD_CLASS_BEGIN(PlayerSample_BodyWatcher, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "BodyWatcher",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(quitAfterSeconds, "System.Single", kFieldAttrPublic);
VO2ROD_FIELD(quitting, "System.Int32", kFieldAttrPrivate);
VO2ROD_METHOD("Update", BodyWatcher_Update, "System.Void", "", kMethodAttrPrivate);
// The parameter's type name goes with the second argument of the function; the two must change
// together.
VO2ROD_METHOD("OnCollisionEnter2D", BodyWatcher_OnCollisionEnter2D, "System.Void", "VuruzEngine.Collision2D",
              kMethodAttrPrivate);
VO2ROD_CLASS_END()
