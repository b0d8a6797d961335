// Reads one input as stored player settings (both reads) and as stored build settings (the
// converting read, with the data version kept out of the tree: an old version ends the process by
// design, which is tested on its own).
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
// Layouts the converting reads take the input to be in; shared by all inputs and never changed
// after GetTrees has built them.
struct Trees
{
    std::shared_ptr<TypeTree> player;
    std::shared_ptr<TypeTree> build;
};


// The first call starts the type system and builds both trees; later calls return the same ones.
// Each tree is taken from writing a newly made object, so it follows the class's current fields,
// and the object can be deleted once the shared pointer holds the tree.
const Trees& GetTrees()
{
    static const Trees trees = []
    {
        StartFuzzTypes();
        PlayerSettings::InitializeClass();
        Trees made;
        PlayerSettings* player = MakeFuzzObject<PlayerSettings>(kMemManager);
        made.player = MakeObjectBody(*player).tree;
        DeleteObject(player);
        BuildSettings* build = MakeFuzzObject<BuildSettings>(kMemManager);
        made.build = MakeObjectBody(*build).tree;
        DeleteObject(build);
        // The converting read pairs fields by name, so under the new name the stored bytes are
        // still stepped over but never reach m_Version. Only direct children of the root are
        // looked at.
        for (TypeTreeIterator it = made.build->Root().Children(); !it.IsNull(); it = it.Next())
            if (std::strcmp(it.Name(), "m_Version") == 0)
                made.build->AssignNameString(it, "m_VersionNotRead");
        return made;
    }();
    return trees;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const Trees& trees = GetTrees();
    const std::vector<uint8_t> bytes(data, data + size);

    // Every read gets a new object, so nothing left by one read or input can affect the next.
    PlayerSettings* read = MakeFuzzObject<PlayerSettings>(kMemManager);
    StoredBytes(bytes).ReadBinary(*read);
    read->CheckConsistency();
    read->AwakeFromLoad(kAwakeFromLoadDidLoad);
    (void)MakeObjectBody(*read);
    DeleteObject(read);

    // The same bytes again, now matched field by field against the player tree instead of read
    // straight in the class's own order.
    PlayerSettings* converted = MakeFuzzObject<PlayerSettings>(kMemManager);
    StoredBytes(bytes).ReadConverting(*converted, *trees.player);
    converted->AwakeFromLoad(kAwakeFromLoadDidLoad);
    DeleteObject(converted);

    BuildSettings* build = MakeFuzzObject<BuildSettings>(kMemManager);
    // The renamed tree field leaves this value alone, so it must be set here, before AwakeFromLoad
    // runs.
    build->m_Version = "10.42.113f1";
    StoredBytes(bytes).ReadConverting(*build, *trees.build);
    build->AwakeFromLoad(kAwakeFromLoadDidLoad);
    (void)build->GetSceneIndex("Menu");
    (void)build->GetSceneIndex("scenes/menu");
    (void)build->GetRuntimeClassHash(&TypeRecords::Camera);
    DeleteObject(build);
    return 0;
}
