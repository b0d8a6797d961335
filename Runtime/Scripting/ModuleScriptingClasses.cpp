// The twelve module tables, generated from ScriptingClassTables.inc and the row lists.
#include "Runtime/Scripting/AnimationScriptingClasses.h"
#include "Runtime/Scripting/AudioScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/GameCenterScriptingClasses.h"
#include "Runtime/Scripting/IMGUIScriptingClasses.h"
#include "Runtime/Scripting/PhysicsScriptingClasses.h"
#include "Runtime/Scripting/Physics2DScriptingClasses.h"
#include "Runtime/Scripting/TextRenderingScriptingClasses.h"
#include "Runtime/Scripting/UIScriptingClasses.h"
#include "Runtime/Scripting/VuruzAnalyticsScriptingClasses.h"
#include "Runtime/Scripting/VuruzWebRequestScriptingClasses.h"
#include "Runtime/Scripting/XRScriptingClasses.h"
#include <new>
#include "Runtime/Scripting/ScriptingLookup.h"

namespace
{
#define SCRIPTING_CLASS_TABLE(module, assembly, visibility)                                                            \
    constexpr const char k##module##Assembly[] = assembly;                                                             \
    ScriptingClassTableSlot s_##module##Table(&Fill##module##ScriptingClasses, &Cleanup##module##ScriptingClasses);
#include "Runtime/Scripting/ScriptingClassTables.inc"
#undef SCRIPTING_CLASS_TABLE
} // namespace

#define SCRIPTING_CLASS_TABLE(module, assembly, visibility)                                                            \
    const module##ScriptingClasses& Get##module##ScriptingClasses()                                                    \
    {                                                                                                                  \
        void* table = s_##module##Table.GetCurrent();                                                                  \
        if (table == nullptr)                                                                                          \
            table = s_##module##Table.GetOrBuild();                                                                    \
        return *static_cast<const module##ScriptingClasses*>(table);                                                   \
    }                                                                                                                  \
    void Cleanup##module##ScriptingClasses()                                                                           \
    {                                                                                                                  \
        s_##module##Table.Cleanup();                                                                                   \
    }                                                                                                                  \
    SCRIPTING_CLASS_TABLE_DEFINE_##visibility(module)
#define SCRIPTING_CLASS_TABLE_DEFINE_Public(module)                                                                    \
    const module##ScriptingClasses& Get##module##ScriptingClasses##Public()                                            \
    {                                                                                                                  \
        return Get##module##ScriptingClasses();                                                                        \
    }
#define SCRIPTING_CLASS_TABLE_DEFINE_Internal(module)
#include "Runtime/Scripting/ScriptingClassTables.inc"
#undef SCRIPTING_CLASS_TABLE
#undef SCRIPTING_CLASS_TABLE_DEFINE_Public
#undef SCRIPTING_CLASS_TABLE_DEFINE_Internal

// Each fill resolves its rows in list order, one look-up per row of the kind the row names; a miss
// leaves the row null (a required row has posted its error) and never stops the fill.
#define SCRIPTING_CLASS_LOOKUP_Required RequireScriptingClassByName
#define SCRIPTING_CLASS_LOOKUP_Optional GetScriptingClassByName
#define SCRIPTING_METHOD_LOOKUP_Required RequireScriptingMethodByName
#define SCRIPTING_METHOD_LOOKUP_Optional GetScriptingMethodByName
#define SCRIPTING_CLASS(member, kind, namespaze, klass)                                                                \
    table.member = SCRIPTING_CLASS_LOOKUP_##kind(assembly, namespaze, klass);
#define SCRIPTING_METHOD(member, kind, namespaze, klass, method)                                                       \
    table.member = SCRIPTING_METHOD_LOOKUP_##kind(assembly, namespaze, klass, method);

void FillCoreScriptingClasses()
{
    ScriptingClassTableFill fill(s_CoreTable, sizeof(CoreScriptingClasses));
    CoreScriptingClasses& table = *new (fill.GetBlock()) CoreScriptingClasses();
    const char* const assembly = kCoreAssembly;
#include "Runtime/Scripting/CoreScriptingClasses.inc"
}

