/*
 * Feeds a fixed list of engine modules into a module registry, one registration call per row of
 * StaticModuleList.inc. That list is expanded several times with different STATIC_MODULE
 * definitions, giving the name array, the table array, the per-module functions and the calls, so
 * one StaticModule value indexes the arrays alike. The dependency tables are constant data, while
 * the callbacks sit in s_Callbacks and are filled from outside through SetStaticModuleCallbacks.
 * RegisterStaticModules then joins the two for each module, so callbacks have to be stored before
 * it runs.
 */
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"

namespace
{
// Stands for the classes that dependency pairs name but this build leaves out. It is never
// registered, so it has no runtime type index and matches no object.
Vuruz::Type s_AbsentClass;

using namespace TypeRecords;

// Keeps a row in place for a pair whose classes are left out, so the table's length still counts
// it: kCorePairs has 12 real pairs and 6 of these, 18 entries in all.
#define ABSENT_PAIR                                                                                                    \
    {                                                                                                                  \
        &s_AbsentClass, &s_AbsentClass                                                                                 \
    }
// Pairs two type records by address, the dependent class first and the class it needs second. The
// names resolve through the TypeRecords namespace opened above.
#define REQUIRES(type, required)                                                                                       \
    {                                                                                                                  \
        &type, &required                                                                                               \
    }

// Repeated rows, such as the two for Light, are separate entries and count towards the length;
// nothing here merges them.
const ModuleTypeDependency kCorePairs[] = {
    REQUIRES(Camera, Transform),
    REQUIRES(GUIElement, Transform),
    REQUIRES(GUILayer, Camera),
    REQUIRES(TrailRenderer, Transform),
    REQUIRES(LineRenderer, Transform),
    REQUIRES(Renderer, Transform),
    REQUIRES(MeshFilter, Transform),
    REQUIRES(MeshRenderer, Transform),
    REQUIRES(Light, Transform),
    REQUIRES(Light, Transform),
    REQUIRES(SpriteRenderer, Transform),
    REQUIRES(SpriteRenderer, Transform),
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
};
const ModuleTypeDependency kAnimationPairs[] = {
    ABSENT_PAIR, ABSENT_PAIR, ABSENT_PAIR, ABSENT_PAIR, ABSENT_PAIR, ABSENT_PAIR,
};
const ModuleTypeDependency kAudioPairs[] = {
    REQUIRES(AudioListener, Transform),
    REQUIRES(AudioSource, Transform),
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
};
const ModuleTypeDependency kParticleSystemPairs[] = {
    REQUIRES(ParticleSystem, Transform),         REQUIRES(ParticleSystem, Transform),
    REQUIRES(ParticleSystemRenderer, Transform), REQUIRES(ParticleSystemRenderer, Transform),
    REQUIRES(ParticleSystemRenderer, Transform), ABSENT_PAIR,
};
const ModuleTypeDependency kPhysicsPairs[] = {
    REQUIRES(Rigidbody, Transform),
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
};
// A joint class needs both a Transform and a Rigidbody2D, which takes two rows because a row holds
// one required class.
const ModuleTypeDependency kPhysics2DPairs[] = {
    REQUIRES(Rigidbody2D, Transform),
    REQUIRES(Collider2D, Transform),
    REQUIRES(CircleCollider2D, Transform),
    REQUIRES(CapsuleCollider2D, Transform),
    REQUIRES(BoxCollider2D, Transform),
    REQUIRES(PolygonCollider2D, Transform),
    REQUIRES(Joint2D, Transform),
    REQUIRES(Joint2D, Rigidbody2D),
    REQUIRES(AnchoredJoint2D, Transform),
    REQUIRES(AnchoredJoint2D, Rigidbody2D),
    REQUIRES(HingeJoint2D, Transform),
    REQUIRES(HingeJoint2D, Rigidbody2D),
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
    ABSENT_PAIR,
};
const ModuleTypeDependency kSpriteMaskPairs[] = {REQUIRES(SpriteMask, Transform)};
const ModuleTypeDependency kTextRenderingPairs[] = {ABSENT_PAIR, ABSENT_PAIR, ABSENT_PAIR};
const ModuleTypeDependency kUIPairs[] = {REQUIRES(Canvas, RectTransform)};

#undef ABSENT_PAIR
#undef REQUIRES

// The length comes from the array itself, so adding a row needs no second edit. TABLE(UI) gives
// kTable_UI = {kUIPairs, 1}.
#define TABLE(name)                                                                                                    \
    const ModuleTypeDependencyTable kTable_##name = {k##name##Pairs,                                                   \
                                                     sizeof(k##name##Pairs) / sizeof(k##name##Pairs[0])};
TABLE(Core)
TABLE(Animation)
TABLE(Audio)
TABLE(ParticleSystem)
TABLE(Physics)
TABLE(Physics2D)
TABLE(SpriteMask)
TABLE(TextRendering)
TABLE(UI)
#undef TABLE
const ModuleTypeDependencyTable kTable_Empty = {nullptr, 0};

// Expanded from the same list as the StaticModule enum, so position and enumerator agree without
// being kept in step by hand.
const char* const kModuleNames[kStaticModuleCount] = {
#define STATIC_MODULE(function, name, table) name,
#include "Runtime/BaseClasses/StaticModuleList.inc"
#undef STATIC_MODULE
};

// The list's third column is pasted onto kTable_, so a row must name one of the tables above, or
// Empty for a module without pairs.
const ModuleTypeDependencyTable* const kModuleTables[kStaticModuleCount] = {
#define STATIC_MODULE(function, name, table) &kTable_##table,
#include "Runtime/BaseClasses/StaticModuleList.inc"
#undef STATIC_MODULE
};

// Zero-initialised before any static constructor, so module units may fill it from theirs.
StaticModuleCallbacks s_Callbacks[kStaticModuleCount];

void RegisterStaticModule(ModuleCallbackRegistry& registry, StaticModule module)
{
    // Read at the moment of registration: callbacks stored after this call do not reach the
    // registry through it, and a module whose slot was never filled passes three nulls.
    const StaticModuleCallbacks& c = s_Callbacks[module];
    RegisterModule(registry, kModuleTables[module], c.bindings, c.load, c.unload);
}

// The list's first call; kept so the call sequence matches the generated one.
void RegisterNoModule(ModuleCallbackRegistry&) {}
} // namespace

void SetStaticModuleCallbacks(StaticModule module, const StaticModuleCallbacks& callbacks)
{
    // Replaces all three callbacks at once, so a second call for a module drops the first one's
    // values. The index is unchecked and must be below kStaticModuleCount.
    s_Callbacks[module] = callbacks;
}

const char* GetStaticModuleName(StaticModule module)
{
    return kModuleNames[module];
}

const ModuleTypeDependencyTable& GetStaticModuleTypeDependencies(StaticModule module)
{
    return *kModuleTables[module];
}

// Defines the functions the header declares, one per row, each binding its own enumerator to the
// shared helper.
#define STATIC_MODULE(function, name, table)                                                                           \
    void function(ModuleCallbackRegistry& registry)                                                                    \
    {                                                                                                                  \
        RegisterStaticModule(registry, kStaticModule_##function);                                                      \
    }
#include "Runtime/BaseClasses/StaticModuleList.inc"
#undef STATIC_MODULE

void RegisterStaticModules(ModuleCallbackRegistry& registry)
{
    RegisterNoModule(registry);
// Turns each row into a call, so modules register in list order and moving a row changes that
// order.
#define STATIC_MODULE(function, name, table) function(registry);
#include "Runtime/BaseClasses/StaticModuleList.inc"
#undef STATIC_MODULE
}
