#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Graphics/QualitySettings.h"

namespace
{
// "globalgamemanagers" always holds these managers, but their classes come with the rendering
// subsystems. Until then each loads as a manager that keeps none of its fields, so the player starts.
template <Vuruz::Type& Record> class PlaceholderManager : public GlobalGameManager
{
public:
    PlaceholderManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    const Vuruz::Type* GetType() const override { return &Record; }
};

template <Vuruz::Type& Record> void InstallPlaceholder()
{
    SetNativeClassHooks(Record, NativeClassHooks{&NativeObjectFactory<PlaceholderManager<Record>>,
                                                 static_cast<int32_t>(sizeof(PlaceholderManager<Record>)), nullptr,
                                                 nullptr, nullptr});
}
} // namespace

void InstallPlaceholderManagers()
{
    InstallPlaceholder<TypeRecords::GraphicsSettings>();
    RegisterQualitySettingsClass();
}
