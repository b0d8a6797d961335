// Writes the seed corpus of SettingsFuzzer into the folder given: the stored player settings with
// their reset values and with filled lists, and stored build settings with scenes and hash tables.
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tools/DataTool/SerializedFileWriter.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypes();

    PlayerSettings* player = MakeFuzzObject<PlayerSettings>(kMemManager);
    corpus.Add("player-reset", MakeObjectBody(*player).bytes);
    player->productName = "Picture Puzzles";
    player->GetSplashScreenSettings().m_Logos.push_back(SplashScreenSettings::SplashScreenLogo{PPtr<Sprite>(), 1.0f});
    player->preloadedAssets.push_back(PPtr<Object>(2));
    player->m_ColorGamuts.push_back(1);
    corpus.Add("player-lists", MakeObjectBody(*player).bytes);
    DeleteObject(player);

    BuildSettings* build = MakeFuzzObject<BuildSettings>(kMemManager);
    build->m_Version = "10.42.113f1";
    build->scenes = {"Assets/Scenes/Menu.vuruz", "Assets/Scenes/Level1.vuruz"};
    build->SetRuntimeClassHashes({{&TypeRecords::Camera, Hash128(1, 2)}, {nullptr, Hash128(3, 4)}});
    build->SetScriptHashes({{Hash128(5, 6), Hash128(7, 8)}});
    build->m_GraphicsAPIs.push_back(16);
    corpus.Add("build", MakeObjectBody(*build).bytes);
    DeleteObject(build);
    CleanupObjectUnit();
    return true;
}
