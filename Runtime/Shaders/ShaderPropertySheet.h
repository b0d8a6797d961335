#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Utilities/DynamicArray.h"

class ShaderSheetTexture;

enum ShaderSheetPropertyKind : int32_t
{
    kSheetFloat = 0,
    kSheetVector = 1,
    kSheetMatrix = 2,
    kSheetTexture = 3,
    kSheetBuffer = 4,
    kSheetKindCount = 5
};

// Setter flags.
enum
{
    kSheetSetColor = 1,
    kSheetSetAlwaysAdd = 2,
};

// The nine integers of a texture property. Its first six fields start like ShaderTextureValue, so
// the device layer reads an entry in place.
struct ShaderTextureEntry
{
    uint32_t textureID;
    int32_t dimension;
    int32_t declaredDimension;
    int32_t classInteger;
    int32_t classFlag;
    int32_t defaultName;
    int32_t scaleOffsetIndex;
    int32_t texelSizeIndex;
    int32_t decodeIndex;
};
static_assert(sizeof(ShaderTextureEntry) == 36, "a texture entry is nine integers");

// Names of a texture property and its derived vectors; -1 derives a name from the first and a suffix.
struct TexturePropertyNames
{
    FastPropertyName name;
    FastPropertyName scaleOffsetName;
    FastPropertyName texelSizeName;
    FastPropertyName decodeName;

    TexturePropertyNames() = default;
    explicit TexturePropertyNames(FastPropertyName n) : name(n) {}
};

// A raw texture for SetTextureFromRecord.
struct ShaderTextureRecord
{
    uint32_t textureID;
    int32_t dimension;
    int32_t classInteger;
    bool classFlag;
    Vector4f texelSize;
    Vector4f decodeValues;
};

// Typed shader values keyed by property name: names and descriptors in two arrays grouped by kind,
// values in one byte buffer in the order they were added. Reference counted; write only while you
// hold the single reference (UnsharePropertySheet).
class ShaderPropertySheet : public ThreadSharedObject
{
public:
    enum : uint32_t
    {
        kOffsetMask = 0xFFFFFu,
        kCountShift = 20,
        kCountMask = 0x3FFu,
        kColorFlag = 0x40000000u,
        kDerivedFlag = 0x80000000u,
        kMaxArraySize = 1023,
    };

    explicit ShaderPropertySheet(MemLabelId label);
    ShaderPropertySheet(MemLabelId label, const ShaderPropertySheet& other);
    ShaderPropertySheet(const ShaderPropertySheet&) = delete;
    ShaderPropertySheet& operator=(const ShaderPropertySheet&) = delete;

    virtual bool HasDynamicProperties() const { return false; }

    // Look-ups; -1 when absent.
    int FindPropertyIndex(FastPropertyName name, ShaderSheetPropertyKind kind) const;
    int FindTexture(FastPropertyName name) const;
    bool HasProperty(FastPropertyName name) const;

    void SetFloat(FastPropertyName name, int flags, float value);
    void SetVector(FastPropertyName name, const Vector4f& value, int flags);
    void SetVectorComponent(FastPropertyName name, int component, const Vector4f& defaultValue, int flags, float value);
    void SetMatrix(FastPropertyName name, const Matrix4x4f& value, int flags);
    void SetBuffer(FastPropertyName name, uint32_t handle, int flags);
    int SetArrayProperty(FastPropertyName name, ShaderSheetPropertyKind kind, const void* source, int count);

    void SetTexture(TexturePropertyNames& names, const ShaderSheetTexture* texture);
    void SetTextureAndScaleOffset(TexturePropertyNames& names, const ShaderSheetTexture* texture,
                                  const Vector4f& scaleOffset);
    void SetTextureDataSized(TexturePropertyNames& names, const ShaderSheetTexture* texture);
    void SetTextureDataSizedAndScaleOffset(TexturePropertyNames& names, const ShaderSheetTexture* texture,
                                           const Vector4f& scaleOffset);
    void SetTextureScaleOffset(TexturePropertyNames& names, float scaleX, float scaleY, float offsetX, float offsetY);
    void SetTextureFromRecord(TexturePropertyNames& names, const ShaderTextureRecord* record);
    void SetTextureWithSize(TexturePropertyNames& names, uint32_t textureID, int width, int height, float texelWidth,
                            float texelHeight);
    void SetTextureID(FastPropertyName name, uint32_t textureID, int32_t dimension, int32_t classInteger);
    void SetTextureEntry(FastPropertyName name, const ShaderTextureEntry& entry);
    void CopyTextureProperty(TexturePropertyNames& names, const ShaderPropertySheet& source);
    void ClearTextureReferences(uint32_t textureID);
    // A texture property as a shader default declares it: the derived vectors are created at once.
    int AddTextureFromDefault(TexturePropertyNames& names, int32_t declaredDimension, FastPropertyName defaultName);

