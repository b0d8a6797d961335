// Reads one input as stored 2D physics settings with both readers (the converting read against the
// current tree and against the version 3 tree with the older field names), then wakes and asks them.
#include <cstdint>
#include <memory>
#include <vector>
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Physics2D/Physics2DSettingsWriter.h"

namespace
{
Physics2DSettings* Make()
{
    Object* object = Produce(&TypeRecords::Physics2DSettings, &TypeRecords::Physics2DSettings, 0, kMemManager,
                             kCreateObjectDefault);
    object->ResetFields();
    return static_cast<Physics2DSettings*>(object);
}

struct Trees
{
    std::shared_ptr<TypeTree> current;
    std::shared_ptr<TypeTree> old;
};

const Trees& GetTrees()
{
    static const Trees trees = []
    {
        RunStaticInitializers();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        Physics2DSettings::InitializeClass();
        Physics2DSettings* settings = Make();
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

    Physics2DSettings* read = Make();
    StoredBytes(bytes).ReadBinary(*read);
    Ask(*read);
    DeleteObject(read);

    for (const std::shared_ptr<TypeTree>& tree : {trees.current, trees.old})
    {
        Physics2DSettings* converted = Make();
        StoredBytes(bytes).ReadConverting(*converted, *tree);
        Ask(*converted);
        DeleteObject(converted);
    }
    p2ResetGlobals();
    return 0;
}
