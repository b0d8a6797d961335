/*
 * Creates the engine's global managers, lets callers edit them through the getters, and writes
 * them to a serialized file, each under its slot number plus one. The constructor makes all but
 * the resource manager, which waits for its first request. Fill then adds them slot by slot: some
 * must exist, some are replaced by an object without fields when this build's class is not
 * available, and some are left out. The writer owns the managers until its destructor deletes
 * them, so edits belong before Fill or WriteFile, and pointers from the getters end with it.
 */
#include "Tools/DataTool/GameManagers/GlobalGameManagersWriter.h"
#include <memory>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/Version.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
// Through the class's own record, which also links the unit that registers its factory.
template <class T> T* MakeManager()
{
    // The cast is unchecked, so this suits only classes whose registered factory makes a T; the
    // others go through MakeOwnManager.
    return static_cast<T*>(ProduceResetObject(T::GetStaticType(), kMemManager));
}

// The same for classes whose factory a program may replace by another implementation: null then.
template <class T> T* MakeOwnManager()
{
    const Vuruz::Type* record = T::GetStaticType();
    Object* object = Produce(record, record, 0, kMemManager, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    // The factory may have made another implementation of the same class, whose members are not
    // those of T. The dynamic cast detects that, and the foreign object is deleted here because
    // nobody else holds it.
    T* manager = dynamic_cast<T*>(object);
    if (manager == nullptr)
    {
        DeleteObject(object);
        return nullptr;
    }
    manager->ResetFields();
    return manager;
}

// Through the bare class record: null when no factory is registered for it.
Object* MakeManagerIfLinked(const Vuruz::Type& record)
{
    return ProduceResetObject(&record, kMemManager);
}

// Builds a type tree with just the root node "Base" of the record's class and leaves the data
// empty. Begin and End must stay paired for the root to be closed.
ObjectBody FieldlessBody(const Vuruz::Type& record)
{
    ObjectBody body;
    body.tree = std::make_shared<TypeTree>();
    TypeTreeGenerateTransfer generate(*body.tree, kReadWriteFromSerializedFile);
    generate.BeginTransfer("Base", record.GetName(), nullptr, kNoTransferMetaFlags);
    generate.EndTransfer();
    return body;
}

// The live manager in its slot, or, when this build's class is not the registered one, an object of
// the class with no fields, so a reader keeps the class.
bool AddManagerOrFieldless(SerializedFileWriter& writer, int32_t slot, Object* manager, const Vuruz::Type& record,
                           std::string* error)
{
    // The added one keeps slot 0 away from local ID 0, which stands for no reference; slot 4, for
    // example, becomes local ID 5.
    if (manager != nullptr)
        return writer.AddLiveObject(slot + 1, *manager, error);
    return writer.AddObject(slot + 1, record.GetPersistentTypeID(), FieldlessBody(record), error);
}
} // namespace

// The resource manager starts out null with its request flag false, so Fill leaves it out unless
// GetResourceManager was called.
GlobalGameManagersWriter::GlobalGameManagersWriter()
    : m_PlayerSettings(MakeManager<PlayerSettings>()), m_InputManager(MakeManager<InputManager>()),
      m_TagManager(MakeManager<TagManager>()), m_MonoManager(MakeManager<MonoManager>()),
      m_TimeManager(MakeManager<TimeManager>()), m_BuildSettings(MakeManager<BuildSettings>()),
      m_GraphicsSettings(MakeOwnManager<GraphicsSettings>()), m_QualitySettings(MakeOwnManager<QualitySettings>()),
      m_RuntimeInitializeOnLoadManager(MakeOwnManager<RuntimeInitializeOnLoadManager>()), m_ResourceManager(nullptr),
      m_ResourceManagerRequested(false), m_ScriptMapper(MakeManagerIfLinked(TypeRecords::ScriptMapper))
{
    // A failed creation is tolerated here, since a constructor has no error string to fill; Fill
    // reports the missing manager later.
    if (m_BuildSettings != nullptr)
        m_BuildSettings->m_Version = GetVuruzVersionText();
}

