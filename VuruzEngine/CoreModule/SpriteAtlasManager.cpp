/*
 * Connects the engine's requests for missing atlases with the script handlers that can supply
 * them. Handlers subscribe through the add and remove accessors, which change two static delegate
 * fields. The engine enters at RequestAtlas, which gives the handlers the tag and a callback
 * wrapping Register; a handler that has the atlas calls it, and Register forwards the atlas to the
 * engine. PostRegisteredAtlas tells the second group of handlers about a registered atlas. The
 * functions outside the class constructor reach the shared fields through Statics, so the class is
 * initialised before a field is touched.
 */
#include "VuruzEngine/CoreModule/SpriteAtlasManager.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/SubscriberInvocation.h"

namespace
{
VuruzEngine_U2D_SpriteAtlasManager_StaticFields* Statics()
{
    // Initialisation has to come before the access: a constructor running later would reset both
    // subscriber fields to null and lose handlers already added.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_U2D_SpriteAtlasManager));
    return VO2ROD_STATICS(VuruzEngine_U2D_SpriteAtlasManager);
}

void SpriteAtlasManager_cctor()
{
    // Reads the statics directly, not through Statics(), because this body runs as part of the
    // initialisation that Statics() asks for.
    VuruzEngine_U2D_SpriteAtlasManager_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_U2D_SpriteAtlasManager);
    statics->atlasRequested = nullptr;
    statics->atlasRegistered = nullptr;
}

// The casts rely on both handler structs holding a System_MulticastDelegate as their first and
// only member. klass is the delegate type a handler must have.
template <typename Handler> void Update(Handler** field, Handler* value, bool add, ScriptingClass* klass)
{
    UpdateSubscriberField(reinterpret_cast<System_MulticastDelegate**>(field),
                          reinterpret_cast<System_MulticastDelegate*>(value), add, klass);
}

VuruzEngine_U2D_SpriteAtlasAction* RegisterCallback(VuruzEngine_U2D_SpriteAtlasManager_StaticFields* statics)
{
    // Built once and then reused, so successive requests hand out the same delegate. The target is
    // null because Register is static, and the lookup goes by name and parameter count: renaming
    // the "Register" entry in the class table, or changing its one parameter, breaks it.
    if (statics->registerCallback == nullptr)
    {
        ScriptingMethodPtr method =
            scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_U2D_SpriteAtlasManager), "Register", 1);
        statics->registerCallback = reinterpret_cast<VuruzEngine_U2D_SpriteAtlasAction*>(
            ManagedDelegate::Create(VO2ROD_CLASS(VuruzEngine_U2D_SpriteAtlasAction), nullptr, method));
    }
    return statics->registerCallback;
}

template <typename S> void DescribeNothing(ClassBuilder&)
{
}
} // namespace

void SpriteAtlasManager_add_atlasRequested(VuruzEngine_U2D_AtlasRequestAction* value)
{
    Update(&Statics()->atlasRequested, value, true, VO2ROD_CLASS(VuruzEngine_U2D_AtlasRequestAction));
}

void SpriteAtlasManager_remove_atlasRequested(VuruzEngine_U2D_AtlasRequestAction* value)
{
    Update(&Statics()->atlasRequested, value, false, VO2ROD_CLASS(VuruzEngine_U2D_AtlasRequestAction));
}

void SpriteAtlasManager_add_atlasRegistered(VuruzEngine_U2D_SpriteAtlasAction* value)
{
    Update(&Statics()->atlasRegistered, value, true, VO2ROD_CLASS(VuruzEngine_U2D_SpriteAtlasAction));
}

void SpriteAtlasManager_remove_atlasRegistered(VuruzEngine_U2D_SpriteAtlasAction* value)
{
    Update(&Statics()->atlasRegistered, value, false, VO2ROD_CLASS(VuruzEngine_U2D_SpriteAtlasAction));
}

void SpriteAtlasManager_Register(VuruzEngine_U2D_SpriteAtlas* spriteAtlas)
{
    Binding::U2D_SpriteAtlasManager_Register::Call(reinterpret_cast<ScriptingObject*>(spriteAtlas));
}

