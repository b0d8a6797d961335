#pragma once
#include "Typeset/MaterialReference.h"
#include "Typeset/ObjectChecks.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/SubMeshMaterials.h"
#include "Typeset/TypesetText.h"
#include "VuruzEngine/CoreModule/Object.h"

// The bookkeeping the world and the canvas sub-mesh children do alike, over their fields of the
// same names; each child then pushes the material and marks its parent the way its kind needs.
template <class SubMesh>
struct TYP_SubMeshCommon
{
    // The padding of material for the parent text's extra padding and bold, none without a parent.
    static float PaddingFor(SubMesh* self, VuruzEngine_Material* material)
    {
        Typeset_TYP_Text* text = self->m_TextComponent != nullptr ? &self->m_TextComponent->base : nullptr;
        return TYP_ShaderUtilities_GetPadding(material, text != nullptr && text->m_extraPadding,
                                              text != nullptr && text->m_isUsingBold);
    }

    static void UpdateMeshPadding(SubMesh* self, bool isExtraPadding, bool isUsingBold)
    {
        self->m_padding = TYP_ShaderUtilities_GetPadding(self->m_sharedMaterial, isExtraPadding, isUsingBold);
    }

    // The parent and what the reference says of the assets; the material is set after.
    static void Adopt(SubMesh* self, decltype(SubMesh::m_TextComponent) textComponent,
                      const Typeset_MaterialReference& materialReference)
    {
        self->m_TextComponent = textComponent;
        self->m_fontAsset = materialReference.fontAsset;
        self->m_spriteAsset = materialReference.spriteAsset;
        self->m_isDefaultMaterial = materialReference.isDefaultMaterial;
    }

    static void Share(SubMesh* self, VuruzEngine_Material* material)
    {
        self->m_sharedMaterial = material;
        self->m_padding = PaddingFor(self, material);
    }

    // False (nothing changes) when value is already the held fallback.
    static bool ShareFallback(SubMesh* self, VuruzEngine_Material* value)
    {
        if (!TYP_SubMeshMaterials_HoldFallback(&self->m_fallbackMaterial, value))
            return false;
        Share(self, value);
        return true;
    }

    // Shares the child's own instance of material, made anew unless it already is one of it.
    static void ShareInstanceOf(SubMesh* self, VuruzEngine_Material* material)
    {
        if (self->m_material == nullptr || typeset_objects::IdOf(self->m_material) != typeset_objects::IdOf(material))
            self->m_material = TYP_SubMeshMaterials_NewInstance(material);
        Share(self, self->m_material);
    }

    static void DestroyMesh(SubMesh* self)
    {
        if (!typeset_objects::IsNull(self->m_mesh))
            EngineObject_DestroyImmediate(typeset_objects::AsObject(self->m_mesh));
    }

    // The held fallback goes back and the child stops listening.
    static void Release(SubMesh* self)
    {
        TYP_SubMeshMaterials_ReleaseFallback(&self->m_fallbackMaterial);
        self->m_isRegisteredForEvents = false;
    }
};
