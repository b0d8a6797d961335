/*
 * Builds the stored body of a material by filling a temporary Material through its setters and
 * then serializing it. References go in as placeholder instance IDs, and while MakeObjectBody runs
 * a hook turns each one back into the described identifier. The hook reaches the description
 * through the file-wide s_Writing, so bodies have to be made one at a time. AddMaterialObject
 * passes MakeMaterialBody to AddMadeObject as the function that makes the body.
 */
#include "Tools/DataTool/Materials/MaterialWriter.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Shaders/Material.h"
#include "Tools/DataTool/ScopedReferenceHook.h"

namespace
{
constexpr int32_t kMaterialClassID = 21;

// No shader or texture is loaded here: odd negative instance IDs (never handed out, never loaded)
// stand for the described references while the body is written.
constexpr int32_t kShaderPlaceholderID = -1;
// Index 0 gives -3 and index 1 gives -5, so no texture shares an ID with the shader's -1 or with
// 0, which means no reference.
int32_t TexturePlaceholderID(size_t index)
{
    return -3 - 2 * static_cast<int32_t>(index);
}

const MaterialDescription* s_Writing = nullptr;

// An ID that matches no placeholder, 0 included, is answered with {0, 0}.
void StoredReferenceOfPlaceholder(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    identifier = LocalSerializedObjectIdentifier{0, 0};
    if (s_Writing == nullptr)
        return;
    if (instanceID == kShaderPlaceholderID)
        identifier = s_Writing->shader;
    // The slot is found by computing each entry's ID again, so this must use the same index as the
    // loop that filled the sheet.
    for (size_t i = 0; i < s_Writing->texEnvs.size(); ++i)
        if (instanceID == TexturePlaceholderID(i))
            identifier = s_Writing->texEnvs[i].second.texture;
}

class PlaceholderReferences
{
public:
    // Only the description's address is kept, so it must outlive this object. The destructor
    // clears the pointer before m_Hook is destroyed, and a call in between finds null and answers
    // none.
    explicit PlaceholderReferences(const MaterialDescription& description) : m_Hook(&StoredReferenceOfPlaceholder) { s_Writing = &description; }
    ~PlaceholderReferences() { s_Writing = nullptr; }

private:
    ScopedReferenceHook m_Hook;
};

// Both numbers must be zero: {0, 5} is object 5 of this file.
bool IsNone(const LocalSerializedObjectIdentifier& identifier)
{
    return identifier.localSerializedFileIndex == 0 && identifier.localIdentifierInFile == 0;
}
} // namespace

bool MakeMaterialBody(const MaterialDescription& description, ObjectBody& body, std::string& error)
{
    const Vuruz::Type* type = Material::GetStaticType();
    Object* object = ProduceForWriting(type, kMemTempAlloc, "Material", error);
    if (object == nullptr)
        return false;
    Material& material = *static_cast<Material*>(object);
    material.SetName(description.name.c_str());
    material.SetShaderReference(PPtr<Shader>(IsNone(description.shader) ? 0 : kShaderPlaceholderID));
    std::vector<core::string> keywords;
    for (const std::string& keyword : description.keywords)
        keywords.emplace_back(keyword.c_str());
    material.SetShaderKeywordNames(keywords);
    material.SetLightmapFlags(description.lightmapFlags);
    material.SetEnableInstancingVariants(description.enableInstancingVariants);
    material.SetDoubleSidedGI(description.doubleSidedGI);
    material.SetCustomRenderQueue(description.customRenderQueue);
    for (const auto& tag : description.tags)
        material.SetOverrideTag(ShaderTagNameToID(tag.first.c_str()), ShaderTagNameToID(tag.second.c_str()));
    std::vector<ShaderTagID> passes;
    for (const std::string& pass : description.disabledPasses)
        passes.push_back(ShaderTagNameToID(pass.c_str()));
    material.SetDisabledPassTags(passes);

    VuruzPropertySheet& saved = material.GetSavedPropertiesForUpdate();
    // The index is needed as well as the entry, because it is what ties the placeholder to this
    // texture.
    for (size_t i = 0; i < description.texEnvs.size(); ++i)
    {
        const MaterialDescription::TexEnv& source = description.texEnvs[i].second;
        VuruzTexEnv texEnv;
        texEnv.m_Texture = PPtr<Texture>(IsNone(source.texture) ? 0 : TexturePlaceholderID(i));
        texEnv.m_Scale = Vector2f(source.scale[0], source.scale[1]);
        texEnv.m_Offset = Vector2f(source.offset[0], source.offset[1]);
        saved.m_TexEnvs.emplace(FastPropertyName(description.texEnvs[i].first.c_str()), texEnv);
    }
    for (const auto& entry : description.floats)
        saved.m_Floats.emplace(FastPropertyName(entry.first.c_str()), entry.second);
    for (const auto& entry : description.colors)
        saved.m_Colors.emplace(FastPropertyName(entry.first.c_str()), entry.second);
    {
        // The translation has to be active during MakeObjectBody, or the placeholders would not
        // become the described identifiers. The inner scope ends it before the material is
        // deleted.
        PlaceholderReferences references(description);
        body = MakeObjectBody(material);
    }
    DeleteObject(&material);
    return true;
}

bool AddMaterialObject(SerializedFileWriter& writer, int64_t localID, const MaterialDescription& description,
                       std::string* error)
{
    return AddMadeObject(writer, localID, kMaterialClassID, description, &MakeMaterialBody, error);
}
