#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
// One file named from the working folder and by its absolute path is one stream: relative names are
// keyed by their absolute form. A name with a scheme before its first slash ("archive:/", "mem:/")
// is no file of the working folder and keeps its text.
core::string StreamKey(core::string_ref path)
{
    bool scheme = false;
    for (size_t i = 0; i < path.size() && path[i] != '/' && !scheme; ++i)
        scheme = path[i] == ':';
    core::string key = path.empty() || path[0] == '/' || scheme ? core::string(path.data(), path.size(), kMemString)
                                                                : ToAbsolutePath(path);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = ToLowerAscii(key[i]);
    return key;
}
} // namespace

PathNamePersistentManager::PathNamePersistentManager(MemLabelId label) : PersistentManager(label) {}

PathNamePersistentManager::~PathNamePersistentManager() = default;

int32_t PathNamePersistentManager::InsertPathName(core::string_ref path, bool create)
{
    const core::string lowered = StreamKey(path);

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