GlobalGameManagersWriter::~GlobalGameManagersWriter()
{
    // A manager added as a new member needs an entry here as well, or it leaks. Entries may be
    // null: optional classes and an unrequested resource manager leave them so.
    Object* managers[] = {m_PlayerSettings,
                          m_InputManager,
                          m_TagManager,
                          m_MonoManager,
                          m_TimeManager,
                          m_BuildSettings,
                          m_GraphicsSettings,
                          m_QualitySettings,
                          m_RuntimeInitializeOnLoadManager,
                          m_ResourceManager,
                          m_ScriptMapper};
    for (Object* manager : managers)
        if (manager != nullptr)
            DeleteObject(manager);
}

ResourceManager* GlobalGameManagersWriter::GetResourceManager()
{
    // The flag, not the pointer, records the request. A failed creation is therefore not tried
    // again, and Fill can tell it from a manager nobody asked for.
    if (!m_ResourceManagerRequested)
    {
        m_ResourceManagerRequested = true;
        m_ResourceManager = MakeOwnManager<ResourceManager>();
    }
    return m_ResourceManager;
}

bool GlobalGameManagersWriter::Fill(SerializedFileWriter& writer, std::string* error)
{
    // The two arrays are matched by index, so an entry added to or moved in one needs the same
    // change in the other.
    Object* const managers[] = {m_PlayerSettings, m_InputManager, m_TagManager,
                                m_MonoManager,    m_TimeManager,  m_BuildSettings};
    const int32_t slots[] = {ManagerContext::kPlayerSettings, ManagerContext::kInputManager,
                             ManagerContext::kTagManager,     ManagerContext::kMonoManager,
                             ManagerContext::kTimeManager,    ManagerContext::kBuildSettings};
    for (size_t i = 0; i < sizeof(slots) / sizeof(slots[0]); ++i)
    {
        // These six have no fieldless substitute: one missing manager fails the whole call.
        // Objects added before the failure remain in the file writer, so it should not be written
        // after a false result.
        if (managers[i] == nullptr)
        {
            if (error != nullptr)
                *error = std::string("no ") + GetManagerContextSlotClassName(slots[i]) + " could be made";
            return false;
        }
        if (!writer.AddLiveObject(slots[i] + 1, *managers[i], error))
            return false;
    }
    if (!AddManagerOrFieldless(writer, ManagerContext::kGraphicsSettings, m_GraphicsSettings,
                               TypeRecords::GraphicsSettings, error) ||
        !AddManagerOrFieldless(writer, ManagerContext::kQualitySettings, m_QualitySettings,
                               TypeRecords::QualitySettings, error))
        return false;
    if (!AddManagerOrFieldless(writer, ManagerContext::kRuntimeInitializeOnLoadManager,
                               m_RuntimeInitializeOnLoadManager, *RuntimeInitializeOnLoadManager::GetStaticType(),
                               error))
        return false;
    // Script starts and coroutine waits are scheduled on it; it has no fields of its own.
    if (!AddManagerOrFieldless(writer, ManagerContext::kDelayedCallManager, nullptr,
                               *DelayedCallManager::GetStaticType(), error))
        return false;
    if (m_ResourceManagerRequested)
    {
        // Unlike the graphics and quality settings, a requested resource manager that could not be
        // made is an error, because an object without fields would silently drop what the caller
        // meant to store.
        if (m_ResourceManager == nullptr)
        {
            if (error != nullptr)
                *error = "no ResourceManager could be made";
            return false;
        }
        if (!writer.AddLiveObject(ManagerContext::kResourceManager + 1, *m_ResourceManager, error))
            return false;
    }
    // A null mapper is no error; its slot is just left out of the file.
    if (m_ScriptMapper != nullptr && !writer.AddLiveObject(ManagerContext::kScriptMapper + 1, *m_ScriptMapper, error))
        return false;
    return true;
}

bool GlobalGameManagersWriter::WriteFile(const std::string& path, std::string* error)
{
    // Each call starts with a new file writer, so a repeated call does not collide with objects
    // added by an earlier one.
    SerializedFileWriter writer;
    // The path is not touched when Fill fails.
    return Fill(writer, error) && writer.WriteFile(path, error);
}
