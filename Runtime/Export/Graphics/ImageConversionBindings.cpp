/*
 * Turns textures into PNG or JPG bytes for scripts, and fills a texture from encoded bytes.
 * Encoding resolves the texture, checks that it is readable, encodes into a temporary native
 * buffer and copies that into a managed byte array. Loading runs the other way and hands the
 * managed array's own memory to the decoder.
 */
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Graphics/Texture/ImageConversion.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/BindingResults.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace ImageConversionBindings
{
// Encoding reads the pixels, so a texture scripts may not read is an argument error of the call.
void CheckTextureReadable(const Texture2D& texture)
{
    if (texture.IsReadable())
        return;
    RaiseArgumentException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                           "can make the texture readable in the Texture Import Settings.",
                           texture.GetName());
}

// The element size is 1, so bytes.size() is both the element count and the byte count. Without the
// common classes the array is requested with a null element class.
ScriptingArrayPtr MarshalByteArray(const dynamic_array<uint8_t>& bytes)
{
    const CommonScriptingClasses* classes = GetCommonScriptingClassesIfAvailable();
    return CreateScriptingArrayOfValues(bytes.data(), bytes.size(), 1, classes != nullptr ? classes->byteClass : nullptr);
}
} // namespace ImageConversionBindings

ScriptingArrayPtr InternalCalls::ImageConversion_EncodeToPNG(ScriptingObjectPtr tex)
{
    Texture2D* texture = GetOptionalEngineObject<Texture2D>(tex);
    // A missing texture gives the script a null array here, while LoadImage below raises for it.
    if (texture == nullptr)
        return nullptr;
    ImageConversionBindings::CheckTextureReadable(*texture);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // A failed encode also returns null, so a script can't tell it from a missing texture by the
    // result alone.
    if (!EncodeTextureToPNG(*texture, bytes))
        return nullptr;
    return ImageConversionBindings::MarshalByteArray(bytes);
}

ScriptingArrayPtr InternalCalls::ImageConversion_EncodeToJPG(ScriptingObjectPtr tex, int32_t quality)
{
    Texture2D* texture = GetOptionalEngineObject<Texture2D>(tex);
    if (texture == nullptr)
        return nullptr;
    ImageConversionBindings::CheckTextureReadable(*texture);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // Quality is passed on as received; no clamping is done at this level.
    if (!EncodeTextureToJPG(*texture, quality, bytes))
        return nullptr;
    return ImageConversionBindings::MarshalByteArray(bytes);
}

ScriptingBool InternalCalls::ImageConversion_LoadImage(ScriptingObjectPtr tex, ScriptingArrayPtr data,
                                                       ScriptingBool markNonReadable)
{
    Texture2D* texture = GetOptionalEngineObject<Texture2D>(tex);
    // The texture is dereferenced further down, so this relies on the raise not returning.
    if (texture == nullptr)
        scripting_raise_exception(CreateArgumentNullException("tex"));
    // A null array and an empty one both reach LoadImage as a null pointer with length 0, and
    // element 0 is never asked of an array that has none.
    const uint32_t length = data != nullptr ? scripting_array_length_u32(data) : 0;
    const uint8_t* bytes = length != 0 ? static_cast<const uint8_t*>(ScriptingArrayElementPtr(data, 0, 1)) : nullptr;
    return LoadImage(*texture, bytes, length, markNonReadable != 0) ? 1 : 0;
}
