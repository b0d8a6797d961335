// Reads one input as stored 2D physics settings with both readers (the converting read against the
// current tree and against the version 3 tree with the older field names), then wakes and asks them.
#include <cstdint>
#include <memory>
#include <vector>
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Fuzz/EveryStoredReader.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Tools/DataTool/Physics2D/Physics2DSettingsWriter.h"

namespace
{
struct Trees
{
    std::shared_ptr<TypeTree> current;
    std::shared_ptr<TypeTree> old;
};

const Trees& GetTrees()
{
    static const Trees trees = []
    {
        StartFuzzTypes();
        Physics2DSettings::InitializeClass();
        Physics2DSettings* settings = MakeFuzzObject<Physics2DSettings>(kMemManager);
        Trees made;
        made.current = MakePhysics2DSettingsBody(*settings, 4).tree;
        made.old = MakePhysics2DSettingsBody(*settings, 3, true).tree;
        DeleteObject(settings);
        return made;
    }();
    return trees;
}

volatile int g_Sink;

void Ask(Physics2DSettings& settings)
{
    settings.AwakeFromLoad(kAwakeFromLoadDidLoad);
    int ignored = 0;
    for (int layer = 0; layer < 32; ++layer)
        ignored += settings.GetIgnoreLayerCollision(layer, 31 - layer) ? 1 : 0;
    g_Sink = ignored;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const Trees& trees = GetTrees();
    const std::vector<uint8_t> bytes(data, data + size);
    ReadWithEveryReader<Physics2DSettings>(bytes, {trees.current, trees.old}, kMemManager, Ask);
    p2ResetGlobals();
    return 0;
}
