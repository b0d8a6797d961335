/*
 * Animates single floats and vector components of material properties on a renderer.
 * GenerateBinding packs a name hash, a kind and a component into one 32-bit attribute; BindValue
 * swaps the hash for the property's index, and the get and set calls unpack the result from the
 * bound curve. Writes go to the renderer's own property sheet, not to its materials, and reads
 * look in that sheet first, then in the materials. Names are registered while the binding is
 * generated, so the later hash lookup can find them.
 */
#include "Runtime/Graphics/RendererMaterialAnimationBinding.h"
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/IEnlighten.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/RendererAnimationBinding.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
const char kPrefix[] = "material.";

uint32_t BoundAttributeOf(const BoundCurve& bound)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bound.targetPtr));
}

FastPropertyName NameOf(uint32_t attribute)
{
    FastPropertyName name;
    // The name field holds a property index only after BindValue has run; before that it holds a
    // hash.
    name.index = static_cast<int32_t>(attribute & RendererMaterialAnimationBinding::kNameMask);
    return name;
}

// The component a single letter after the name's '.' selects, or -1.
int32_t ComponentOfLetter(char c)
{
    switch (c)
    {
    case 'r':
    case 'x':
        return 0;
    case 'g':
    case 'y':
        return 1;
    case 'b':
    case 'z':
        return 2;
    case 'a':
    case 'w':
        return 3;
    default:
        return -1;
    }
}

// Registers the name so that a later bind finds it by its hash.
void RegisterName(const char* name)
{
    FastPropertyName handle;
    handle.Init(name);
}
} // namespace

bool RendererMaterialAnimationBinding::GenerateBinding(const core::string& attribute, bool isPPtrCurve,
                                                       animcore::GenericBinding& out) const
{
    const char* path = attribute.c_str();
    if (isPPtrCurve || std::strncmp(path, kPrefix, sizeof(kPrefix) - 1) != 0)
        return false;
    const char* rest = path + sizeof(kPrefix) - 1;
    const char* dot = std::strchr(rest, '.');
    if (dot == nullptr)
    {
        // A path without a dot is a whole float, so "material._Glossiness" stores the hash of
        // "_Glossiness" with the float kind and no component bits.
        out.attribute = (GetPropertyNameHash(rest) & kNameMask) | (kKindFloat << kKindShift);
        RegisterName(rest);
        return true;
    }
    const core::string name(rest, static_cast<size_t>(dot - rest));
    // Exactly one letter may follow the dot: "_Color.g" gives component 1, while "_Color." and
    // "_Color.rg" give -1 and are refused. Testing dot[1] first keeps the read of dot[2] inside
    // the string.
    const int32_t component = dot[1] != '\0' && dot[2] == '\0' ? ComponentOfLetter(dot[1]) : -1;
    if (component < 0)
        return false;
    uint32_t packed = GetPropertyNameHash(name.c_str()) & kNameMask;
    RegisterName(name.c_str());
    const char c = dot[1];
    // The letter set picks the kind: r, g, b and a mark a colour, while x, y, z and w leave the
    // kind bits at zero. "_Color.g" and "_Color.y" therefore share a component but differ in kind.
    if (c == 'r' || c == 'g' || c == 'b' || c == 'a')
        packed |= kKindColor << kKindShift;
    packed |= static_cast<uint32_t>(component) << kComponentShift;
    out.attribute = packed;
    return true;
}

const Vuruz::Type* RendererMaterialAnimationBinding::BindValue(Object&, const animcore::GenericBinding& binding,
                                                               BoundCurve& bound) const
{
    const int32_t index = FindPropertyIndexByNameHash(binding.attribute & kNameMask);
    // A hash with no registered property fills the name field with ones. Masking the index keeps
    // it from spilling into the kind and component bits.
    const uint32_t name = index >= 0 ? static_cast<uint32_t>(index) & kNameMask : kNameMask;
    // Only the name field is replaced; kind and component pass through unchanged from the
    // generated attribute.
    bound.targetPtr = reinterpret_cast<void*>(static_cast<uintptr_t>((binding.attribute & ~kNameMask) | name));
    return &TypeRecords::PseudoType_float;
}

