/*
 * Stores shader properties in parallel arrays of names and descriptors, grouped by kind, with all
 * values packed into one byte buffer. Setters find or append a property, convert colours to linear
 * when that colour space is active, and write the bytes; getters reverse the conversion. A texture
 * property also owns up to three derived vectors (scale/offset, texel size, decode values), which
 * its entry refers to by position within the vector group. Hashes change only through ComputeHash,
 * Clear or copying from another sheet or blob, so ComputeHash has to run after the last edit and
 * before Flatten if the stored hashes are to match.
 */
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include <cmath>
#include <cstring>
#include <xxhash.h>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Image/TextureDecodeValues.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/ShaderSheetTexture.h"
#include "Runtime/Utilities/Format.h"

namespace
{
const uint32_t kShaderHashSeed = 0x8F37154Bu;
// Bytes per element, indexed by kind: float, vector, matrix, texture entry, buffer handle. All are
// multiples of four, so each value offset is too.
const int kElementSizes[kSheetKindCount] = {4, 16, 64, 36, 4};
// Indexed by the kDerived slots below; the order must match.
const char* const kDerivedSuffixes[3] = {"_ST", "_TexelSize", "_HDR"};
enum
{
    kDerivedScaleOffset = 0,
    kDerivedTexelSize = 1,
    kDerivedDecode = 2
};

bool IsLinear()
{
    return GetActiveColorSpace() == 1;
}

const char* DimensionName(int32_t dimension)
{
    static const char* const kNames[] = {"NONE", "any", "2D", "3D", "cubemap", "texarray", "cubearray"};
    return dimension >= 0 && dimension <= 6 ? kNames[dimension] : "Invalid";
}

// Maps a slot to the entry's cached vector index, where -1 means not created yet. The reference
// points into the entry passed in, so it dies with any growth of the value buffer.
int32_t& DerivedField(ShaderTextureEntry& entry, int slot)
{
    return slot == kDerivedScaleOffset ? entry.scaleOffsetIndex
                                       : slot == kDerivedTexelSize ? entry.texelSizeIndex : entry.decodeIndex;
}

FastPropertyName& DerivedName(TexturePropertyNames& names, int slot)
{
    return slot == kDerivedScaleOffset ? names.scaleOffsetName
                                       : slot == kDerivedTexelSize ? names.texelSizeName : names.decodeName;
}

// Decode values for usage mode 0 without linear decoding, used where no texture object supplies
// its own.
Vector4f GammaDecodeValues()
{
    return GetTextureDecodeValues(0, false);
}
} // namespace

// The sRGB curve up to 1 and a plain 2.2 power above it: 0.5 gives about 0.214, 2.0 about 4.59.
// Negative input takes the linear segment and stays negative.
float ShaderGammaToLinear(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    // Returns exactly 1 without relying on the rounding of pow.
    if (value == 1.0f)
        return 1.0f;
    return std::pow(value, 2.2f);
}

// Inverse of ShaderGammaToLinear for values from 0 up; the exponents are 1/2.4 and 1/2.2. Negative
// input becomes 0, so negative colours do not survive a round trip.
float ShaderLinearToGamma(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value < 1.0f)
        return 1.055f * std::pow(value, 0.41666669f) - 0.055f;
    if (value == 1.0f)
        return 1.0f;
    return std::pow(value, 0.45454547f);
}

ShaderPropertySheet::ShaderPropertySheet(MemLabelId label)
    : ThreadSharedObject(label), m_KindStart{0, 0, 0, 0, 0, 0}, m_Names(label), m_Descriptors(label),
      m_ValueBuffer(label), m_Hash(0), m_LayoutHash(0), m_Flag(true)
{
}

// Copies everything into arrays under the new label, hashes included, so the copy needs no rehash
// until it is edited.
ShaderPropertySheet::ShaderPropertySheet(MemLabelId label, const ShaderPropertySheet& other)
    : ThreadSharedObject(label), m_Names(other.m_Names, label), m_Descriptors(other.m_Descriptors, label),
      m_ValueBuffer(other.m_ValueBuffer, label), m_Hash(other.m_Hash), m_LayoutHash(other.m_LayoutHash),
      m_Flag(other.m_Flag)
{
    std::memcpy(m_KindStart, other.m_KindStart, sizeof(m_KindStart));
}

int ShaderPropertySheet::GetElementSize(ShaderSheetPropertyKind kind)
{
    return kElementSizes[kind];
}

