#include "Tools/DataTool/PreloadData/PreloadDataWriter.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/PreloadManager/PreloadData.h"
#include "Tools/DataTool/ScopedReferenceHook.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
// The references are written through the persistent manager's hooks, which map instance IDs to
// stored references. No file is loaded here, so the writer stands in for them: instance ID i + 1
// stands for the i-th listed reference.
const PreloadDataDescription* s_Writing = nullptr;

void StoredReferenceOfPlaceholder(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    identifier = LocalSerializedObjectIdentifier{0, 0};
    if (s_Writing != nullptr && instanceID > 0 && static_cast<size_t>(instanceID) <= s_Writing->assets.size())
        identifier = s_Writing->assets[static_cast<size_t>(instanceID) - 1];
}

class PlaceholderReferences
{
public:
    explicit PlaceholderReferences(const PreloadDataDescription& description) : m_Hook(&StoredReferenceOfPlaceholder) { s_Writing = &description; }
    ~PlaceholderReferences() { s_Writing = nullptr; }

private:
    ScopedReferenceHook m_Hook;
};
} // namespace

bool AddPreloadData(SerializedFileWriter& writer, const PreloadDataDescription& description, std::string* error)
{
    const Vuruz::Type* record = PreloadData::GetStaticType();
    Object* object = Produce(record, record, 0, kMemTempAlloc, kCreateObjectDefault);
    if (object == nullptr)
    {
        if (error != nullptr)
            *error = "no PreloadData could be made";
        return false;
    }
    PreloadData& preload = *static_cast<PreloadData*>(object);
    for (size_t i = 0; i < description.assets.size(); ++i)
        preload.m_Assets.push_back(PPtr<Object>(static_cast<int32_t>(i + 1)));
    for (const std::string& name : description.dependencies)
        preload.m_Dependencies.push_back(core::string(name.c_str()));
    preload.m_ExplicitDataLayout = description.explicitDataLayout;

    bool added = false;
    {
        PlaceholderReferences references(description);
        added = writer.AddLiveObject(1, preload, error);
    }
    DeleteObject(object);
    return added;
}
