/*
 * Builds gradient presets through a chain of constructors: the one without arguments passes the
 * static default colour to the one-colour form, which passes it four times to the four-corner
 * form, where the fields are set. The default colour is filled by the class constructor, so the
 * class must be initialised before it is read. The table at the end registers the fields and the
 * three constructors.
 */
#include "Typeset/ColorGradient.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TypesetImage.h"
#include "VuruzEngine/CoreModule/ScriptableObject.h"

namespace
{
// Registered below as the class constructor, so the runtime runs it when the class is initialised.
void Cctor()
{
    VO2ROD_STATICS(Typeset_TYP_ColorGradient)->k_DefaultColor = VuruzEngine_Color{1.0f, 1.0f, 1.0f, 1.0f};
}
} // namespace

void TYP_ColorGradient_ctor(Typeset_TYP_ColorGradient* self)
{
    // Has to come before the static is read; otherwise the colour could be fetched before Cctor
    // has set it.
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_ColorGradient));
    TYP_ColorGradient_ctor(self, VO2ROD_STATICS(Typeset_TYP_ColorGradient)->k_DefaultColor);
}

void TYP_ColorGradient_ctor(Typeset_TYP_ColorGradient* self, VuruzEngine_Color color)
{
    TYP_ColorGradient_ctor(self, color, color, color, color);
}

// The other two constructors end up here, so this is the one place that runs the base constructor
// and sets the mode. Even a single colour is stored as four equal corners.
void TYP_ColorGradient_ctor(Typeset_TYP_ColorGradient* self, VuruzEngine_Color topLeft, VuruzEngine_Color topRight,
                            VuruzEngine_Color bottomLeft, VuruzEngine_Color bottomRight)
{
    ScriptableObject_ctor(&self->base);
    self->colorMode = kColorGradientFourCornersGradient;
    self->topLeft = topLeft;
    self->topRight = topRight;
    self->bottomLeft = bottomLeft;
    self->bottomRight = bottomRight;
}

namespace
{
// The overloads under names of their own.
void CtorWhite(Typeset_TYP_ColorGradient* self) { TYP_ColorGradient_ctor(self); }
void CtorOne(Typeset_TYP_ColorGradient* self, VuruzEngine_Color color) { TYP_ColorGradient_ctor(self, color); }
void CtorFour(Typeset_TYP_ColorGradient* self, VuruzEngine_Color topLeft, VuruzEngine_Color topRight,
              VuruzEngine_Color bottomLeft, VuruzEngine_Color bottomRight)
{
    TYP_ColorGradient_ctor(self, topLeft, topRight, bottomLeft, bottomRight);
}
} // namespace

VO2ROD_CLASS_BEGIN(Typeset_TYP_ColorGradient, VUZ_TYPESET_IMAGE, "Typeset", "TYP_ColorGradient",
                   VO2ROD_DEF(VuruzEngine_ScriptableObject), kTypeAttrPublic | kTypeAttrSerializable)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(colorMode, "System.Int32", field);
    VO2ROD_FIELD(topLeft, "VuruzEngine.Color", field);
    VO2ROD_FIELD(topRight, "VuruzEngine.Color", field);
    VO2ROD_FIELD(bottomLeft, "VuruzEngine.Color", field);
    VO2ROD_FIELD(bottomRight, "VuruzEngine.Color", field);
    VO2ROD_STATIC_FIELD(Typeset_TYP_ColorGradient_StaticFields, k_DefaultColor, "VuruzEngine.Color",
                        kFieldAttrPrivate | kFieldAttrStatic | kFieldAttrInitOnly);
    builder.ClassConstructor(&Cctor);
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    // The three entries share one managed name and are told apart by their parameter lists. An
    // overloaded C++ name does not say by itself which function is meant, hence the separately
    // named wrappers.
    VO2ROD_METHOD(".ctor", CtorWhite, "System.Void", "", ctor);
    VO2ROD_METHOD(".ctor", CtorOne, "System.Void", "VuruzEngine.Color", ctor);
    VO2ROD_METHOD(".ctor", CtorFour, "System.Void", "VuruzEngine.Color,VuruzEngine.Color,VuruzEngine.Color,VuruzEngine.Color",
                  ctor);
VO2ROD_CLASS_END()
