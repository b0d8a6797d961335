#include "Runtime/Graphics/SpriteRendererAnimationBinding.h"
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/SpriteRenderer.h"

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
