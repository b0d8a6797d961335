#pragma once
// The managed runtime with the text engine's image and three font assets, shared by FontAssetFuzzer
// and its seed writer. Input: byte 0 wires the fallbacks, the rest is the stored fields of the first
// font asset.
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibList.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Tests/Fuzz/FuzzSetUp.h"
#include "Tests/Fuzz/ManagedFieldBytes.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Typeset/FaceMetrics.h"
#include "Typeset/FontAsset.h"
#include "Typeset/FontGlyph.h"
#include "Typeset/KerningTable.h"
#include "Typeset/TypesetImage.h"

// Starts the runtime on the first call; false when it cannot start.
inline bool StartFontAssetFuzzRuntime()
{
    static const bool s_Ready = []
    {
        const std::string& scratch = FuzzScratchFolder();
        if (scratch.empty() || ::setenv("TMPDIR", scratch.c_str(), 1) != 0)
            return false;
        InstallInternalCallTable();
        if (!EnsureScriptingTestRuntime())
            return false;
        FinalizeEngineMessages();
        TypeManager::Get().CallInitializeClass();
        GetMessageHandler().SetRootType(&TypeRecords::Object);
        GetMessageHandler().Initialize();
        if (CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", "VuruzEngine.TextRenderingModule.dll",
                                   "VuruzEngine.UIModule.dll", "VuruzEngine.UI.dll", VUZ_TYPESET_IMAGE},
                                  {0, 2, 2, 2, 0, 0}) == nullptr)
            return false;
        InitializeManagedTransferers();
        return true;
    }();
    return s_Ready;
}

// The asset's stored fields as the binary writer stores them.
inline std::vector<uint8_t> WriteFontAssetFieldsForFuzz(Typeset_TYP_FontAsset* font)
{
    return WriteManagedFieldBytes(reinterpret_cast<ScriptingObjectPtr>(font));
}
