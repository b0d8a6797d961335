/*
 * Defines the scene loading options: three enums and the small struct that pairs a load mode with
 * a physics mode. The enum constants are registered as static fields without values, and a class
 * constructor for each enum writes the numbers into static storage. The struct's constructors
 * funnel into one two-argument function that sets both fields. Thin wrappers with distinct names
 * stand between that overloaded function and the managed method table.
 */
#include "VuruzEngine/CoreModule/LoadSceneParameters.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// Supplies the values for the constants registered below; a constant added there also needs an
// assignment here.
void LoadSceneMode_cctor()
{
    VuruzEngine_SceneManagement_LoadSceneMode_StaticFields* statics =
        VO2ROD_STATICS(VuruzEngine_SceneManagement_LoadSceneMode);
    statics->Single = kLoadSceneModeSingle;
    statics->Additive = kLoadSceneModeAdditive;
}

void LocalPhysicsMode_cctor()
{
    VuruzEngine_SceneManagement_LocalPhysicsMode_StaticFields* statics =
        VO2ROD_STATICS(VuruzEngine_SceneManagement_LocalPhysicsMode);
    statics->None = kLocalPhysicsModeNone;
    // The two physics values occupy separate bits, so they can be combined: 1 | 2 is 3, which
    // names both.
    statics->Physics2D = 1;
    statics->Physics3D = 2;
}

// Follows the same pattern as the two class constructors above, with 0 as the value that requests
// nothing extra.
void UnloadSceneOptions_cctor()
{
    VuruzEngine_SceneManagement_UnloadSceneOptions_StaticFields* statics =
        VO2ROD_STATICS(VuruzEngine_SceneManagement_UnloadSceneOptions);
    statics->None = 0;
    statics->UnloadAllEmbeddedSceneObjects = 1;
}

// LoadSceneParameters_ctor is overloaded, so its bare name doesn't identify one function. This
// wrapper gives the one-argument form a name of its own for the method table.
void LoadSceneParameters_ctorMode(VuruzEngine_SceneManagement_LoadSceneParameters* self, int32_t mode)
{
    LoadSceneParameters_ctor(self, mode);
}

// The matching wrapper for the two-argument form.
void LoadSceneParameters_ctorModes(VuruzEngine_SceneManagement_LoadSceneParameters* self, int32_t mode,
                                   int32_t physicsMode)
{
    LoadSceneParameters_ctor(self, mode, physicsMode);
}
} // namespace

void LoadSceneParameters_ctor(VuruzEngine_SceneManagement_LoadSceneParameters* self, int32_t mode)
{
    // Delegates with an explicit physics mode, so the second field is set even when the caller
    // gave just a load mode.
    LoadSceneParameters_ctor(self, mode, kLocalPhysicsModeNone);
}

void LoadSceneParameters_ctor(VuruzEngine_SceneManagement_LoadSceneParameters* self, int32_t mode,
                              int32_t physicsMode)
{
    // Both values are stored as given, with no range check, so a number outside the enums is kept
    // unchanged.
    self->m_LoadSceneMode = mode;
    self->m_LocalPhysicsMode = physicsMode;
}

VO2ROD_ENUM_BEGIN(VuruzEngine_SceneManagement_LoadSceneMode, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.SceneManagement",
                  "LoadSceneMode", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    // The enum's single instance field, which holds the number; the named constants below are
    // static and add nothing to an instance's size.
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    // Literal marks a compile-time constant in metadata. The registrations carry a name and a type
    // but no number, which is why a class constructor is attached as well.
    const uint32_t literal = kFieldAttrPublic | kFieldAttrLiteral;
    VO2ROD_STATIC_FIELD(VuruzEngine_SceneManagement_LoadSceneMode_StaticFields, Single,
                        "VuruzEngine.SceneManagement.LoadSceneMode", literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_SceneManagement_LoadSceneMode_StaticFields, Additive,
                        "VuruzEngine.SceneManagement.LoadSceneMode", literal);
    // Ties the value-writing function to this enum; without it the static fields would not receive
    // their numbers from this code.
    builder.ClassConstructor(&LoadSceneMode_cctor);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(VuruzEngine_SceneManagement_LocalPhysicsMode, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.SceneManagement",
                  "LocalPhysicsMode", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    const uint32_t literal = kFieldAttrPublic | kFieldAttrLiteral;
    VO2ROD_STATIC_FIELD(VuruzEngine_SceneManagement_LocalPhysicsMode_StaticFields, None,
                        "VuruzEngine.SceneManagement.LocalPhysicsMode", literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_SceneManagement_LocalPhysicsMode_StaticFields, Physics2D,
                        "VuruzEngine.SceneManagement.LocalPhysicsMode", literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_SceneManagement_LocalPhysicsMode_StaticFields, Physics3D,
                        "VuruzEngine.SceneManagement.LocalPhysicsMode", literal);
    builder.ClassConstructor(&LocalPhysicsMode_cctor);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(VuruzEngine_SceneManagement_UnloadSceneOptions, VUZ_CORE_MODULE_IMAGE,
                  "VuruzEngine.SceneManagement", "UnloadSceneOptions", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    const uint32_t literal = kFieldAttrPublic | kFieldAttrLiteral;
    VO2ROD_STATIC_FIELD(VuruzEngine_SceneManagement_UnloadSceneOptions_StaticFields, None,
                        "VuruzEngine.SceneManagement.UnloadSceneOptions", literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_SceneManagement_UnloadSceneOptions_StaticFields, UnloadAllEmbeddedSceneObjects,
                        "VuruzEngine.SceneManagement.UnloadSceneOptions", literal);
    builder.ClassConstructor(&UnloadSceneOptions_cctor);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_SceneManagement_LoadSceneParameters, VUZ_CORE_MODULE_IMAGE,
                       "VuruzEngine.SceneManagement", "LoadSceneParameters",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_LoadSceneMode, "VuruzEngine.SceneManagement.LoadSceneMode", kFieldAttrPrivate);
    // Registered in the order the struct's constructor fills them, under a sequential layout, with
    // the enum types as managed field types although the native code passes plain 32-bit integers.
    VO2ROD_FIELD(m_LocalPhysicsMode, "VuruzEngine.SceneManagement.LocalPhysicsMode", kFieldAttrPrivate);
    // Both constructors share the name .ctor, so the parameter list is what tells them apart: one
    // enum here, two in the next entry.
    VO2ROD_METHOD(".ctor", LoadSceneParameters_ctorMode, "System.Void", "VuruzEngine.SceneManagement.LoadSceneMode",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD(".ctor", LoadSceneParameters_ctorModes, "System.Void",
                  "VuruzEngine.SceneManagement.LoadSceneMode,VuruzEngine.SceneManagement.LocalPhysicsMode",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
