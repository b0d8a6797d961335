// Writes the seed corpus of MaterialStreamFuzzer into the folder given: stored materials that name
// the fuzzer's shader, with keywords, tags, disabled passes and all three saved maps, each behind
// the reader byte (stream and converting read).
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/MaterialStreamFuzzerShader.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tools/DataTool/SerializedFileWriter.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypeSystem();
    ResetGraphicsCaps();
    Shader* shader = MakeMaterialFuzzerShader();

    Material* material = static_cast<Material*>(
        Produce(Material::GetStaticType(), Material::GetStaticType(), 0, kMemTempAlloc, kCreateObjectDefault));
    material->ResetFields();
    material->SetName("Seed");
    material->SetShader(shader);
    material->SetFloat(FastPropertyName("_FuzzFloat"), 0.25f);
    material->SetColor(FastPropertyName("_FuzzColor"), ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f));
    material->GetSavedPropertiesForUpdate().m_Floats[FastPropertyName("_FuzzUndeclared")] = 3.0f;
    material->EnableKeyword("FUZZ_A");
    material->EnableKeyword("FUZZ_B");
    material->SetOverrideTag(ShaderTagNameToID("RenderType"), ShaderTagNameToID("Opaque"));
    material->SetDisabledPassTags({ShaderTagNameToID("ShadowCaster")});
    const std::vector<uint8_t> full = WrittenBytes(*material, kNoTransferInstructionFlags);
    for (uint8_t reader = 0; reader < 2; ++reader)
        corpus.Add("material-" + std::to_string(reader), {reader}, full);

    Material* bare = static_cast<Material*>(
        Produce(Material::GetStaticType(), Material::GetStaticType(), 0, kMemTempAlloc, kCreateObjectDefault));
    bare->ResetFields();
    corpus.Add("bare", {0}, WrittenBytes(*bare, kNoTransferInstructionFlags));
    return true;
}