FastPropertyName ShaderPropertySheet::GetName(int index) const
{
    FastPropertyName name;
    name.index = m_Names[index];
    return name;
}

// Kind k occupies the indices from m_KindStart[k] up to m_KindStart[k + 1], so the same name can
// exist once per kind without clashing. The scan returns the first match, which hides later
// duplicates made with kSheetSetAlwaysAdd.
int ShaderPropertySheet::FindPropertyIndex(FastPropertyName name, ShaderSheetPropertyKind kind) const
{
    for (int i = m_KindStart[kind]; i < m_KindStart[kind + 1]; ++i)
        if (m_Names[i] == name.index)
            return i;
    return -1;
}

// Returns the byte offset of the entry, not its property index. New values go to the end of the
// buffer, so offsets survive additions while property indices may shift.
int ShaderPropertySheet::FindTexture(FastPropertyName name) const
{
    const int index = FindPropertyIndex(name, kSheetTexture);
    return index < 0 ? -1 : static_cast<int>(m_Descriptors[index] & kOffsetMask);
}

// Covers all kinds, because m_KindStart[5] is the total property count.
bool ShaderPropertySheet::HasProperty(FastPropertyName name) const
{
    for (int i = 0; i < m_KindStart[5]; ++i)
        if (m_Names[i] == name.index)
            return true;
    return false;
}

// Inserts the property at the end of its kind's range but puts its value at the end of the buffer.
// Properties of later kinds move up by one index; no existing value changes offset. The new value
// bytes are uninitialized, so the caller must write them.
int ShaderPropertySheet::AddProperty(FastPropertyName name, ShaderSheetPropertyKind kind, int count)
{
    const int index = m_KindStart[kind + 1];
    const size_t offset = m_ValueBuffer.size();
    // With two floats and one vector the starts are {0,2,3,3,3,3}; adding a vector gives index 3
    // and starts {0,2,4,4,4,4}.
    for (int k = kind + 1; k <= 5; ++k)
        ++m_KindStart[k];
    m_Names.insert(m_Names.begin() + index, name.index);
    // The descriptor packs the byte offset in the low bits and the element count above it; the
    // colour and derived flags are added later by the setters.
    const uint32_t descriptor = static_cast<uint32_t>(offset) | (static_cast<uint32_t>(count) << kCountShift);
    m_Descriptors.insert(m_Descriptors.begin() + index, descriptor);
    m_ValueBuffer.resize_uninitialized(offset + static_cast<size_t>(count) * kElementSizes[kind]);
    return index;
}

// The count matters only for a new property; a found one keeps its old size. With
// kSheetSetAlwaysAdd the search is skipped, which saves the scan but can create a duplicate.
int ShaderPropertySheet::FindOrAddProperty(FastPropertyName name, ShaderSheetPropertyKind kind, int count, int flags,
                                           bool* found)
{
    if ((flags & kSheetSetAlwaysAdd) == 0)
    {
        const int index = FindPropertyIndex(name, kind);
        if (index >= 0)
        {
            if (found != nullptr)
                *found = true;
            return index;
        }
    }
    if (found != nullptr)
        *found = false;
    return AddProperty(name, kind, count);
}

void ShaderPropertySheet::SetFloat(FastPropertyName name, int flags, float value)
{
    const int index = FindOrAddProperty(name, kSheetFloat, 1, flags, nullptr);
    // The colour flag is sticky: once set, later calls without kSheetSetColor convert as well, and
    // GetFloat knows to convert back.
    if ((flags & kSheetSetColor) != 0)
        m_Descriptors[index] |= kColorFlag;
    if ((m_Descriptors[index] & kColorFlag) != 0 && IsLinear())
        value = ShaderGammaToLinear(value);
    ValueFloats(index)[0] = value;
}

// The fourth component is alpha and is stored without conversion; colour handling otherwise
// follows SetFloat.
void ShaderPropertySheet::SetVector(FastPropertyName name, const Vector4f& value, int flags)
{
    const int index = FindOrAddProperty(name, kSheetVector, 1, flags, nullptr);
    if ((flags & kSheetSetColor) != 0)
        m_Descriptors[index] |= kColorFlag;
    Vector4f stored = value;
    if ((m_Descriptors[index] & kColorFlag) != 0 && IsLinear())
        stored = Vector4f(ShaderGammaToLinear(value.x), ShaderGammaToLinear(value.y), ShaderGammaToLinear(value.z),
                          value.w);
    std::memcpy(ValueFloats(index), &stored, sizeof(stored));
}

