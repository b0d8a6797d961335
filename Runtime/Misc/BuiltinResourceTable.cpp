#include "Runtime/Misc/BuiltinResourceTable.h"
#include <algorithm>
#include <cstring>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingClassQueries.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
const char* const kBuiltinResourceFileName = "Library/vuruz default resources";

// Render settings and the default material are asked for before the table is filled.
const char* const kNamesLookedUpBeforeReady[] = {"Soft.psd", "Default-Material.mat"};

struct BuiltinResourceRow
{
    const Vuruz::Type* type;
    int64_t localFileID;
    const char* name;
};

const BuiltinResourceRow kBuiltinResourceRows[] = {
    {&TypeRecords::Shader, 17, "Internal-ErrorShader.shader"},
    {&TypeRecords::Shader, 68, "Internal-Clear.shader"},
    {&TypeRecords::Shader, 69, "Internal-Colored.shader"},
    {&TypeRecords::Shader, 10101, "Font.shader"},
    {&TypeRecords::ComputeShader, 300, "Internal-Skinning.compute"},
    {&TypeRecords::ComputeShader, 301, "Internal-BlendShape.compute"},
    {&TypeRecords::Material, 10100, "Arial.ttf"},
    {&TypeRecords::Font, 10102, "Arial.ttf"},
    {&TypeRecords::Texture2D, 10001, "Soft.psd"},
    {&TypeRecords::Texture2D, 10103, "Arial.ttf"},
    {&TypeRecords::Texture2D, 10401, "EscToExit_back.png"},
    {&TypeRecords::Texture2D, 10402, "EscToExit_text.png"},
    {&TypeRecords::Texture2D, 10403, "VuruzSplash-cube.png"},
    {&TypeRecords::Texture2D, 10411, "WarningSign.psd"},
    {&TypeRecords::Texture2D, 11001, "GameSkin/box.png"},
    {&TypeRecords::Texture2D, 11002, "GameSkin/button active.png"},
    {&TypeRecords::Texture2D, 11003, "GameSkin/button hover.png"},
    {&TypeRecords::Texture2D, 11004, "GameSkin/button on hover.png"},
    {&TypeRecords::Texture2D, 11005, "GameSkin/button on.png"},
    {&TypeRecords::Texture2D, 11006, "GameSkin/button.png"},
    {&TypeRecords::Texture2D, 11007, "GameSkin/horizontal scrollbar thumb.png"},
    {&TypeRecords::Texture2D, 11008, "GameSkin/horizontal scrollbar.png"},
    {&TypeRecords::Texture2D, 11009, "GameSkin/horizontalslider.png"},
    {&TypeRecords::Texture2D, 11010, "GameSkin/slider thumb active.png"},
    {&TypeRecords::Texture2D, 11011, "GameSkin/slider thumb.png"},
    {&TypeRecords::Texture2D, 11012, "GameSkin/slidert humb hover.png"},
    {&TypeRecords::Texture2D, 11013, "GameSkin/toggle active.png"},
    {&TypeRecords::Texture2D, 11014, "GameSkin/toggle hover.png"},
    {&TypeRecords::Texture2D, 11015, "GameSkin/toggle on hover.png"},
    {&TypeRecords::Texture2D, 11016, "GameSkin/toggle on.png"},
    {&TypeRecords::Texture2D, 11017, "GameSkin/toggle on active.png"},
    {&TypeRecords::Texture2D, 11018, "GameSkin/toggle.png"},
    {&TypeRecords::Texture2D, 11019, "GameSkin/vertical scrollbar thumb.png"},
    {&TypeRecords::Texture2D, 11020, "GameSkin/vertical scrollbar.png"},
    {&TypeRecords::Texture2D, 11021, "GameSkin/verticalslider.png"},
    {&TypeRecords::Texture2D, 11022, "GameSkin/window on.png"},
    {&TypeRecords::Texture2D, 11023, "GameSkin/window.png"},
    {&TypeRecords::Texture2D, 11024, "GameSkin/textfield.png"},
    {&TypeRecords::Texture2D, 11025, "GameSkin/textfield on.png"},
    {&TypeRecords::Texture2D, 11026, "GameSkin/textfield hover.png"},
    {&TypeRecords::Texture2D, 15000, "VR/VuruzSplash-HolographicTrackingLoss.png"},
    {&TypeRecords::Sprite, 10404, "VuruzSplash-cube.png"},
    {&TypeRecords::Mesh, 10200, "Sphere.fbx"},
    {&TypeRecords::Mesh, 10202, "Cube.fbx"},
    {&TypeRecords::Mesh, 10203, "Cylinder.fbx"},
    {&TypeRecords::Mesh, 10204, "Plane.fbx"},
    {&TypeRecords::Mesh, 10205, "Capsule.fbx"},
    {&TypeRecords::Mesh, 10206, "New-Cylinder.fbx"},
    {&TypeRecords::Mesh, 10207, "New-Sphere.fbx"},
    {&TypeRecords::Mesh, 10208, "New-Capsule.fbx"},
    {&TypeRecords::Mesh, 10209, "New-Plane.fbx"},
    {&TypeRecords::Mesh, 10210, "Quad.fbx"},
    {&TypeRecords::Mesh, 10211, "icosphere.fbx"},
    {&TypeRecords::Mesh, 10212, "icosahedron.fbx"},
    {&TypeRecords::Mesh, 10213, "pyramid.fbx"},
    {&TypeRecords::MonoBehaviour, 11000, "GameSkin/GameSkin.guiskin"},
    {&TypeRecords::MonoScript, 11994, "TemplateAsset"},
    {&TypeRecords::MonoScript, 11996, "VisualTreeAsset"},
    {&TypeRecords::MonoScript, 11997, "StyleSheet"},
    {&TypeRecords::MonoScript, 12001, "GUISkin"},
    {&TypeRecords::MonoScript, 13312, "Tile"},
    {&TypeRecords::MonoScript, 13313, "TileBase"},
};

