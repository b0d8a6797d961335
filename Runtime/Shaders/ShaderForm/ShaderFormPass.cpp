/*
 * Manages a pass's programs, the keyword sets that failed in them and the settings derived from
 * its tags. AttachProgram holds a reference per filled stage and merges failed keywords into one
 * list, which RemoveFailedVariants applies to the stages attached by then, so it belongs after the
 * attachments. UpdateTypeAndOptions works from m_Tags and has to run again when they change.
 */
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include <cctype>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormProgram.h"

namespace
{
bool UpperContains(const core::string& text, const char* word)
{
    // Only the text is upper-cased, so the word must be passed in capitals. The unsigned char cast
    // keeps negative char values out of toupper, where they are undefined.
    core::string upper(text);
    for (size_t i = 0; i < upper.size(); ++i)
        upper.data()[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper.data()[i])));
    return upper.find(word, 0) != core::string::npos;
}
} // namespace

ShaderFormPass* ShaderFormPass::Create(Kind kind)
{
    return new (MallocWithLabel(sizeof(ShaderFormPass), kMemShader, 64, __FILE__, __LINE__)) ShaderFormPass(kind);
}

ShaderFormPass::ShaderFormPass(Kind kind) : ThreadSharedObject(kMemShader), m_Kind(kind) {}

ShaderFormPass::~ShaderFormPass()
{
    for (ShaderFormProgram* program : m_Programs)
        if (program != nullptr)
            program->Release();
    // A later pass at this address must not inherit remembered choices.
    AdvanceVariantChoiceEpoch();
}

void ShaderFormPass::AttachProgram(int stage, ShaderFormProgram* program)
{
    // Stage 0 is refused as well, so its slot stays null and only 1 to 5 can be filled.
    if (program == nullptr || stage <= 0 || stage >= kStageCount)
        return;
    if (!program->IsValid())
    {
        // The slot keeps whatever program it had, and no reference is taken on the invalid one.
        m_Broken = true;
        return;
    }
    m_FailedLock.WriteLock();
    for (const ShaderKeywordSet& failed : program->GetFailedKeywords())
    {
        bool listed = false;
        for (const ShaderKeywordSet& known : m_FailedKeywords)
            listed = listed || known == failed;
        if (!listed)
            m_FailedKeywords.push_back(failed);
    }
    m_FailedLock.WriteUnlock();
    // Referenced before the old program is released, so attaching the same program again cannot
    // drop its last reference in between.
    program->AddRef();
    if (m_Programs[stage] != nullptr)
        m_Programs[stage]->Release();
    m_Programs[stage] = program;
    AdvanceVariantChoiceEpoch();
}

void ShaderFormPass::RemoveFailedVariants()
{
    m_FailedLock.ReadLock();
    // Copied so that the lock is not held while the programs remove their variants.
    const std::vector<ShaderKeywordSet> failed = m_FailedKeywords;
    m_FailedLock.ReadUnlock();
    if (failed.empty())
        return;
    // A set that failed in one stage goes from the others too, so no stage keeps a variant whose
    // partner is missing.
    for (ShaderFormProgram* program : m_Programs)
        if (program != nullptr)
            program->RemoveSubProgramsWithKeywords(failed);
}

ShaderTagID ShaderFormPass::GetLightMode() const
{
    const ShaderTagMap::const_iterator found = m_Tags.find(kLightModeTagID);
    return found != m_Tags.end() ? found->second : kPassTypeTagIDs[kPassSRPDefaultUnlit];
}

void ShaderFormPass::UpdateTypeAndOptions()
{
    m_PassType = GetPassTypeFromTags(m_Tags, kPassAlways);
    // Cleared first, so options from earlier tags do not linger. When both tags match, the result
    // is 1 | 2 = 3.
    m_Options = 0;
    const ShaderTagMap::const_iterator options = m_Tags.find(kRequireOptionsTagID);
    if (options != m_Tags.end() && UpperContains(ShaderTagIDToName(options->second), "SOFTVEGETATION"))
        m_Options |= kRequiresSoftVegetation;
    const ShaderTagMap::const_iterator flags = m_Tags.find(kPassFlagsTagID);
    if (flags != m_Tags.end() && UpperContains(ShaderTagIDToName(flags->second), "ONLYDIRECTIONAL"))
        m_Options |= kOnlyDirectional;
}
