#include "Tools/DataTool/GameManagers/GlobalGameManagersWriter.h"
#include <memory>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/Version.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
// Through the class's own record, which also links the unit that registers its factory.
template <class T> T* MakeManager()
{
    const Vuruz::Type* record = T::GetStaticType();
    Object* object = Produce(record, record, 0, kMemManager, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    object->ResetFields();
    return static_cast<T*>(object);
}

// Slots the engine phase of start-up reads whose class has no implementation in this build.
const struct
{
    int32_t slot;
    const Vuruz::Type* record;
} kFieldlessSlots[] = {
    {ManagerContext::kGraphicsSettings, &TypeRecords::GraphicsSettings},
    {ManagerContext::kQualitySettings, &TypeRecords::QualitySettings},
    {ManagerContext::kRuntimeInitializeOnLoadManager, &TypeRecords::RuntimeInitializeOnLoadManager},
};

ObjectBody FieldlessBody(const Vuruz::Type& record)
{
    ObjectBody body;
    body.tree = std::make_shared<TypeTree>();
    TypeTreeGenerateTransfer generate(*body.tree, kReadWriteFromSerializedFile);
    generate.BeginTransfer("Base", record.GetName(), nullptr, kNoTransferMetaFlags);
    generate.EndTransfer();
    return body;
}
} // namespace

GlobalGameManagersWriter::GlobalGameManagersWriter()
    : m_PlayerSettings(MakeManager<PlayerSettings>()), m_InputManager(MakeManager<InputManager>()),
      m_TagManager(MakeManager<TagManager>()), m_MonoManager(MakeManager<MonoManager>()),
      m_TimeManager(MakeManager<TimeManager>()), m_BuildSettings(MakeManager<BuildSettings>())
{
    if (m_BuildSettings != nullptr)
        m_BuildSettings->m_Version = GetVuruzVersionText();
}

GlobalGameManagersWriter::~GlobalGameManagersWriter()
{
    Object* managers[] = {m_PlayerSettings, m_InputManager, m_TagManager,
                          m_MonoManager,    m_TimeManager,  m_BuildSettings};
    for (Object* manager : managers)
        if (manager != nullptr)
            DeleteObject(manager);
}

bool GlobalGameManagersWriter::Fill(SerializedFileWriter& writer, std::string* error)
{
    Object* const managers[] = {m_PlayerSettings, m_InputManager, m_TagManager,
                                m_MonoManager,    m_TimeManager,  m_BuildSettings};
    const int32_t slots[] = {ManagerContext::kPlayerSettings, ManagerContext::kInputManager,
                             ManagerContext::kTagManager,     ManagerContext::kMonoManager,
                             ManagerContext::kTimeManager,    ManagerContext::kBuildSettings};
    for (size_t i = 0; i < sizeof(slots) / sizeof(slots[0]); ++i)
    {
        if (managers[i] == nullptr)
        {
            if (error != nullptr)
                *error = std::string("no ") + GetManagerContextSlotClassName(slots[i]) + " could be made";
            return false;
        }
        if (!writer.AddLiveObject(slots[i] + 1, *managers[i], error))
            return false;
    }
    for (const auto& fieldless : kFieldlessSlots)
        if (!writer.AddObject(fieldless.slot + 1, fieldless.record->GetPersistentTypeID(),
                              FieldlessBody(*fieldless.record), error))
            return false;
    return true;
}

bool GlobalGameManagersWriter::WriteFile(const std::string& path, std::string* error)
{
    SerializedFileWriter writer;
    return Fill(writer, error) && writer.WriteFile(path, error);
}