// Rows that are script instances, with the script row they refer to. A load cannot load the script
// it refers to, so the script is loaded first.
struct ScriptedResourceRow
{
    const char* name;
    const char* scriptName;
};

const ScriptedResourceRow kScriptedResourceRows[] = {
    {"GameSkin/GameSkin.guiskin", "GUISkin"},
};

const char* ScriptOfResource(const Vuruz::Type* type, const char* name)
{
    if (type != &TypeRecords::MonoBehaviour)
        return nullptr;
    for (const ScriptedResourceRow& row : kScriptedResourceRows)
        if (std::strcmp(row.name, name) == 0)
            return row.scriptName;
    return nullptr;
}

LazyStatic<BuiltinResourceTable> s_BuiltinResourceTable(kMemResource, "Resource", "BuiltinResourceTable");

bool IsLookedUpBeforeReady(const core::string& name)
{
    for (const char* allowed : kNamesLookedUpBeforeReady)
        if (std::strcmp(name.c_str(), allowed) == 0)
            return true;
    return false;
}
} // namespace

bool BuiltinResourceEntryLess::operator()(const BuiltinResourceEntry& a, const BuiltinResourceEntry& b) const
{
    const int byName = std::strcmp(a.name, b.name);
    if (byName != 0)
        return byName < 0;
    if (a.type == nullptr || b.type == nullptr)
        return a.type == nullptr && b.type != nullptr;
    return a.type->GetPersistentTypeID() < b.type->GetPersistentTypeID();
}

BuiltinResourceTable::BuiltinResourceTable(MemLabelId label) : m_Rows(label), m_FileName(label), m_Ready(false) {}

void BuiltinResourceTable::Initialize()
{
    m_FileName = kBuiltinResourceFileName;
    m_Ready = true;
    for (const BuiltinResourceRow& row : kBuiltinResourceRows)
        RegisterResource(row.localFileID, row.name, row.type);
    std::sort(m_Rows.begin(), m_Rows.end(), BuiltinResourceEntryLess());
}