float RendererMaterialAnimationBinding::GetFloatValue(const BoundCurve& bound) const
{
    Renderer* renderer = RendererAnimationBinding::RendererOf(bound);
    if (renderer == nullptr)
        return 0.0f;
    const uint32_t attribute = BoundAttributeOf(bound);
    const uint32_t kind = KindOf(attribute);
    const uint32_t component = ComponentOf(attribute);
    const FastPropertyName name = NameOf(attribute);
    // A property missing from the sheet is not an error: control falls through to the materials
    // below.
    if (const ShaderPropertySheet* sheet = renderer->GetRendererPropertyBlock())
    {
        if (kind == kKindVector || kind == kKindColor)
        {
            const int index = sheet->FindPropertyIndex(name, kSheetVector);
            if (index >= 0)
            {
                const Vector4f vector = sheet->GetVector(index);
                // Indexing from x relies on the four floats lying in order, so component 2 reads
                // z.
                return (&vector.x)[component];
            }
        }
        else if (kind == kKindFloat)
        {
            const int index = sheet->FindPropertyIndex(name, kSheetFloat);
            if (index >= 0)
                return sheet->GetFloat(index);
        }
    }
    // The first material that has the property answers.
    for (int32_t i = 0; i < renderer->GetMaterialCount(); ++i)
    {
        const int32_t id = renderer->GetMaterialID(i);
        // Slots that are empty or whose material does not resolve are skipped, so a later slot can
        // still answer.
        Material* material = id != 0 ? PPtrResolveTyped<Material>(id, false) : nullptr;
        if (material == nullptr || !material->HasProperty(name))
            continue;
        if (kind == kKindFloat)
            return material->GetFloat(name);
        const ColorRGBAf value = material->GetColor(name);
        // The colour read serves vector curves too, with r, g, b and a standing for x, y, z and w.
        return (&value.r)[component];
    }
    return 0.0f;
}

void RendererMaterialAnimationBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    Renderer* renderer = RendererAnimationBinding::RendererOf(bound);
    if (renderer == nullptr)
        return;
    const uint32_t attribute = BoundAttributeOf(bound);
    const uint32_t kind = KindOf(attribute);
    const int component = static_cast<int>(ComponentOf(attribute));
    const FastPropertyName name = NameOf(attribute);
    // The sheet is created on the first write, so a renderer without one can still be animated.
    ShaderPropertySheet& sheet = renderer->GetOrCreatePropertySheet();
    const Vector4f zero(0, 0, 0, 0);
    if (kind == kKindVector)
        sheet.SetVectorComponent(name, component, zero, 0, value);
    else if (kind == kKindColor)
        sheet.SetVectorComponent(name, component, zero, kSheetSetColor, value);
    else if (kind == kKindFloat)
        sheet.SetFloat(name, 0, value);
    // The hash is recomputed after each write because the sheet's contents have just changed.
    sheet.ComputeHash();
    // An animated emission colour reaches realtime GI without a full albedo pass: once per curve set,
    // after its blue component, and only for a renderer with a realtime lightmap.
    static const FastPropertyName kEmissionColor("_EmissionColor");
    // Indices 0xFFFE and 0xFFFF fail this test and count as having no realtime lightmap.
    const bool emission = component == 2 && name == kEmissionColor && renderer->realtimeLightmapIndex <= 0xFFFD;
    IEnlighten* gi = emission ? GetIEnlighten() : nullptr;
    // The index stays -1 when any condition above failed or the GI module is absent, which skips
    // the update.
    const int index = gi != nullptr ? sheet.FindPropertyIndex(name, kSheetVector) : -1;
    if (index >= 0)
    {
        // The whole vector is read back from the sheet, so GI receives the components written by
        // the other curves together with this one.
        const Vector4f colour = sheet.GetVector(index);
        gi->UpdateRendererEmission(*renderer, ColorRGBAf(colour.x, colour.y, colour.z, colour.w));
    }
}
