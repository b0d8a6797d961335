#pragma once

// The material properties the UI shaders read their stencil state from, shared by the managed masks
// that set them and the built-in shader descriptions that name them.
constexpr const char kUIStencilRefProperty[] = "_Stencil";
constexpr const char kUIStencilOpProperty[] = "_StencilOp";
constexpr const char kUIStencilCompProperty[] = "_StencilComp";
constexpr const char kUIStencilReadMaskProperty[] = "_StencilReadMask";
constexpr const char kUIStencilWriteMaskProperty[] = "_StencilWriteMask";
constexpr const char kUIColorMaskProperty[] = "_ColorMask";
// Mask graphics drop their transparent pixels so that only the visible shape writes the stencil.
constexpr const char kUIAlphaClipProperty[] = "_UseUIAlphaClip";
constexpr const char kUIAlphaClipKeyword[] = "VURUZ_UI_ALPHACLIP";

// The stored names of the mask's settings.
constexpr const char kMaskShowGraphicField[] = "m_ShowMaskGraphic";
constexpr const char kMaskableField[] = "m_Maskable";