// Changes one component and keeps the other three. The default fills the vector only when this
// call creates it, because the new bytes are uninitialized. A component outside 0 to 3 writes
// nothing beyond that default.
void ShaderPropertySheet::SetVectorComponent(FastPropertyName name, int component, const Vector4f& defaultValue,
                                             int flags, float value)
{
    bool found = false;
    const int index = FindOrAddProperty(name, kSheetVector, 1, flags, &found);
    if ((flags & kSheetSetColor) != 0)
        m_Descriptors[index] |= kColorFlag;
    const bool convert = (m_Descriptors[index] & kColorFlag) != 0 && IsLinear();
    float* floats = ValueFloats(index);
    if (!found)
    {
        const float defaults[4] = {defaultValue.x, defaultValue.y, defaultValue.z, defaultValue.w};
        for (int i = 0; i < 4; ++i)
            floats[i] = convert && i != 3 ? ShaderGammaToLinear(defaults[i]) : defaults[i];
    }
    if (component >= 0 && component < 4)
        floats[component] = convert && component != 3 ? ShaderGammaToLinear(value) : value;
}

// Copies the 64 bytes as they are; colour flags have no effect on matrices.
void ShaderPropertySheet::SetMatrix(FastPropertyName name, const Matrix4x4f& value, int flags)
{
    const int index = FindOrAddProperty(name, kSheetMatrix, 1, flags, nullptr);
    std::memcpy(ValueFloats(index), value.GetPtr(), 64);
}

void ShaderPropertySheet::SetBuffer(FastPropertyName name, uint32_t handle, int flags)
{
    const int index = FindOrAddProperty(name, kSheetBuffer, 1, flags, nullptr);
    std::memcpy(ValueFloats(index), &handle, sizeof(handle));
}

// Writes raw elements with no colour conversion and returns the property index, or -1 for a count
// of zero or less. The first call fixes the array's size: after an array of 4, setting 10 warns
// and writes 4, while setting 2 replaces the first two and leaves the rest.
int ShaderPropertySheet::SetArrayProperty(FastPropertyName name, ShaderSheetPropertyKind kind, const void* source,
                                          int count)
{
    if (count <= 0)
        return -1;
    if (count > static_cast<int>(kMaxArraySize))
    {
        WarningString(FormatString("Property (%s) exceeds maximum allowed array size (%d). Cap to (%d).",
                                   name.GetName(), count, static_cast<int>(kMaxArraySize))
                          .c_str());
        count = kMaxArraySize;
    }
    const int index = FindOrAddProperty(name, kind, count, 0, nullptr);
    // For a property just added this equals count, so the cap affects only arrays that existed
    // before.
    const int existing = static_cast<int>((m_Descriptors[index] >> kCountShift) & kCountMask);
    if (existing < count)
    {
        WarningString(FormatString("Property (%s) exceeds previous array size (%d vs %d). Cap to previous size.",
                                   name.GetName(), count, existing)
                          .c_str());
        count = existing;
    }
    const size_t bytes = static_cast<size_t>(count) * kElementSizes[kind];
    // A null source zeroes the elements, which also serves to reserve an array before its data is
    // known.
    if (source != nullptr)
        std::memcpy(ValueFloats(index), source, bytes);
    else
        std::memset(ValueFloats(index), 0, bytes);
    return index;
}

// Starts with no texture and all three derived indices at -1, so the vectors are created when
// first needed. Does not search for the name; FindOrAddTexture does that.
int ShaderPropertySheet::AddTextureProperty(FastPropertyName name)
{
    const int index = AddProperty(name, kSheetTexture, 1);
    const ShaderTextureEntry entry = {0, 0, 1, 0, 0, -1, -1, -1, -1};
    std::memcpy(ValueFloats(index), &entry, sizeof(entry));
    return static_cast<int>(m_Descriptors[index] & kOffsetMask);
}

int ShaderPropertySheet::FindOrAddTexture(TexturePropertyNames& names)
{
    const int offset = FindTexture(names.name);
    return offset >= 0 ? offset : AddTextureProperty(names.name);
}

const ShaderTextureEntry& ShaderPropertySheet::GetTextureEntry(int byteOffset) const
{
    // The reference points into the value buffer and may dangle after any property is added. Keep
    // the byte offset and fetch the entry again.
    return *reinterpret_cast<const ShaderTextureEntry*>(m_ValueBuffer.data() + byteOffset);
}

