// Writes the seed corpus of SettingsFuzzer into the folder given: the stored player settings with
// their reset values and with filled lists, and stored build settings with scenes and hash tables.
#include <sys/stat.h>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

void Save(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <class T> T* Make()
{
    Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemManager, kCreateObjectDefault);
    object->ResetFields();
    return static_cast<T*>(object);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    const std::string folder = argv[1];
    MakeFolders(folder);
    RunStaticInitializers();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();

    PlayerSettings* player = Make<PlayerSettings>();
    Save(folder, "player-reset", MakeObjectBody(*player).bytes);
    player->productName = "Picture Puzzles";
    player->GetSplashScreenSettings().m_Logos.push_back(SplashScreenSettings::SplashScreenLogo{PPtr<Sprite>(), 1.0f});
    player->preloadedAssets.push_back(PPtr<Object>(2));
    player->m_ColorGamuts.push_back(1);
    Save(folder, "player-lists", MakeObjectBody(*player).bytes);
    DeleteObject(player);

    BuildSettings* build = Make<BuildSettings>();
    build->m_Version = "10.42.113f1";
    build->scenes = {"Assets/Scenes/Menu.vuruz", "Assets/Scenes/Level1.vuruz"};
    build->SetRuntimeClassHashes({{&TypeRecords::Camera, Hash128(1, 2)}, {nullptr, Hash128(3, 4)}});
    build->SetScriptHashes({{Hash128(5, 6), Hash128(7, 8)}});
    build->m_GraphicsAPIs.push_back(16);
    Save(folder, "build", MakeObjectBody(*build).bytes);
    DeleteObject(build);
    CleanupObjectUnit();
    return 0;
}
