#pragma once
#include <map>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/FastPropertyName.h"

class Texture;
class ShaderPropertySheet;

// A saved texture property: the texture with its tiling.
struct VuruzTexEnv
{
    PPtr<Texture> m_Texture;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};

    static const char* GetTypeString() { return "VuruzTexEnv"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The property values a material asset stores, keyed by property name. In memory the maps are ordered
// by name index; the stored form orders them by name text, so files do not depend on the order in
// which a process happened to register names.
class VuruzPropertySheet
{
public:
    typedef std::map<FastPropertyName, VuruzTexEnv> TexEnvMap;
    typedef std::map<FastPropertyName, float> FloatMap;
    typedef std::map<FastPropertyName, ColorRGBAf> ColorMap;

    static const char* GetTypeString() { return "VuruzPropertySheet"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Adds, with the shader's default value, every float, non-derived vector and texture of the
    // defaults that the maps lack. Existing entries are kept.
    void AddNewShaderProperties(const ShaderPropertySheet& defaults);
    // Writes every saved value whose name the sheet declares with the matching kind; the rest stays
    // saved but is not applied.
    void AssignDefinedPropertiesTo(ShaderPropertySheet& sheet) const;

    void Clear();
    bool operator==(const VuruzPropertySheet& other) const;

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;
};
