/*
 * Implements the base class that script render pipelines derive from: a disposed flag that makes
 * Render fail once set, and two static events announcing frames and cameras. Subscribing goes
 * through UpdateList into the shared static fields, which hold one combined delegate per event.
 * For a frame, InvokeBeginFrameRendering gathers the cameras and passes them to
 * BeginFrameRendering, which calls the subscribers. The tables at the end register the class, its
 * nested delegate type and the camera handler type with the scripting runtime under their script
 * names.
 */
#include "VuruzEngine/CoreModule/RenderPipeline.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/SubscriberInvocation.h"

namespace
{
typedef VuruzEngine_Experimental_Rendering_RenderPipeline Self;
typedef VuruzEngine_Experimental_Rendering_CameraAction Handler;

// Runs the class initialiser before handing out the static fields. Every event method here reaches
// the fields through this function, so none of them can touch the statics before the class is set
// up.
VuruzEngine_Experimental_Rendering_RenderPipeline_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_RenderPipeline));
    return VO2ROD_STATICS(VuruzEngine_Experimental_Rendering_RenderPipeline);
}

// Lets one routine serve both events. The casts work because each handler struct consists of a
// System_MulticastDelegate base alone, so a pointer to the handler is also a pointer to its base;
// a member added in front of that base would break them. The class passed in is the delegate type
// expected of the handler.
template <typename Field, typename Value> void UpdateList(Field** field, Value* value, bool add, ScriptingClass* klass)
{
    UpdateSubscriberField(reinterpret_cast<System_MulticastDelegate**>(field),
                          reinterpret_cast<System_MulticastDelegate*>(value), add, klass);
}

// The generic instance macro wants a callback that describes members; the Action instance has none
// to add, so this one leaves the builder untouched.
template <typename S> void DescribeNothing(ClassBuilder&)
{
}
} // namespace

void RenderPipeline_ctor(Self* self)
{
    self->disposed = false;
}

void RenderPipeline_Render(Self* self, VuruzEngine_Experimental_Rendering_ScriptableRenderContext, ScriptingArray*)
{
    // A live pipeline returns at once: the base draws nothing, and a derived class does its own
    // drawing in its override. The rest of the method just builds and raises the exception.
    if (!self->disposed)
        return;
    // String_Format takes its arguments as an object array, here with one element for {0}. The
    // text comes from the virtual ToString, so a derived pipeline appears under whatever its own
    // override returns.
    ScriptingArray* args = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(ScriptingObject*), 1);
    *static_cast<ScriptingObject**>(scripting_array_element_address(args, sizeof(ScriptingObject*), 0)) =
        reinterpret_cast<ScriptingObject*>(VirtualToString(&self->header));
    ScriptingString* name =
        String_Format(scripting_string_new("{0} has been disposed. Do not call Render on disposed pipelines."), args);
    // The exception gets the general message, while the formatted sentence goes into m_objectName.
    // This matches the .NET constructor of ObjectDisposedException that takes a single string,
    // which treats that string as the object name and not as the message.
    ScriptingObject* exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                   "ObjectDisposedException", "Cannot access a disposed object.");
    reinterpret_cast<System_ObjectDisposedException*>(exception)->m_objectName = name;
    scripting_raise_exception(exception);
}

bool RenderPipeline_get_disposed(Self* self)
{
    return self->disposed;
}

void RenderPipeline_set_disposed(Self* self, bool value)
{
    self->disposed = value;
}

void RenderPipeline_Dispose(Self* self)
{
    // Sets the flag directly and releases nothing, so calling it twice does no harm. From then on
    // the base Render raises, and RenderPipelineManager_PrepareRenderPipeline sees the pipeline as
    // used up and asks the asset for another.
    self->disposed = true;
}

void RenderPipeline_add_beginCameraRendering(Handler* value)
{
    UpdateList(&Statics()->beginCameraRendering, value, true,
               VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_CameraAction));
}

void RenderPipeline_remove_beginCameraRendering(Handler* value)
{
    UpdateList(&Statics()->beginCameraRendering, value, false,
               VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_CameraAction));
}

void RenderPipeline_add_beginFrameRendering(VuruzEngine_Experimental_Rendering_CamerasAction* value)
{
    UpdateList(&Statics()->beginFrameRendering, value, true,
               VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_CamerasAction));
}

void RenderPipeline_remove_beginFrameRendering(VuruzEngine_Experimental_Rendering_CamerasAction* value)
{
    UpdateList(&Statics()->beginFrameRendering, value, false,
               VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_CamerasAction));
}

void RenderPipeline_BeginFrameRendering(ScriptingArray* cameras)
{
    // The field is read once, with acquire order, so that the delegate's contents are visible
    // along with its pointer when another thread has just stored it. Delegates are immutable, so a
    // handler added or removed during the call changes the field but not the list being invoked.
    System_MulticastDelegate* handlers = reinterpret_cast<System_MulticastDelegate*>(
        __atomic_load_n(&Statics()->beginFrameRendering, __ATOMIC_ACQUIRE));
    // A reference argument is passed as the object pointer itself, not as the address of a
    // variable that holds it.
    void* arguments[] = {cameras};
    InvokeSubscribersOrRaise(handlers, arguments);
}

