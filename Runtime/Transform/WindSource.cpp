#include "Runtime/BaseClasses/IWind.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Transform/Transform.h"

// The record's virtuals live beside the transform they read, so everything that walks a wind list
// (particles as well as the shell's service) links the record's type with the library it uses.
bool WindSource::IsEnabled() const
{
    return next != nullptr;
}

uint32_t WindSource::GetLayerBits() const
{
    return transform != nullptr ? 1u << transform->GetGameObject().GetLayer() : 0xFFFFFFFFu;
}

Matrix4x4f WindSource::GetLocalToWorld() const
{
    Matrix4x4f matrix;
    if (transform != nullptr)
        return transform->GetLocalToWorldMatrix();
    matrix.SetIdentity();
    return matrix;
}