bool SpriteAtlasManager_RequestAtlas(ScriptingString* tag)
{
    VuruzEngine_U2D_SpriteAtlasManager_StaticFields* statics = Statics();
    // One acquiring load serves both the null test and the invocation, so a handler removed in
    // between cannot turn the delegate null halfway.
    VuruzEngine_U2D_AtlasRequestAction* handlers = __atomic_load_n(&statics->atlasRequested, __ATOMIC_ACQUIRE);
    if (handlers == nullptr)
        return false;
    // The order follows the delegate's type arguments: the string first, then the Action that
    // takes the atlas.
    void* arguments[] = {tag, RegisterCallback(statics)};
    InvokeSubscribersOrRaise(&handlers->base, arguments);
    // True says that handlers were called, not that one of them supplied an atlas.
    return true;
}

void SpriteAtlasManager_PostRegisteredAtlas(VuruzEngine_U2D_SpriteAtlas* spriteAtlas)
{
    VuruzEngine_U2D_SpriteAtlasAction* handlers = __atomic_load_n(&Statics()->atlasRegistered, __ATOMIC_ACQUIRE);
    if (handlers == nullptr)
        return;
    void* arguments[] = {spriteAtlas};
    InvokeSubscribersOrRaise(&handlers->base, arguments);
}

// The digit after the backquote is the number of type arguments. These texts must agree with the
// namespace, name and argument list of the generic instances below, since the field and accessor
// signatures refer to the types by them.
#define SPRITE_ATLAS_ACTION "System.Action`1<VuruzEngine.U2D.SpriteAtlas>"
#define ATLAS_REQUEST_ACTION "System.Action`2<System.String,System.Action`1<VuruzEngine.U2D.SpriteAtlas>>"

VO2ROD_GENERIC_INSTANCE(VuruzEngine_U2D_SpriteAtlasAction, VuruzEngine_U2D_SpriteAtlasAction, VO2ROD_CORLIB, "System",
                        "Action`1", VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed,
                        "VuruzEngine.U2D.SpriteAtlas", DescribeNothing)

VO2ROD_GENERIC_INSTANCE(VuruzEngine_U2D_AtlasRequestAction, VuruzEngine_U2D_AtlasRequestAction, VO2ROD_CORLIB,
                        "System", "Action`2", VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed,
                        "System.String,System.Action`1<VuruzEngine.U2D.SpriteAtlas>", DescribeNothing)

VO2ROD_CLASS_BEGIN(VuruzEngine_U2D_SpriteAtlasManager, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.U2D", "SpriteAtlasManager",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    typedef VuruzEngine_U2D_SpriteAtlasManager_StaticFields Statics;
    const uint32_t field = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Statics, atlasRequested, ATLAS_REQUEST_ACTION, field);
    VO2ROD_STATIC_FIELD(Statics, atlasRegistered, SPRITE_ATLAS_ACTION, field);
    VO2ROD_STATIC_FIELD(Statics, registerCallback, SPRITE_ATLAS_ACTION, field);
    // Statics() triggers this constructor through the runtime's class initialisation.
    builder.ClassConstructor(&SpriteAtlasManager_cctor);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("add_atlasRequested", SpriteAtlasManager_add_atlasRequested, "System.Void", ATLAS_REQUEST_ACTION,
                  accessor);
    VO2ROD_METHOD("remove_atlasRequested", SpriteAtlasManager_remove_atlasRequested, "System.Void",
                  ATLAS_REQUEST_ACTION, accessor);
    VO2ROD_METHOD("add_atlasRegistered", SpriteAtlasManager_add_atlasRegistered, "System.Void", SPRITE_ATLAS_ACTION,
                  accessor);
    VO2ROD_METHOD("remove_atlasRegistered", SpriteAtlasManager_remove_atlasRegistered, "System.Void",
                  SPRITE_ATLAS_ACTION, accessor);
    // Private to scripts, yet still found by name in this table.
    const uint32_t entry = kMethodAttrPrivate | kMethodAttrStatic;
    VO2ROD_METHOD("Register", SpriteAtlasManager_Register, "System.Void", "VuruzEngine.U2D.SpriteAtlas", entry);
    VO2ROD_METHOD("RequestAtlas", SpriteAtlasManager_RequestAtlas, "System.Boolean", "System.String", entry);
    VO2ROD_METHOD("PostRegisteredAtlas", SpriteAtlasManager_PostRegisteredAtlas, "System.Void",
                  "VuruzEngine.U2D.SpriteAtlas", entry);
VO2ROD_CLASS_END()
