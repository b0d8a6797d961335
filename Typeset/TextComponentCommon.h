#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/TextInfo.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// The field work the world and the canvas text components do alike, over their fields of the same
// names; what differs (renderers, sub-mesh kinds) stays with each component.
template <class Component>
struct TYP_TextComponentCommon
{
    // The fields a new component starts with besides its text and sub-mesh slots.
    static void InitFields(Component* self)
    {
        self->m_RectTransformCorners = vo2rod_collections::NewArray<VuruzEngine_Vector3>(4);
        self->m_previousLossyScaleY = -1.0f;
        self->m_initialCharacterCapacity = 8;
    }

    // The rect's local corners into the cached array, made on first use.
    static ScriptingArray* LocalCorners(Component* self, VuruzEngine_RectTransform* rect)
    {
        if (self->m_RectTransformCorners == nullptr)
            self->m_RectTransformCorners = vo2rod_collections::NewArray<VuruzEngine_Vector3>(4);
        RectTransform_GetLocalCorners(rect, self->m_RectTransformCorners);
        return self->m_RectTransformCorners;
    }

    // The padding of material; it also notes whether the font's material masks and whether
    // material is a distance-field one.
    static float PaddingFor(Component* self, VuruzEngine_Material* material)
    {
        const float padding =
            TYP_ShaderUtilities_GetPadding(material, self->base.m_extraPadding, self->base.m_isUsingBold);
        self->m_isMaskingEnabled = TYP_ShaderUtilities_IsMaskingEnabled(self->base.m_fontSharedMaterial);
        self->base.m_isSDFShader = Material_HasProperty(material, TYP_ShaderUtilities_ID(kTYPShaderID_WeightNormal));
        return padding;
    }

    // The padding of the font's material; 0 without one.
    static float SharedPadding(Component* self)
    {
        TYP_ShaderUtilities_InitPropertyIDs();
        if (self->base.m_fontSharedMaterial == nullptr)
            return 0.0f;
        return PaddingFor(self, self->base.m_fontSharedMaterial);
    }

    // The text's own padding and masking again, marking the text changed.
    static void RefreshOwnPadding(Component* self)
    {
        Typeset_TYP_Text* text = &self->base;
        text->m_padding =
            TYP_ShaderUtilities_GetPadding(text->m_fontSharedMaterial, text->m_extraPadding, text->m_isUsingBold);
        self->m_isMaskingEnabled = TYP_ShaderUtilities_IsMaskingEnabled(text->m_fontSharedMaterial);
        text->m_havePropertiesChanged = true;
    }

    // Each sub-mesh of the last layout takes the text's padding options.
    template <class SubMesh, SubMesh* (&SubMeshAt)(Component*, int32_t),
              void (&UpdateMeshPadding)(SubMesh*, bool, bool)>
    static void RefreshSubMeshPadding(Component* self)
    {
        Typeset_TYP_Text* text = &self->base;
        if (text->m_textInfo == nullptr)
            return;
        for (int32_t i = 1; i < text->m_textInfo->materialCount; ++i)
            if (SubMesh* child = SubMeshAt(self, i))
                UpdateMeshPadding(child, text->m_extraPadding, text->m_isUsingBold);
    }

    // Enables or disables the sub-meshes in the slots after the first, up to the first empty one.
    template <class SubMesh>
    static void EnableSubMeshes(SubMesh** slots, int32_t count, bool state)
    {
        for (int32_t i = 1; i < count && slots[i] != nullptr; ++i)
        {
            auto* behaviour = reinterpret_cast<VuruzEngine_Behaviour*>(slots[i]);
            if (Behaviour_get_enabled(behaviour) != state)
                Behaviour_set_enabled(behaviour, state);
        }
    }
};
