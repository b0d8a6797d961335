/*
 * Connects playable assets and behaviours to the runtime: default answers for duration and
 * outputs, two entry points that write their result to an address, and the copying of behaviours.
 * The entry points go through CallVirtual, so a derived asset's overrides are the ones that
 * answer. Assets that do not override duration or outputs share the defaults in PlayableBinding's
 * statics. BindingStatics makes sure those are initialized before they are read.
 */
#include "VuruzEngine/CoreModule/PlayableAsset.h"
#include <cstring>
#include <limits>
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
void PlayableBinding_cctor()
{
    VuruzEngine_Playables_PlayableBinding_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_Playables_PlayableBinding);
    // An array of length 0, so sharing one instance is harmless: it has no elements to overwrite.
    statics->None = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Playables_PlayableBinding),
                                        static_cast<uint32_t>(sizeof(VuruzEngine_Playables_PlayableBinding)), 0);
    // An asset that does not override its duration therefore lasts without end.
    statics->DefaultDuration = std::numeric_limits<double>::infinity();
}

// A virtual member of the asset, called on the asset's own class; its exception continues in the caller.
ScriptingObject* CallVirtual(VuruzEngine_Playables_PlayableAsset* asset, const char* name, int parameterCount,
                             void** arguments)
{
    // The method is looked up by name and parameter count on the base class, so both must agree
    // with the records at the end of the file. This only finds the declaration; the override is
    // chosen from the receiver below.
    ScriptingMethodPtr declared =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_Playables_PlayableAsset), name, parameterCount);
    ScriptingObject* receiver = &asset->base.base.header;
    ScriptingExceptionPtr exception = nullptr;
    // get_virtual_method swaps the declaration for the receiver's own implementation.
    // CreatePlayable needs this, as the base declares it abstract and has no body to run.
    ScriptingObject* result =
        scripting_method_invoke(scripting_object_get_virtual_method(receiver, declared), receiver, arguments, &exception);
    // The invoke reports a managed exception through the out parameter. Raising it again here
    // stops the caller from using a result that was never produced.
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}

VuruzEngine_Playables_PlayableBinding_StaticFields* BindingStatics()
{
    // Has to precede the read: before the class constructor runs, None and DefaultDuration are not
    // yet set.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Playables_PlayableBinding));
    return VO2ROD_STATICS(VuruzEngine_Playables_PlayableBinding);
}

// Nothing to set up; it exists so that the class has a .ctor to register.
void PlayableBehaviour_ctor(VuruzEngine_Playables_PlayableBehaviour*)
{
}
} // namespace

double PlayableAsset_get_duration(VuruzEngine_Playables_PlayableAsset*)
{
    return BindingStatics()->DefaultDuration;
}

ScriptingArray* PlayableAsset_get_outputs(VuruzEngine_Playables_PlayableAsset*)
{
    return BindingStatics()->None;
}

void PlayableAsset_Internal_CreatePlayable(VuruzEngine_Playables_PlayableAsset* asset,
                                           VuruzEngine_Playables_PlayableGraph graph, VuruzEngine_GameObject* go,
                                           intptr_t ptr)
{
    // Starts as the null playable, which is what the caller receives if the asset is destroyed or
    // the call returns null.
    ManagedPlayable result = Playable_get_Null();
    // A destroyed asset is not asked.
    if (!EngineObject_CompareBaseObjects(&asset->base.base, nullptr))
    {
        // Invoke arguments follow the runtime's convention: a value type such as the graph is
        // passed by address, an object reference as the pointer itself.
        void* arguments[] = {&graph, go};
        ScriptingObject* boxed = CallVirtual(asset, "CreatePlayable", 2, arguments);
        if (boxed != nullptr)
            std::memcpy(&result, scripting_object_unbox(boxed), sizeof(result));
    }
    // Written on every path that returns. If CreatePlayable raises, control leaves in CallVirtual
    // and the memory at ptr is not touched. ptr must have room for a whole Playable.
    std::memcpy(reinterpret_cast<void*>(ptr), &result, sizeof(result));
}

