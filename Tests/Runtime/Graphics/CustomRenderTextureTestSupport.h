#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/CustomRenderTexture.h"

// No object class is registered for custom render textures: made like the factory of one would.
inline CustomRenderTexture& NewCustomRenderTexture(int32_t width, int32_t height)
{
    Object* object = NativeObjectFactory<CustomRenderTexture>(kMemTexture, kCreateObjectDefault);
    Object::AssignNewInstanceID(object);
    object->ResetFields();
    CustomRenderTexture& texture = static_cast<CustomRenderTexture&>(*object);
    texture.SetWidth(width);
    texture.SetHeight(height);
    return texture;
}

// A square zone at (u, v) over the middle depth.
inline CustomRenderTextureUpdateZone MakeUpdateZone(float u, float v, float size, int32_t pass = -1, bool swap = false)
{
    CustomRenderTextureUpdateZone zone;
    zone.center = Vector3f(u, v, 0.5f);
    zone.size = Vector3f(size, size, 1.0f);
    zone.pass = pass;
    zone.needsSwap = swap;
    return zone;
}
