/*
 * Lets the animation module read and swap the sprite of a sprite renderer through object-reference
 * curves. Reads and writes on a BoundCurve first reduce its target to a renderer and attribute
 * pair, then go to the overload that does the work. Matching a curve by name and binding it to a
 * target object are separate steps, and each can refuse the curve.
 */
#include "Runtime/Graphics/SpriteRendererAnimationBinding.h"
#include <cstring>
#include "Runtime/Animation/IAnimation.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Graphics/SpriteRenderer.h"

namespace
{
// A target that is null or of another type leaves renderer null; the setter then does nothing and
// the getter returns 0.
SpriteRendererBoundAttribute BoundAttributeOf(const BoundCurve& bound)
{
    SpriteRendererBoundAttribute attribute;
    if (bound.targetObject != nullptr && bound.targetObject->Is<SpriteRenderer>())
        attribute.renderer = static_cast<SpriteRenderer*>(bound.targetObject);
    attribute.attribute = 0;
    return attribute;
}

const SpriteRendererAnimationBinding s_Binding;
} // namespace

void SpriteRendererAnimationBinding::SetPPtrValue(const SpriteRendererBoundAttribute& bound, int32_t spriteID) const
{
    if (bound.renderer != nullptr)
        bound.renderer->SetSprite(spriteID);
}

int32_t SpriteRendererAnimationBinding::GetPPtrValue(const SpriteRendererBoundAttribute& bound) const
{
    return bound.renderer != nullptr ? bound.renderer->GetSpriteID() : 0;
}

bool SpriteRendererAnimationBinding::GenerateBinding(const char* attributeName, bool isPPtrCurve,
                                                     SpriteRendererBoundAttribute& bound) const
{
    if (attributeName == nullptr || !isPPtrCurve || std::strcmp(attributeName, "m_Sprite") != 0)
        return false;
    bound.attribute = 0;
    return true;
}

const Vuruz::Type* SpriteRendererAnimationBinding::GetPPtrValueType() const
{
    return &TypeRecords::Sprite;
}

void SpriteRendererAnimationBinding::SetPPtrValue(const BoundCurve& bound, int32_t spriteID) const
{
    SetPPtrValue(BoundAttributeOf(bound), spriteID);
}

int32_t SpriteRendererAnimationBinding::GetPPtrValue(const BoundCurve& bound) const
{
    return GetPPtrValue(BoundAttributeOf(bound));
}

bool SpriteRendererAnimationBinding::GenerateBinding(const core::string& attribute, bool isPPtrCurve,
                                                     animcore::GenericBinding& out) const
{
    SpriteRendererBoundAttribute bound;
    // On a mismatch the caller's out keeps its old contents, as it is written only after a
    // successful match.
    if (!GenerateBinding(attribute.c_str(), isPPtrCurve, bound))
        return false;
    out.attribute = static_cast<uint32_t>(bound.attribute);
    return true;
}

const Vuruz::Type* SpriteRendererAnimationBinding::BindValue(Object& target, const animcore::GenericBinding& binding,
                                                             BoundCurve& bound) const
{
    // The null result refuses the curve and leaves bound as it was.
    if (binding.isPPtrCurve == 0 || !target.Is<SpriteRenderer>())
        return nullptr;
    // No direct address is given out, because a new value has to pass through SetSprite rather
    // than be written over the stored reference.
    bound.targetPtr = nullptr;
    return GetPPtrValueType();
}

void RegisterSpriteRendererAnimationBinding()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr)
        return;
    // The cast only fits the parameter type; the binding's own methods are const, so the shared
    // constant object is not modified through them.
    animation->RegisterIAnimationBinding(&TypeRecords::SpriteRenderer, SpriteRendererAnimationBinding::kBindingKind,
                                         const_cast<SpriteRendererAnimationBinding*>(&s_Binding));
}