void RenderPipeline_InvokeBeginFrameRendering()
{
    // This check comes first to spare the camera count, the array allocation and the fill on
    // frames without a subscriber.
    if (__atomic_load_n(&Statics()->beginFrameRendering, __ATOMIC_ACQUIRE) == nullptr)
        return;
    // The array must have its length before Camera_GetAllCameras can fill it, so the count is
    // taken first. With three cameras the array gets three pointer-sized elements; with zero the
    // event is still raised, with an empty array.
    const int32_t count = Camera_get_allCamerasCount();
    ScriptingArray* cameras = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Camera),
                                                  static_cast<uint32_t>(sizeof(VuruzEngine_Camera*)), count);
    Camera_GetAllCameras(cameras);
    RenderPipeline_BeginFrameRendering(cameras);
}

// Registers System.Action`1 closed over VuruzEngine.Camera, the type the beginCameraRendering
// field and its accessors name in their signatures below.
VO2ROD_GENERIC_INSTANCE(VuruzEngine_Experimental_Rendering_CameraAction,
                        VuruzEngine_Experimental_Rendering_CameraAction, VO2ROD_CORLIB, "System", "Action`1",
                        VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed, "VuruzEngine.Camera",
                        DescribeNothing)

// The runtime's generic instances take class arguments only, so the handler of a camera array is a
// delegate class of its own.
#define CAMERAS_ACTION "VuruzEngine.Experimental.Rendering.RenderPipeline/CamerasAction"

VO2ROD_CLASS_BEGIN(VuruzEngine_Experimental_Rendering_CamerasAction, VUZ_CORE_MODULE_IMAGE, "", "CamerasAction",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Experimental_Rendering_RenderPipeline));
// A nested type has an empty namespace of its own and is found through its declaring type, which
// is why the builder is given RenderPipeline above. CAMERAS_ACTION spells the same nesting with a
// slash and has to stay in step with it.
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Experimental_Rendering_RenderPipeline, VUZ_CORE_MODULE_IMAGE,
                   "VuruzEngine.Experimental.Rendering", "RenderPipeline", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract)
    builder.Interface("VuruzEngine.Experimental.Rendering.IRenderPipeline");
    // Inside this description the name Statics means the struct whose field offsets are
    // registered, hiding the function of the same name at the top.
    typedef VuruzEngine_Experimental_Rendering_RenderPipeline_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, beginFrameRendering, CAMERAS_ACTION,
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, beginCameraRendering, "System.Action`1<VuruzEngine.Camera>",
                        kFieldAttrPrivate | kFieldAttrStatic);
    // The script name of this backing field contains angle brackets and cannot be a C++
    // identifier, so the field is registered by hand with its offset instead of through a macro
    // that derives the name from the member.
    builder.Field("<disposed>k__BackingField", "System.Boolean", static_cast<uint32_t>(offsetof(ThisStruct, disposed)),
                  kFieldAttrPrivate);
    // Render, get_disposed and Dispose are virtual, so a script pipeline can replace them.
    // set_disposed leaves these flags out and is private and non-virtual.
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", RenderPipeline_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("Render", RenderPipeline_Render, "System.Void",
                  "VuruzEngine.Experimental.Rendering.ScriptableRenderContext,VuruzEngine.Camera[]", member);
    VO2ROD_METHOD("get_disposed", RenderPipeline_get_disposed, "System.Boolean", "", member | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_disposed", RenderPipeline_set_disposed, "System.Void", "System.Boolean",
                  kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("Dispose", RenderPipeline_Dispose, "System.Void", "", member);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("add_beginCameraRendering", RenderPipeline_add_beginCameraRendering, "System.Void",
                  "System.Action`1<VuruzEngine.Camera>", accessor);
    VO2ROD_METHOD("remove_beginCameraRendering", RenderPipeline_remove_beginCameraRendering, "System.Void",
                  "System.Action`1<VuruzEngine.Camera>", accessor);
    VO2ROD_METHOD("add_beginFrameRendering", RenderPipeline_add_beginFrameRendering, "System.Void",
                  CAMERAS_ACTION, accessor);
    VO2ROD_METHOD("remove_beginFrameRendering", RenderPipeline_remove_beginFrameRendering, "System.Void",
                  CAMERAS_ACTION, accessor);
    // Family access lets derived pipelines raise the frame event themselves with a camera array of
    // their choice, while InvokeBeginFrameRendering below is private to scripts.
    VO2ROD_METHOD("BeginFrameRendering", RenderPipeline_BeginFrameRendering, "System.Void", "VuruzEngine.Camera[]",
                  kMethodAttrFamily | kMethodAttrStatic);
    VO2ROD_METHOD("InvokeBeginFrameRendering", RenderPipeline_InvokeBeginFrameRendering, "System.Void", "",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
