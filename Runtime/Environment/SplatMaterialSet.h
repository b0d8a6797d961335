#pragma once
#include <cstdint>
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/DynamicArray.h"

// What terrain splat materials are built from: the control texture and blend names, the keywords of
// the optional maps and the tags a splat shader declares. The arrays stay empty without a terrain
// renderer.
class SplatMaterialSet
{
public:
    enum { kArrayCount = 13 };

    SplatMaterialSet();

    FastPropertyName GetControlName() const { return m_Control; }
    FastPropertyName GetDstBlendName() const { return m_DstBlend; }
    int GetNormalMapKeyword() const { return m_NormalMapKeyword; }
    int GetMaskMapKeyword() const { return m_MaskMapKeyword; }
    ShaderTagID GetSplatCountTag() const { return m_SplatCountTag; }
    ShaderTagID GetNameTag() const { return m_NameTag; }
    ShaderTagID GetFormatTag() const { return m_FormatTag; }
    ShaderTagID GetSizeTag() const { return m_SizeTag; }
    const dynamic_array<void*>& GetArray(int index) const { return m_Arrays[index]; }

private:
    FastPropertyName m_Control;
    dynamic_array<void*> m_Arrays[kArrayCount];
    FastPropertyName m_DstBlend;
    int m_NormalMapKeyword;
    int m_MaskMapKeyword;
    ShaderTagID m_SplatCountTag, m_NameTag, m_FormatTag, m_SizeTag;
};