void BuiltinResourceTable::RegisterResource(int64_t localFileID, const char* name, const Vuruz::Type* type)
{
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    const int32_t instanceID =
        persistentManager != nullptr ? persistentManager->GetInstanceIDFromPathAndLocalID(m_FileName, localFileID) : 0;
    m_Rows.push_back(BuiltinResourceEntry{name, type, localFileID, instanceID});
}

const BuiltinResourceEntry* BuiltinResourceTable::FindRow(const Vuruz::Type* type, const char* name) const
{
    const BuiltinResourceEntry key{name, type, 0, 0};
    const BuiltinResourceEntryLess less;
    const BuiltinResourceEntry* found = std::lower_bound(m_Rows.begin(), m_Rows.end(), key, less);
    if (found == m_Rows.end() || less(key, *found))
        return nullptr;
    return found;
}

Object* BuiltinResourceTable::GetResource(const Vuruz::Type* type, const core::string& name)
{
    if (!m_Ready && !IsLookedUpBeforeReady(name))
        return nullptr;
    const BuiltinResourceEntry* row = FindRow(type, name.c_str());
    if (row != nullptr && InstanceIDToObjectMap::find(row->instanceID) == nullptr)
        if (const char* scriptName = ScriptOfResource(row->type, row->name))
            if (const BuiltinResourceEntry* script = FindRow(&TypeRecords::MonoScript, scriptName))
                (void)InstanceIDToObject(script->instanceID);
    Object* object = row != nullptr ? InstanceIDToObject(row->instanceID) : nullptr;
    if (object != nullptr && type != nullptr && object->IsDerivedFrom(type))
        return object;
    ErrorString(FormatString("The resource %s could not be loaded from the resource file!", name.c_str()).c_str());
    return nullptr;
}

int32_t BuiltinResourceTable::GetResourceInstanceID(const Vuruz::Type* type, const core::string& name) const
{
    const BuiltinResourceEntry* row = FindRow(type, name.c_str());
    return row != nullptr ? row->instanceID : 0;
}

void BuiltinResourceTable::UnloadResource(const Vuruz::Type* type, const core::string& name)
{
    const BuiltinResourceEntry* row = FindRow(type, name.c_str());
    if (row == nullptr || row->instanceID == 0)
        return;
    if (Object* object = InstanceIDToObjectMap::find(row->instanceID))
        DestroyObjectUnderLock(object);
}

void BuiltinResourceTable::UnloadAllResources()
{
    for (const BuiltinResourceEntry& row : m_Rows)
        if (row.instanceID != 0)
            if (Object* object = InstanceIDToObjectMap::find(row.instanceID))
                DestroyObjectUnderLock(object);
    m_Rows.clear();
}

void BuiltinResourceTable::Reset()
{
    UnloadAllResources();
    m_FileName.clear();
    m_Ready = false;
}

BuiltinResourceTable& GetBuiltinResourceTable()
{
    return s_BuiltinResourceTable.Get();
}

void InitializeBuiltinResources()
{
    GetBuiltinResourceTable().Initialize();
}

ScriptingObjectPtr GetBuiltinResourceForScripting(ScriptingObjectPtr type, const core::string& name)
{
    if (name.empty())
        scripting_raise_exception(CreateArgumentException("Invalid path"));
    ScriptingClassPtr klass = scripting_class_from_reflection_type(type);
    const Vuruz::Type* nativeType = klass != nullptr ? FindNativeTypeForScriptingClass(klass) : nullptr;
    Object* object = GetBuiltinResourceTable().GetResource(nativeType, name);
    if (object == nullptr)
        return nullptr;
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(object);
    if (wrapper == nullptr || !ScriptingClassIsOrDerivesFrom(scripting_object_get_class(wrapper), klass))
        return nullptr;
    return wrapper;
}