ShaderTextureEntry& ShaderPropertySheet::GetTextureEntryForUpdate(int byteOffset)
{
    return *reinterpret_cast<ShaderTextureEntry*>(m_ValueBuffer.data() + byteOffset);
}

// Finds or creates the companion vector, for example "_MainTex" with "_ST" gives "_MainTex_ST".
// Returns its position relative to the first vector, not its property index.
int ShaderPropertySheet::GetOrAddDerivedVector(FastPropertyName propertyName, FastPropertyName& derivedName,
                                               const char* suffix)
{
    // The resolved name is written back into the caller's TexturePropertyNames, so reusing that
    // object skips the string building.
    if (derivedName.index == -1)
    {
        core::string text(propertyName.GetName());
        text.append(suffix);
        derivedName.Init(text.c_str());
    }
    bool found = false;
    const int index = FindOrAddProperty(derivedName, kSheetVector, 1, 0, &found);
    // A vector that already existed keeps its value, so one set by name beforehand is adopted
    // rather than reset.
    if (!found)
        std::memset(ValueFloats(index), 0, 16);
    m_Descriptors[index] |= kDerivedFlag;
    // A relative index stays valid when floats are added: vector 2 is property 5 while vectors
    // start at 3, and property 6 once another float moves the start to 4. New vectors are appended
    // after existing ones, so they do not disturb it either.
    return index - m_KindStart[1];
}

// Uses the index cached in the texture entry and searches by name only on the first use of a slot.
int ShaderPropertySheet::DerivedIndex(int textureOffset, int slot, TexturePropertyNames& names)
{
    const int cached = DerivedField(GetTextureEntryForUpdate(textureOffset), slot);
    if (cached != -1)
        return cached;
    const int index = GetOrAddDerivedVector(names.name, DerivedName(names, slot), kDerivedSuffixes[slot]);
    // Adding the vector may have moved the value buffer; fetch the entry again.
    DerivedField(GetTextureEntryForUpdate(textureOffset), slot) = index;
    return index;
}

void ShaderPropertySheet::SetDerivedVector(int textureOffset, int slot, TexturePropertyNames& names,
                                           const Vector4f& value)
{
    const int index = DerivedIndex(textureOffset, slot, names);
    // The group start is read after DerivedIndex has done any adding. The value is written raw,
    // even if the vector carries the colour flag.
    std::memcpy(ValueFloats(m_KindStart[1] + index), &value, sizeof(value));
}

// Writes the texture fields and leaves the derived vectors to the caller. A declared dimension of
// 1 accepts anything, and clearing with ID 0 and dimension 0 is not reported. A mismatch only
// logs; the new texture remains assigned.
void ShaderPropertySheet::AssignTextureProperty(int textureOffset, uint32_t textureID, int32_t dimension,
                                                int32_t classInteger, int32_t classFlag, FastPropertyName name)
{
    ShaderTextureEntry& entry = GetTextureEntryForUpdate(textureOffset);
    entry.textureID = textureID;
    entry.dimension = dimension;
    if ((textureID != 0 || dimension != 0) && entry.declaredDimension != 1 && entry.declaredDimension != dimension)
        ErrorString(FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                                 DimensionName(dimension), DimensionName(entry.declaredDimension), name.GetName())
                        .c_str());
    entry.classInteger = classInteger;
    entry.classFlag = classFlag == 1 ? 1 : 0;
}

// Common path for the texture object setters. With dataSized the binding ID and the data size are
// used instead of the texture ID and the GPU size; the texel size comes from the texture either
// way. The scale/offset vector is not touched.
void ShaderPropertySheet::SetTextureFromObject(TexturePropertyNames& names, const ShaderSheetTexture* texture,
                                               bool dataSized)
{
    const int offset = FindOrAddTexture(names);
    // A texture that cannot be bound is treated like null: ID 0, a texel size of all ones and the
    // default decode values, so no numbers of the previous texture linger.
    if (texture == nullptr || !texture->IsBindable())
    {
        AssignTextureProperty(offset, 0, 0, 0, 0, names.name);
        SetDerivedVector(offset, kDerivedTexelSize, names, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
        SetDerivedVector(offset, kDerivedDecode, names, GammaDecodeValues());
        return;
    }
    const uint32_t id = dataSized ? texture->GetBindingTextureID() : texture->GetTextureID();
    AssignTextureProperty(offset, id, texture->GetDimension(), texture->GetEntryInteger(),
                          texture->GetEntryFlag() ? 1 : 0, names.name);
    const int width = dataSized ? texture->GetDataWidth() : texture->GetGPUWidth();
    const int height = dataSized ? texture->GetDataHeight() : texture->GetGPUHeight();
    SetDerivedVector(offset, kDerivedTexelSize, names,
                     Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(), static_cast<float>(width),
                              static_cast<float>(height)));
    // Linear decoding needs both the linear colour space and a texture whose own colour space is
    // not 0.
    const bool linearDecode = IsLinear() && texture->GetColorSpace() != 0;
    SetDerivedVector(offset, kDerivedDecode, names, GetTextureDecodeValues(texture->GetUsageMode(), linearDecode));
}

