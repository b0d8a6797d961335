#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/StringUtilities.h"

PathNamePersistentManager::PathNamePersistentManager(MemLabelId label) : PersistentManager(label) {}

PathNamePersistentManager::~PathNamePersistentManager() = default;

int32_t PathNamePersistentManager::InsertPathName(core::string_ref path, bool create)
{
    core::string lowered(path.data(), path.size(), kMemString);
    for (size_t i = 0; i < lowered.size(); ++i)
        lowered[i] = ToLowerAscii(lowered[i]);

    Lock(kMutexLock);
    std::map<core::string, int32_t>::const_iterator found = m_PathToStreamID.find(lowered);
    int32_t result = -1;
    if (found != m_PathToStreamID.end())
        result = found->second;
    else if (create)
    {
        result = static_cast<int32_t>(m_PathNames.size());
        m_PathToStreamID[lowered] = result;
        m_PathNames.push_back(core::string(path.data(), path.size(), kMemString));
        AddStream();
    }
    Unlock(kMutexLock);
    return result;
}

core::string PathNamePersistentManager::StreamIDToPath(int32_t streamIndex) const
{
    if (streamIndex < 0 || static_cast<size_t>(streamIndex) >= m_PathNames.size())
        return core::string();
    return m_PathNames[streamIndex];
}

core::string PathNamePersistentManager::StreamIDToPathCopy(int32_t streamIndex) const
{
    return core::string(StreamIDToPath(streamIndex), kMemString);
}
