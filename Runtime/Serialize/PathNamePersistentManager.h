#pragma once
#include <map>
#include <vector>
#include "Runtime/Serialize/PersistentManager.h"

// Streams named by path: names match without regard to ASCII case and keep their first spelling.
class PathNamePersistentManager : public PersistentManager
{
public:
    explicit PathNamePersistentManager(MemLabelId label);
    ~PathNamePersistentManager() override;

    int32_t InsertPathName(core::string_ref path, bool create) override;
    core::string StreamIDToPath(int32_t streamIndex) const override;
    core::string StreamIDToPathCopy(int32_t streamIndex) const override;

private:
    std::map<core::string, int32_t> m_PathToStreamID;
    std::vector<core::string> m_PathNames;
};