void ShaderPropertySheet::SetTexture(TexturePropertyNames& names, const ShaderSheetTexture* texture)
{
    SetTextureFromObject(names, texture, false);
}

void ShaderPropertySheet::SetTextureAndScaleOffset(TexturePropertyNames& names, const ShaderSheetTexture* texture,
                                                   const Vector4f& scaleOffset)
{
    SetTextureFromObject(names, texture, false);
    SetTextureScaleOffset(names, scaleOffset.x, scaleOffset.y, scaleOffset.z, scaleOffset.w);
}

void ShaderPropertySheet::SetTextureDataSized(TexturePropertyNames& names, const ShaderSheetTexture* texture)
{
    SetTextureFromObject(names, texture, true);
}

void ShaderPropertySheet::SetTextureDataSizedAndScaleOffset(TexturePropertyNames& names,
                                                            const ShaderSheetTexture* texture,
                                                            const Vector4f& scaleOffset)
{
    SetTextureFromObject(names, texture, true);
    SetTextureScaleOffset(names, scaleOffset.x, scaleOffset.y, scaleOffset.z, scaleOffset.w);
}

// Creates the texture property if needed, so scale and offset may be set before any texture is
// assigned.
void ShaderPropertySheet::SetTextureScaleOffset(TexturePropertyNames& names, float scaleX, float scaleY, float offsetX,
                                                float offsetY)
{
    // Snaps values within 1e-6 of the identity so that rounding noise does not change the stored
    // bytes. Both components must be close: (1.0000005, 1) becomes (1, 1), but (1.0000005, 2) is
    // kept as given.
    if (std::fabs(scaleX - 1.0f) <= 1e-6f && std::fabs(scaleY - 1.0f) <= 1e-6f)
        scaleX = scaleY = 1.0f;
    if (std::fabs(offsetX) <= 1e-6f && std::fabs(offsetY) <= 1e-6f)
        offsetX = offsetY = 0.0f;
    const int offset = FindOrAddTexture(names);
    SetDerivedVector(offset, kDerivedScaleOffset, names, Vector4f(scaleX, scaleY, offsetX, offsetY));
}

// Takes texel size and decode values ready-made from the record, so no texture object is needed. A
// null record or one with ID 0 clears the property as a null texture would.
void ShaderPropertySheet::SetTextureFromRecord(TexturePropertyNames& names, const ShaderTextureRecord* record)
{
    if (record == nullptr || record->textureID == 0)
    {
        SetTextureFromObject(names, nullptr, false);
        return;
    }
    const int offset = FindOrAddTexture(names);
    AssignTextureProperty(offset, record->textureID, record->dimension, record->classInteger, record->classFlag ? 1 : 0,
                          names.name);
    SetDerivedVector(offset, kDerivedTexelSize, names, record->texelSize);
    SetDerivedVector(offset, kDerivedDecode, names, record->decodeValues);
}

// For a bare 2D texture ID with explicit sizes; ID 0 ignores the sizes and stores all ones.
void ShaderPropertySheet::SetTextureWithSize(TexturePropertyNames& names, uint32_t textureID, int width, int height,
                                             float texelWidth, float texelHeight)
{
    const int offset = FindOrAddTexture(names);
    AssignTextureProperty(offset, textureID, textureID != 0 ? 2 : 0, 0, 0, names.name);
    const Vector4f texelSize = textureID != 0 ? Vector4f(texelWidth, texelHeight, static_cast<float>(width),
                                                         static_cast<float>(height))
                                              : Vector4f(1.0f, 1.0f, 1.0f, 1.0f);
    SetDerivedVector(offset, kDerivedTexelSize, names, texelSize);
    SetDerivedVector(offset, kDerivedDecode, names, GammaDecodeValues());
}

