/*
 * Builds the objects and cameras that the header's static fakes answer from. The constructor
 * publishes the world through s_World, which those fakes dereference, so a world must exist before
 * the first faked call. Objects and cameras alike come from NewEngineObject, whose handles the
 * destructor frees.
 */
#include "Tests/VuruzEngine/CoreModule/MouseEventTestWorld.h"
#include "Platform/VO2ROD/ClassDefinition.h"

MouseEventTestWorld::MouseEventTestWorld()
{
    s_World = this;
}

MouseEventTestWorld::~MouseEventTestWorld()
{
    s_World = nullptr;
    for (uint32_t handle : m_Handles)
        scripting_gchandle_free(handle);
}

VuruzEngine_GameObject* MouseEventTestWorld::NewObject(const char* name)
{
    auto* object = reinterpret_cast<VuruzEngine_GameObject*>(NewEngineObject(VO2ROD_CLASS(VuruzEngine_GameObject)));
    m_Names.emplace_back(object, name);
    return object;
}

void MouseEventTestWorld::AddCamera(VuruzEngine_GameObject* gui, VuruzEngine_GameObject* hit3D,
                                    VuruzEngine_GameObject* hit2D, int32_t clearFlags)
{
    auto* camera = reinterpret_cast<VuruzEngine_Camera*>(NewEngineObject(VO2ROD_CLASS(VuruzEngine_Camera)));
    m_Cameras.push_back(FakeCamera{camera, {gui, hit3D, hit2D}, clearFlags});
}

ScriptingObject* MouseEventTestWorld::NewEngineObject(ScriptingClass* klass)
{
    auto* object = reinterpret_cast<VuruzEngine_Object*>(scripting_object_new(klass));
    // The object's own address stands in for a native pointer: non-zero, and different for each
    // object.
    object->m_CachedPtr = reinterpret_cast<intptr_t>(object);
    m_Handles.push_back(scripting_gchandle_new(&object->header, false));
    return &object->header;
}
