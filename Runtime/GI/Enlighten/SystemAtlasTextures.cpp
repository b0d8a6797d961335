/*
 * Destroys an atlas's textures by instance ID unless users is still above zero, and zeroes the
 * slots so that no stale ID stays behind.
 */
#include "Runtime/GI/Enlighten/SystemAtlasTextures.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"

void SystemAtlasTextures::Release()
{
    if (users.load() > 0)
    {
        ErrorString("Attempting to release atlas texture that is in use. Cannot release texture.");
        return;
    }
    for (int32_t& texture : textures)
    {
        if (Object* object = InstanceIDToObject(texture))
            DeleteObject(object);
        texture = 0;
    }
}
