#pragma once
#include <cstdint>
#include <map>
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/SortingLayerEntry.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/STLAllocator.h"

// An exception that a binding raises in the calling script once the native call has returned.
struct ScriptingExceptionRequest
{
    enum Kind : int32_t
    {
        kNone = 0,
        kArgumentException,
        kEngineException,
    };
    Kind kind = kNone;
    core::string message;
};

// Names the tags and the 32 layers that game objects carry as numbers, and keeps the ordered list
// of sorting layers. Built-in entries are registered first; the project's come from its settings.
class TagManager : public GlobalGameManager
{
public:
    static constexpr uint32_t kLayerCount = 32;
    // Layers below this are the engine's; stored names for them are ignored.
    static constexpr uint32_t kFirstUserLayer = 8;
    static constexpr int32_t kFirstUserTag = 20000;
    static constexpr int32_t kLastUserTag = 30000;

    TagManager(MemLabelId label, ObjectCreationMode mode);
    ~TagManager() override;

    void ResetFields() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    bool GetFlagSlotB() const override;
    // Class version 2: "tags", "layers", "m_SortingLayers". Reads start from the built-in entries.
    DECLARE_OBJECT_TRANSFER()

    // Duplicates are reported as plain log messages and the first definition stays.
    void RegisterDefaultTag(int32_t index, const core::string& name);
    void RegisterDefaultLayer(uint32_t layer, const core::string& name);

    // -1 when unknown; the match is exact and case-sensitive.
    int32_t StringToTag(const core::string& name) const;
    // Empty when the index has no tag.
    const core::string& TagToString(uint32_t tag) const;
    int32_t NameToLayer(const core::string& name) const;
    // Above 31 logs an error and answers an empty name.
    const core::string& LayerToName(uint32_t layer) const;

    // What a load does with the stored lists: tags get 20000, 20001, ... in stored order; only
    // positions 8 to 31 of the layers name a layer.
    void RegisterStoredTags(const dynamic_array<core::string>& tags);
    void RegisterStoredLayers(const dynamic_array<core::string>& layers);
    // The project's tags in index order, as they are stored; empty names left out when asked.
    void GetStoredTags(dynamic_array<core::string>& tags, bool skipEmptyNames) const;

    // --- Sorting layers ---------------------------------------------------------------------------
    // Replaces the list, then makes sure the "Default" layer (ID 0) is in it.
    void SetSortingLayers(const dynamic_array<SortingLayerEntry>& layers);
    void EnsureDefaultSortingLayer();
    const dynamic_array<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    int32_t GetDefaultSortingLayerPosition() const { return m_DefaultSortingLayerPosition; }

    // Values are positions relative to the default layer; unknown inputs answer 0.
    uint32_t GetSortingLayerUniqueIDFromValue(int32_t value) const;
    int32_t GetSortingLayerValueFromUniqueID(uint32_t id) const;
    uint32_t GetSortingLayerUniqueIDFromName(const core::string& name) const;
    bool IsValidSortingLayerID(uint32_t id) const;

private:
    void ReadLayersOfVersion1(ConvertingReadTransfer& transfer);

    typedef std::map<core::string, int32_t, StringLessThan,
                     stl_allocator<std::pair<const core::string, int32_t>, ResourceId>>
        NameToIndexMap;
    typedef std::map<uint32_t, core::string, std::less<uint32_t>,
                     stl_allocator<std::pair<const uint32_t, core::string>, ResourceId>>
        IndexToNameMap;

    NameToIndexMap m_StringToTag;
    IndexToNameMap m_TagToString;
    NameToIndexMap m_StringToLayer;
    core::string m_LayerNames[kLayerCount];
    dynamic_array<SortingLayerEntry> m_SortingLayers;
    int32_t m_DefaultSortingLayerPosition;
};

// The manager in context slot 2.
TagManager& GetTagManager();
// Null before the global managers are read (tools, tests of single components).
TagManager* GetTagManagerPtr();

// The tag index of a name for a script: a null or empty name asks for an argument exception, an
// unknown one, or any name while there is no tag manager, for an engine exception; all answer -1.
int32_t TagFromString(const char* name, ScriptingExceptionRequest& exception);