    // By index, as a look-up found it; colour-flagged values come back in gamma space.
    float GetFloat(int index) const;
    Vector4f GetVector(int index) const;
    const Matrix4x4f& GetMatrix(int index) const;
    uint32_t GetBuffer(int index) const;
    // Index counted from the first vector; (1, 1, 0, 0) for a negative index.
    Vector4f GetTextureScaleOffset(int vectorIndex) const;
    const ShaderTextureEntry& GetTextureEntry(int byteOffset) const;
    ShaderTextureEntry& GetTextureEntryForUpdate(int byteOffset);

    void Clear(bool keepMemory);
    void ReserveProperties(size_t count);
    void ReserveValueBytes(size_t count);
    void CopyFrom(const ShaderPropertySheet& other);
    void ComputeHash();

    size_t GetFlattenedSize() const;
    void Flatten(void* destination) const;
    // A view of a flattened blob: never frees it, must not be written. False when the blob is too
    // short or its ranges do not add up.
    bool InitFromFlattened(const void* blob, size_t length);

    int GetKindStart(int kind) const { return m_KindStart[kind]; }
    int GetPropertyCount() const { return m_KindStart[5]; }
    FastPropertyName GetName(int index) const;
    uint32_t GetDescriptor(int index) const { return m_Descriptors[index]; }
    const void* GetValuePointer(int index) const { return m_ValueBuffer.data() + (m_Descriptors[index] & kOffsetMask); }
    const uint8_t* GetValueBytes() const { return m_ValueBuffer.data(); }
    size_t GetValueByteCount() const { return m_ValueBuffer.size(); }
    uint32_t GetHash() const { return m_Hash; }
    uint32_t GetLayoutHash() const { return m_LayoutHash; }
    bool GetFlag() const { return m_Flag; }
    void SetFlag(bool flag) { m_Flag = flag; }

    static int GetElementSize(ShaderSheetPropertyKind kind);

protected:
    ~ShaderPropertySheet() override {}

private:
    int AddProperty(FastPropertyName name, ShaderSheetPropertyKind kind, int count);
    int FindOrAddProperty(FastPropertyName name, ShaderSheetPropertyKind kind, int count, int flags, bool* found);
    float* ValueFloats(int index) { return reinterpret_cast<float*>(m_ValueBuffer.data() + (m_Descriptors[index] & kOffsetMask)); }
    int FindOrAddTexture(TexturePropertyNames& names);
    int AddTextureProperty(FastPropertyName name);
    int GetOrAddDerivedVector(FastPropertyName propertyName, FastPropertyName& derivedName, const char* suffix);
    int DerivedIndex(int textureOffset, int slot, TexturePropertyNames& names);
    void SetDerivedVector(int textureOffset, int slot, TexturePropertyNames& names, const Vector4f& value);
    void AssignTextureProperty(int textureOffset, uint32_t textureID, int32_t dimension, int32_t classInteger,
                               int32_t classFlag, FastPropertyName name);
    void SetTextureFromObject(TexturePropertyNames& names, const ShaderSheetTexture* texture, bool dataSized);
    void CopyVectorProperty(FastPropertyName name, const ShaderPropertySheet& source, int sourceVectorIndex);

protected:
    int32_t m_KindStart[6];
    dynamic_array<int32_t> m_Names;
    dynamic_array<uint32_t> m_Descriptors;
    dynamic_array<uint8_t, 4> m_ValueBuffer;
    uint32_t m_Hash;
    uint32_t m_LayoutHash;
    bool m_Flag;
};

// Copy-on-write: a new sheet when null, the same when unshared, else a private copy (one reference
// of the old one is given up).
ShaderPropertySheet* UnsharePropertySheet(ShaderPropertySheet*& sheet, MemLabelId label);
// Allocates under the label; release with Release().
ShaderPropertySheet* CreatePropertySheet(MemLabelId label);

// Colour conversions applied to colour-flagged values in linear colour space.
float ShaderGammaToLinear(float value);
float ShaderLinearToGamma(float value);
