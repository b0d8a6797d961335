#pragma once
#include "UI/Widgets/MaskableGraphic.h"

// VuruzEngine.UI.RawImage: one quad of any texture, over a chosen rectangle of its coordinates.
struct VuruzEngine_UI_RawImage
{
    VuruzEngine_UI_MaskableGraphic base;
    VuruzEngine_Texture* m_Texture;
    VuruzEngine_Rect m_UVRect;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_RawImage);

void RawImage_ctor(VuruzEngine_UI_RawImage* self);
// Its own texture, else its material's main texture, else the graphics' shared white texture.
VuruzEngine_Texture* RawImage_get_mainTexture(VuruzEngine_UI_RawImage* self);
VuruzEngine_Texture* RawImage_get_texture(VuruzEngine_UI_RawImage* self);
void RawImage_set_texture(VuruzEngine_UI_RawImage* self, VuruzEngine_Texture* value);
VuruzEngine_Rect RawImage_get_uvRect(VuruzEngine_UI_RawImage* self);
void RawImage_set_uvRect(VuruzEngine_UI_RawImage* self, VuruzEngine_Rect value);
// The texture's size over the rectangle, rounded, with the anchors collapsed onto the minimum.
void RawImage_SetNativeSize(VuruzEngine_UI_RawImage* self);
void RawImage_OnPopulateMesh(VuruzEngine_UI_RawImage* self, VuruzEngine_UI_VertexHelper* vh);