// Updates only the texture entry; existing texel size and decode vectors keep the values of the
// texture before it.
void ShaderPropertySheet::SetTextureID(FastPropertyName name, uint32_t textureID, int32_t dimension,
                                       int32_t classInteger)
{
    TexturePropertyNames names(name);
    const int offset = FindOrAddTexture(names);
    AssignTextureProperty(offset, textureID, dimension, classInteger, 0, name);
}

// Replaces the whole entry, including its derived indices. Those count from this sheet's first
// vector, so an entry taken from another sheet needs indices that fit here, or -1.
void ShaderPropertySheet::SetTextureEntry(FastPropertyName name, const ShaderTextureEntry& entry)
{
    TexturePropertyNames names(name);
    const int offset = FindOrAddTexture(names);
    GetTextureEntryForUpdate(offset) = entry;
}

// Records what the shader declares for the property and gives all three derived vectors neutral
// values. Returns the entry's byte offset.
int ShaderPropertySheet::AddTextureFromDefault(TexturePropertyNames& names, int32_t declaredDimension,
                                               FastPropertyName defaultName)
{
    const int offset = FindOrAddTexture(names);
    ShaderTextureEntry& entry = GetTextureEntryForUpdate(offset);
    // Both fields are written before any derived vector is added, because adding one can move the
    // buffer under this reference.
    entry.declaredDimension = declaredDimension;
    entry.defaultName = defaultName.index;
    SetDerivedVector(offset, kDerivedScaleOffset, names, Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    SetDerivedVector(offset, kDerivedTexelSize, names, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    SetDerivedVector(offset, kDerivedDecode, names, GammaDecodeValues());
    return offset;
}

// Copies the stored bytes together with the colour and derived flags. A linear colour thus stays
// linear and is not converted a second time. Copies a single element, even from a vector array.
void ShaderPropertySheet::CopyVectorProperty(FastPropertyName name, const ShaderPropertySheet& source,
                                             int sourceVectorIndex)
{
    const int sourceIndex = source.m_KindStart[1] + sourceVectorIndex;
    Vector4f value;
    // Read out before the add, since growing the buffer would invalidate the source pointer if
    // both sheets were the same.
    std::memcpy(&value, source.GetValuePointer(sourceIndex), sizeof(value));
    const int index = FindOrAddProperty(name, kSheetVector, 1, 0, nullptr);
    std::memcpy(ValueFloats(index), &value, sizeof(value));
    m_Descriptors[index] |= source.m_Descriptors[sourceIndex] & (kColorFlag | kDerivedFlag);
}

// Copies a texture and whichever derived vectors the source has; does nothing when the source
// lacks the texture.
void ShaderPropertySheet::CopyTextureProperty(TexturePropertyNames& names, const ShaderPropertySheet& source)
{
    const int sourceOffset = source.FindTexture(names.name);
    if (sourceOffset < 0)
        return;
    const ShaderTextureEntry sourceEntry = source.GetTextureEntry(sourceOffset);
    const int offset = FindOrAddTexture(names);
    ShaderTextureEntry& entry = GetTextureEntryForUpdate(offset);
    std::memcpy(&entry, &sourceEntry, 6 * sizeof(int32_t));
    // The source's indices count within its own vector group and mean nothing here, so they are
    // cleared and rebuilt slot by slot. A slot the source lacks stays at -1 and is resolved by
    // name on first use.
    entry.scaleOffsetIndex = entry.texelSizeIndex = entry.decodeIndex = -1;
    ShaderTextureEntry copy = sourceEntry;
    for (int slot = 0; slot < 3; ++slot)
    {
        const int sourceIndex = DerivedField(copy, slot);
        if (sourceIndex == -1)
            continue;
        const FastPropertyName vectorName = source.GetName(source.m_KindStart[1] + sourceIndex);
        CopyVectorProperty(vectorName, source, sourceIndex);
        // The entry is fetched anew because copying the vector may have grown the buffer.
        DerivedField(GetTextureEntryForUpdate(offset), slot) = FindPropertyIndex(vectorName, kSheetVector) - m_KindStart[1];
    }
}

// Zeroes the ID in each texture entry that holds it and leaves dimension, declared dimension and
// derived vectors as they were.
void ShaderPropertySheet::ClearTextureReferences(uint32_t textureID)
{
    for (int i = m_KindStart[3]; i < m_KindStart[4]; ++i)
    {
        ShaderTextureEntry& entry = GetTextureEntryForUpdate(static_cast<int>(m_Descriptors[i] & kOffsetMask));
        if (entry.textureID == textureID)
            entry.textureID = 0;
    }
}

// Returns the value as it was set: a colour stored as linear is converted back to gamma.
float ShaderPropertySheet::GetFloat(int index) const
{
    float value;
    std::memcpy(&value, GetValuePointer(index), sizeof(value));
    if ((m_Descriptors[index] & kColorFlag) != 0 && IsLinear())
        value = ShaderLinearToGamma(value);
    return value;
}

Vector4f ShaderPropertySheet::GetVector(int index) const
{
    Vector4f value;
    std::memcpy(&value, GetValuePointer(index), sizeof(value));
    if ((m_Descriptors[index] & kColorFlag) != 0 && IsLinear())
        value = Vector4f(ShaderLinearToGamma(value.x), ShaderLinearToGamma(value.y), ShaderLinearToGamma(value.z),
                         value.w);
    return value;
}

// Points into the value buffer, so the reference is good only until the sheet is next grown,
// cleared or overwritten.
const Matrix4x4f& ShaderPropertySheet::GetMatrix(int index) const
{
    return *static_cast<const Matrix4x4f*>(GetValuePointer(index));
}

uint32_t ShaderPropertySheet::GetBuffer(int index) const
{
    uint32_t handle;
    std::memcpy(&handle, GetValuePointer(index), sizeof(handle));
    return handle;
}

// Takes an index relative to the first vector, as kept in a texture entry. A negative index means
// no such vector exists and gives scale 1, offset 0.
Vector4f ShaderPropertySheet::GetTextureScaleOffset(int vectorIndex) const
{
    if (vectorIndex < 0)
        return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    Vector4f value;
    std::memcpy(&value, GetValuePointer(m_KindStart[1] + vectorIndex), sizeof(value));
    return value;
}

// Keeping the memory suits a sheet that is refilled at once. Both ways reset the range starts,
// since stale ones would index into empty arrays, and leave m_Flag alone.
void ShaderPropertySheet::Clear(bool keepMemory)
{
    if (keepMemory)
    {
        m_Names.clear();
        m_Descriptors.clear();
        m_ValueBuffer.clear();
    }
    else
    {
        m_Names.clear_dealloc();
        m_Descriptors.clear_dealloc();
        m_ValueBuffer.clear_dealloc();
    }
    std::memset(m_KindStart, 0, sizeof(m_KindStart));
    m_Hash = m_LayoutHash = 0;
}

// Counts properties, while ReserveValueBytes counts bytes; reserving both beforehand avoids
// repeated growth during a series of adds.
void ShaderPropertySheet::ReserveProperties(size_t count)
{
    m_Names.reserve(count);
    m_Descriptors.reserve(count);
}

void ShaderPropertySheet::ReserveValueBytes(size_t count)
{
    m_ValueBuffer.reserve(count);
}

void ShaderPropertySheet::CopyFrom(const ShaderPropertySheet& other)
{
    // Assigning the arrays from their own ranges must be avoided.
    if (&other == this)
        return;
    std::memcpy(m_KindStart, other.m_KindStart, sizeof(m_KindStart));
    m_Names.assign(other.m_Names.begin(), other.m_Names.end());
    m_Descriptors.assign(other.m_Descriptors.begin(), other.m_Descriptors.end());
    m_ValueBuffer.assign(other.m_ValueBuffer.begin(), other.m_ValueBuffer.end());
    m_Hash = other.m_Hash;
    m_LayoutHash = other.m_LayoutHash;
    m_Flag = other.m_Flag;
}

// The layout hash covers names and descriptors only, so sheets differing just in values share it.
// It then seeds the hash over the value bytes, making m_Hash depend on both. Properties added in
// another order give different hashes even with equal contents.
void ShaderPropertySheet::ComputeHash()
{
    const size_t count = static_cast<size_t>(m_KindStart[5]);
    if (count == 0)
    {
        m_Hash = m_LayoutHash = 0;
        return;
    }
    uint32_t hash = XXH32(m_Names.data(), count * 4, kShaderHashSeed);
    hash = XXH32(m_Descriptors.data(), count * 4, hash);
    m_LayoutHash = hash;
    m_Hash = XXH32(m_ValueBuffer.data(), m_ValueBuffer.size(), hash);
}

// 24 bytes of range starts, 8 per property for name and descriptor, the values, then 8 for the two
// hashes. One float and one vector take 20 + 16 + 32 = 68 bytes.
size_t ShaderPropertySheet::GetFlattenedSize() const
{
    return m_ValueBuffer.size() + 8 * static_cast<size_t>(m_KindStart[5]) + 32;
}

// The destination must have GetFlattenedSize() bytes. Hashes are written as last computed, and
// m_Flag is not stored.
void ShaderPropertySheet::Flatten(void* destination) const
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t count = static_cast<size_t>(m_KindStart[5]);
    std::memcpy(out, m_KindStart, 24);
    out += 24;
    if (count != 0)
    {
        std::memcpy(out, m_Names.data(), 4 * count);
        std::memcpy(out + 4 * count, m_Descriptors.data(), 4 * count);
    }
    out += 8 * count;
    if (!m_ValueBuffer.empty())
        std::memcpy(out, m_ValueBuffer.data(), m_ValueBuffer.size());
    out += m_ValueBuffer.size();
    std::memcpy(out, &m_Hash, 4);
    std::memcpy(out + 4, &m_LayoutHash, 4);
}

// Reads the layout written by Flatten without copying it, so the blob must outlive the sheet's use
// of it. All checks come before the first member is written, so a false return leaves the sheet as
// it was.
bool ShaderPropertySheet::InitFromFlattened(const void* blob, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(blob);
    if (length < 32)
        return false;
    int32_t starts[6];
    std::memcpy(starts, bytes, sizeof(starts));
    if (starts[0] != 0)
        return false;
    for (int k = 1; k < 6; ++k)
        if (starts[k] < starts[k - 1])
            return false;
    // Cannot be negative: the starts begin at 0 and never decrease.
    const size_t count = static_cast<size_t>(starts[5]);
    // Dividing instead of multiplying keeps a huge count from overflowing the size check.
    if (count > (length - 32) / 8)
        return false;
    // The blob has no field for the value size; it is whatever remains. A length of 56 with one
    // property leaves 16 bytes, room for one vector.
    const size_t valueBytes = length - 32 - 8 * count;
    const uint8_t* names = bytes + 24;
    const uint8_t* descriptors = names + 4 * count;
    const uint8_t* values = descriptors + 4 * count;
    // A descriptor that points outside the values would let a later read run past the blob.
    for (int kind = 0; kind < kSheetKindCount; ++kind)
    {
        for (int i = starts[kind]; i < starts[kind + 1]; ++i)
        {
            uint32_t descriptor;
            std::memcpy(&descriptor, descriptors + 4 * static_cast<size_t>(i), 4);
            // A vector at offset 16 with count 1 ends at 32, so it needs at least 32 value bytes.
            const size_t end = static_cast<size_t>(descriptor & kOffsetMask) +
                               static_cast<size_t>((descriptor >> kCountShift) & kCountMask) * kElementSizes[kind];
            if (end > valueBytes)
                return false;
        }
    }
    std::memcpy(m_KindStart, starts, sizeof(starts));
    // The arrays view the blob; it stays the caller's.
    m_Names.assign_external(reinterpret_cast<int32_t*>(const_cast<uint8_t*>(names)),
                            reinterpret_cast<int32_t*>(const_cast<uint8_t*>(names)) + count);
    m_Descriptors.assign_external(reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(descriptors)),
                                  reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(descriptors)) + count);
    m_ValueBuffer.assign_external(const_cast<uint8_t*>(values), const_cast<uint8_t*>(values) + valueBytes);
    std::memcpy(&m_Hash, values + valueBytes, 4);
    std::memcpy(&m_LayoutHash, values + valueBytes + 4, 4);
    return true;
}

ShaderPropertySheet* CreatePropertySheet(MemLabelId label)
{
    return VZ_NEW(ShaderPropertySheet, label)(label);
}

// Makes the sheet writable by its holder: null gets a new sheet, a sole reference is returned as
// it is, and a shared sheet is replaced by a private copy. The caller's pointer is updated, so
// older copies of that pointer must not be used for writing.
ShaderPropertySheet* UnsharePropertySheet(ShaderPropertySheet*& sheet, MemLabelId label)
{
    if (sheet == nullptr)
    {
        sheet = CreatePropertySheet(label);
        return sheet;
    }
    if (sheet->GetRefCount() == 1)
        return sheet;
    // Copied before the release, since dropping this reference could free the original if the
    // other holders let go meanwhile.
    ShaderPropertySheet* copy = VZ_NEW(ShaderPropertySheet, label)(label, *sheet);
    sheet->Release();
    sheet = copy;
    return copy;
}
