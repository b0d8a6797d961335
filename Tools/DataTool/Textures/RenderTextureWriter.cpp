/*
 * Copies a description into a temporary RenderTexture and returns the body stored from it; no
 * pixels are involved, only the description, the flags and the sampler settings.
 */
#include "Tools/DataTool/Textures/RenderTextureWriter.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/RenderTexture.h"

ObjectBody MakeRenderTextureBody(const RenderTextureDescription& description)
{
    Object* object = Produce(RenderTexture::GetStaticType(), RenderTexture::GetStaticType(), 0, kMemTexture,
                             kCreateObjectDefault);
    RenderTexture& texture = static_cast<RenderTexture&>(*object);
    texture.ResetFields();
    texture.SetName(description.name.c_str());
    // Goes in before the single flags, so that the setters below have the last word on what they
    // set.
    texture.SetRenderTextureDesc(description.desc);
    // The setters of the description leave these flags to their own calls.
    texture.SetAutoGenerateMips((description.desc.flags & kRTCreationAutoGenerateMips) != 0);
    texture.SetSRGBReadWrite((description.desc.flags & kRTCreationSRGB) != 0);
    texture.SetDynamicallyScalable((description.desc.flags & kRTCreationDynamicallyScalable) != 0);
    texture.GetSettingsForUpdate() = description.settings;
    // Has to come after the last setter and before the object is deleted, as it is read from the
    // live texture.
    ObjectBody body = MakeObjectBody(texture);
    DeleteObject(object);
    return body;
}
