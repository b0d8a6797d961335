#pragma once
#include <cstdint>
#include <map>
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Utilities/CoreString.h"

// Shader references by name: the stored map from reference to name, and the name index rebuilt
// from it after every read (equal names in ascending instance-id order).
struct NameToObjectMap
{
    std::map<int32_t, core::string> m_ObjectToName;
    std::multimap<core::string, int32_t, StringByteLess> m_NameToObject;

    void RebuildNameIndex();
    static const char* GetTypeString() { return "NameToObjectMap"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The project-wide shader name map (global manager slot 4).
class ScriptMapper : public GlobalGameManager
{
public:
    ScriptMapper(MemLabelId label, ObjectCreationMode mode);
    ~ScriptMapper() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    // The shader of that name (old names through the alternative table), or null.
    Object* FindShader(const core::string& name) const;
    // Adds or renames a reference (the data tool fills the map this way).
    void AddShader(int32_t instanceID, const core::string& name);

    bool m_PreloadShaders = false;
    NameToObjectMap m_Shaders;

private:
    Object* FindByName(const core::string& name) const;
};

ScriptMapper* GetScriptMapper();
// The current name of a renamed built-in shader, or null.
const char* FindAlternativeShaderName(const core::string& name);