void PlayableAsset_Internal_GetPlayableAssetDuration(VuruzEngine_Playables_PlayableAsset* asset, intptr_t ptrToDouble)
{
    // Unlike the creation path, a null asset is an error here. The test is a plain pointer
    // comparison, so a destroyed asset whose object still exists is asked for its duration.
    if (asset == nullptr)
        RaiseCorlibException("System", "NullReferenceException", "Object reference not set to an instance of an object.");
    // The getter returns a double, which arrives boxed and is copied out below. An asset without
    // an override yields infinity, not the 0.0 that stands in for a null result.
    ScriptingObject* boxed = CallVirtual(asset, "get_duration", 0, nullptr);
    double duration = 0.0;
    if (boxed != nullptr)
        std::memcpy(&duration, scripting_object_unbox(boxed), sizeof(duration));
    std::memcpy(reinterpret_cast<void*>(ptrToDouble), &duration, sizeof(duration));
}

// A shallow copy: fields are copied byte for byte, so objects they refer to are shared by both
// behaviours. The copy has the exact class of self, including fields added by derived classes.
ScriptingObject* PlayableBehaviour_Clone(VuruzEngine_Playables_PlayableBehaviour* self)
{
    ScriptingClassPtr klass = scripting_object_get_class(&self->header);
    ScriptingObject* copy = scripting_object_new(klass);
    const uint32_t size = scripting_class_instance_size(klass);
    // The instance size includes the object header, which is left out because the new object
    // already has its own. With a 16-byte header and a size of 40, 24 bytes are copied; a class
    // without fields copies nothing.
    if (copy != nullptr && size > sizeof(ScriptingObject))
        std::memcpy(reinterpret_cast<char*>(copy) + sizeof(ScriptingObject),
                    reinterpret_cast<const char*>(self) + sizeof(ScriptingObject), size - sizeof(ScriptingObject));
    return copy;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Playables_PlayableBinding, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Playables",
                       "PlayableBinding", kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_StreamName, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_SourceObject, "VuruzEngine.Object", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Playables_PlayableBinding_StaticFields, None, "VuruzEngine.Playables.PlayableBinding[]",
                        kFieldAttrPublic | kFieldAttrStatic | kFieldAttrInitOnly);
    VO2ROD_STATIC_FIELD(VuruzEngine_Playables_PlayableBinding_StaticFields, DefaultDuration, "System.Double",
                        kFieldAttrPublic | kFieldAttrStatic | kFieldAttrInitOnly);
    // Fills both statics above; BindingStatics depends on this registration.
    builder.ClassConstructor(&PlayableBinding_cctor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Playables_PlayableAsset, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Playables", "PlayableAsset",
                   VO2ROD_DEF(VuruzEngine_ScriptableObject), kTypeAttrPublic | kTypeAttrAbstract)
    VO2ROD_ABSTRACT_METHOD("CreatePlayable", "VuruzEngine.Playables.Playable",
                           "VuruzEngine.Playables.PlayableGraph,VuruzEngine.GameObject", kMethodAttrPublic);
    // CallVirtual finds this record by the name get_duration with 0 parameters, and the virtual
    // flag lets derived assets replace the default.
    VO2ROD_METHOD("get_duration", PlayableAsset_get_duration, "System.Double", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_outputs", PlayableAsset_get_outputs, "VuruzEngine.Playables.PlayableBinding[]", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    // Static with the asset as first parameter, and void because the playable goes back through
    // the IntPtr.
    VO2ROD_METHOD("Internal_CreatePlayable", PlayableAsset_Internal_CreatePlayable, "System.Void",
                  "VuruzEngine.Playables.PlayableAsset,VuruzEngine.Playables.PlayableGraph,VuruzEngine.GameObject,"
                  "System.IntPtr",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("Internal_GetPlayableAssetDuration", PlayableAsset_Internal_GetPlayableAssetDuration, "System.Void",
                  "VuruzEngine.Playables.PlayableAsset,System.IntPtr", kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Playables_PlayableBehaviour, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Playables",
                   "PlayableBehaviour", VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract)
    VO2ROD_METHOD(".ctor", PlayableBehaviour_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // Virtual, so a behaviour that needs a deeper copy can supply its own.
    VO2ROD_METHOD("Clone", PlayableBehaviour_Clone, "System.Object", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
