#pragma once
#include <cstddef>
#include <cstdint>

class ShaderPropertySheet;
struct GfxTextureBinding;

// A texture value of a property sheet: id (0 = none), dimension, then fields the sheet owns; the last
// one names a built-in texture to follow (-1 = none).
struct ShaderTextureValue
{
    uint32_t textureID;
    int32_t dimension;
    int32_t reserved[3];
    int32_t builtinName;
};
static_assert(sizeof(ShaderTextureValue) == 24, "a texture value is 24 bytes");

// Where a looked-up property came from.
enum ShaderPropertySource : int32_t
{
    kPropertyFromLocalSheet = 0,
    kPropertyFromGlobalSheet = 1,
    kPropertyFromBuiltin = 2,
    kPropertyUnnamed = 3,
    kPropertyDefault = 4,
};

// Value kinds of a property sheet (its per-kind index ranges).
enum ShaderPropertyKind : int32_t
{
    kShaderPropertyFloat = 0,
    kShaderPropertyVector = 1,
    kShaderPropertyMatrix = 2,
};

struct ShaderValueLookup
{
    const void* data;
    int32_t sourceIndex;
    int32_t availableCount;
    int32_t source;
};
struct ShaderTextureLookup
{
    const ShaderTextureValue* texture;
    int32_t sourceIndex;
    int32_t source;
};
struct ShaderBufferLookup
{
    uint32_t handle;
    int32_t sourceIndex;
    int32_t source;
};
// One property found in a single sheet; data null when the sheet lacks it.
struct ShaderSheetEntry
{
    const void* data;
    int32_t index;
    int32_t count;
};
// A sheet's whole value buffer, which recorded display lists address by byte offset.
struct ShaderSheetValueBytes
{
    const uint8_t* data;
    size_t size;
};

// The shaders subsystem's property names and sheets, as the device layer sees them. The owner of the
// sheets registers one; tests install a fake. Calls may come from any thread.
class ShaderPropertyLookup
{
public:
    virtual ~ShaderPropertyLookup() {}
    // Property name to id (tagged ids for the built-in tables) and back.
    virtual int32_t ResolveName(const char* name) = 0;
    virtual const char* GetName(int32_t nameID) = 0;
    // Local sheet, global sheet, built-in values, zero default.
    virtual ShaderValueLookup FindValue(const ShaderPropertySheet* local, const ShaderPropertySheet* global,
                                        int32_t nameID, ShaderPropertyKind kind) = 0;
    virtual ShaderTextureLookup FindTexture(const ShaderPropertySheet* local, const ShaderPropertySheet* global,
                                            int32_t nameID, int32_t dimension, bool multisampled) = 0;
    virtual ShaderBufferLookup FindBuffer(const ShaderPropertySheet* local, const ShaderPropertySheet* global,
                                          int32_t nameID) = 0;
    // Fills a binding for a texture value, with the shaders subsystem's multisampling checks.
    virtual void MakeTextureBinding(const ShaderTextureValue& texture, int32_t textureUnit, int32_t samplerUnit,
                                    bool multisampled, GfxTextureBinding& binding) = 0;
    // One sheet only, within the kind's range; textures and buffers by name.
    virtual ShaderSheetEntry FindInSheet(const ShaderPropertySheet* sheet, int32_t nameID,
                                         ShaderPropertyKind kind) = 0;
    virtual const ShaderTextureValue* FindTextureInSheet(const ShaderPropertySheet* sheet, int32_t nameID) = 0;
    virtual bool FindBufferInSheet(const ShaderPropertySheet* sheet, int32_t nameID, uint32_t& handle) = 0;
    // Empty when the sheet is null or the lookup keeps its values elsewhere.
    virtual ShaderSheetValueBytes GetSheetValueBytes(const ShaderPropertySheet* sheet)
    {
        (void)sheet;
        return ShaderSheetValueBytes{nullptr, 0};
    }
};

// Null until the shaders subsystem (or a test) registers one; without it names resolve to -1 and
// every look-up finds nothing.
void SetShaderPropertyLookup(ShaderPropertyLookup* lookup);
ShaderPropertyLookup* GetShaderPropertyLookup();

// Names of the built-in tables carry one of these tags in their top two bits.
inline bool IsBuiltinPropertyName(int32_t nameID)
{
    return nameID != -1 && (static_cast<uint32_t>(nameID) & 0xC0000000u) != 0;
}
// The name of an id for messages; "<noninit>" for -1 or without a lookup.
const char* GetPropertyNameForMessage(int32_t nameID);
int32_t ResolvePropertyName(const char* name);