void FillAudioScriptingClasses()
{
    ScriptingClassTableFill fill(s_AudioTable, sizeof(AudioScriptingClasses));
    AudioScriptingClasses& table = *new (fill.GetBlock()) AudioScriptingClasses();
    const char* const assembly = kAudioAssembly;
#include "Runtime/Scripting/AudioScriptingClasses.inc"
}

void FillUIScriptingClasses()
{
    ScriptingClassTableFill fill(s_UITable, sizeof(UIScriptingClasses));
    UIScriptingClasses& table = *new (fill.GetBlock()) UIScriptingClasses();
    const char* const assembly = kUIAssembly;
#include "Runtime/Scripting/UIScriptingClasses.inc"
}

void FillIMGUIScriptingClasses()
{
    ScriptingClassTableFill fill(s_IMGUITable, sizeof(IMGUIScriptingClasses));
    IMGUIScriptingClasses& table = *new (fill.GetBlock()) IMGUIScriptingClasses();
    const char* const assembly = kIMGUIAssembly;
#include "Runtime/Scripting/IMGUIScriptingClasses.inc"
}

void FillPhysicsScriptingClasses()
{
    ScriptingClassTableFill fill(s_PhysicsTable, sizeof(PhysicsScriptingClasses));
    PhysicsScriptingClasses& table = *new (fill.GetBlock()) PhysicsScriptingClasses();
    const char* const assembly = kPhysicsAssembly;
#include "Runtime/Scripting/PhysicsScriptingClasses.inc"
}

void FillTextRenderingScriptingClasses()
{
    ScriptingClassTableFill fill(s_TextRenderingTable, sizeof(TextRenderingScriptingClasses));
    TextRenderingScriptingClasses& table = *new (fill.GetBlock()) TextRenderingScriptingClasses();
    const char* const assembly = kTextRenderingAssembly;
#include "Runtime/Scripting/TextRenderingScriptingClasses.inc"
}

void FillVuruzWebRequestScriptingClasses()
{
    ScriptingClassTableFill fill(s_VuruzWebRequestTable, sizeof(VuruzWebRequestScriptingClasses));
    VuruzWebRequestScriptingClasses& table = *new (fill.GetBlock()) VuruzWebRequestScriptingClasses();
    const char* const assembly = kVuruzWebRequestAssembly;
#include "Runtime/Scripting/VuruzWebRequestScriptingClasses.inc"
}

void FillGameCenterScriptingClasses()
{
    ScriptingClassTableFill fill(s_GameCenterTable, sizeof(GameCenterScriptingClasses));
    GameCenterScriptingClasses& table = *new (fill.GetBlock()) GameCenterScriptingClasses();
    const char* const assembly = kGameCenterAssembly;
#include "Runtime/Scripting/GameCenterScriptingClasses.inc"
}

void FillPhysics2DScriptingClasses()
{
    ScriptingClassTableFill fill(s_Physics2DTable, sizeof(Physics2DScriptingClasses));
    Physics2DScriptingClasses& table = *new (fill.GetBlock()) Physics2DScriptingClasses();
    const char* const assembly = kPhysics2DAssembly;
#include "Runtime/Scripting/Physics2DScriptingClasses.inc"
}

void FillVuruzAnalyticsScriptingClasses()
{
    ScriptingClassTableFill fill(s_VuruzAnalyticsTable, sizeof(VuruzAnalyticsScriptingClasses));
    VuruzAnalyticsScriptingClasses& table = *new (fill.GetBlock()) VuruzAnalyticsScriptingClasses();
    const char* const assembly = kVuruzAnalyticsAssembly;
#include "Runtime/Scripting/VuruzAnalyticsScriptingClasses.inc"
}

void FillAnimationScriptingClasses()
{
    ScriptingClassTableFill fill(s_AnimationTable, sizeof(AnimationScriptingClasses));
    AnimationScriptingClasses& table = *new (fill.GetBlock()) AnimationScriptingClasses();
    const char* const assembly = kAnimationAssembly;
#include "Runtime/Scripting/AnimationScriptingClasses.inc"
}

void FillXRScriptingClasses()
{
    ScriptingClassTableFill fill(s_XRTable, sizeof(XRScriptingClasses));
    XRScriptingClasses& table = *new (fill.GetBlock()) XRScriptingClasses();
    const char* const assembly = kXRAssembly;
#include "Runtime/Scripting/XRScriptingClasses.inc"
}
