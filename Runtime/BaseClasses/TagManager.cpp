/*
 * Translates tag and layer names to numbers and back, and orders the sorting layers around the one
 * with ID 0. ResetFields lays down the built-in entries, and a load runs it first and then adds
 * the stored names through the same Register functions, where the first definition wins. Tags live
 * in two maps, layers in a map and a fixed array, and both sides are filled together. Sorting
 * layer lookups depend on m_DefaultSortingLayerPosition, so a change to the list has to be
 * followed by EnsureDefaultSortingLayer. Scripts come in through TagFromString, which turns
 * failures into exception requests.
 */
#include "Runtime/BaseClasses/TagManager.h"
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"

namespace
{
struct BuiltInName
{
    uint32_t index;
    const char* name;
};

// Registration order is part of the behaviour: a later duplicate loses to an earlier entry.
const BuiltInName kBuiltInTags[] = {
    {0, "Untagged"},   {1, "Respawn"},        {2, "Finish"}, {3, "EditorOnly"},
    {5, "MainCamera"}, {7, "GameController"}, {6, "Player"},
};
const BuiltInName kBuiltInLayers[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
};

const char kDefaultSortingLayerName[] = "Default";

// Runs during static initialisation and hands the class system the factory and instance size for
// this type; the other three hooks stay null.
const bool s_TagManagerHooksSet = SetNativeClassHooks(
    TypeRecords::TagManager, NativeClassHooks{&NativeObjectFactory<TagManager>,
                                              static_cast<int32_t>(sizeof(TagManager)), nullptr, nullptr, nullptr});

// The name lookups return references, so a miss needs a string that outlives the call.
const core::string& EmptyName()
{
    static const core::string empty;
    return empty;
}
} // namespace

// Leaves the tables empty: the built-in names and the "Default" sorting layer appear only once
// ResetFields has run.
TagManager::TagManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_DefaultSortingLayerPosition(0)
{
    (void)s_TagManagerHooksSet;
}

TagManager::~TagManager() = default;

const Vuruz::Type* TagManager::GetType() const
{
    return &TypeRecords::TagManager;
}

const Vuruz::Type* TagManager::GetStaticType()
{
    return &TypeRecords::TagManager;
}

bool TagManager::GetFlagSlotB() const
{
    return true;
}

// Everything is cleared before the built-in entries go in; otherwise a second reset would report
// each of them as a duplicate.
void TagManager::ResetFields()
{
    GlobalGameManager::ResetFields();
    m_StringToTag.clear();
    m_TagToString.clear();
    m_StringToLayer.clear();
    for (core::string& name : m_LayerNames)
        name.clear();
    m_SortingLayers.clear();
    SortingLayerEntry defaultLayer;
    defaultLayer.name = kDefaultSortingLayerName;
    m_SortingLayers.push_back(defaultLayer);
    m_DefaultSortingLayerPosition = 0;

    for (const BuiltInName& tag : kBuiltInTags)
        RegisterDefaultTag(static_cast<int32_t>(tag.index), core::string(tag.name));
    for (const BuiltInName& layer : kBuiltInLayers)
        RegisterDefaultLayer(layer.index, core::string(layer.name));
}

void TagManager::RegisterDefaultTag(int32_t index, const core::string& name)
{
    // The two directions are filled independently. If "Foo" is stored at 20000 and again at 20001,
    // the name keeps answering 20000 while both indices answer "Foo". Repeated empty names are
    // expected in stored lists and are not logged.
    if (!m_StringToTag.insert(std::make_pair(name, index)).second && !name.empty())
        DebugStringToFile(("Default GameObject Tag: " + name + " already registered").c_str(), __FILE__, __LINE__,
                          kLogModeLog, GetInstanceID());
    if (!m_TagToString.insert(std::make_pair(static_cast<uint32_t>(index), name)).second)
        DebugStringToFile(("Default GameObject Tag for name: " + name + " already registered").c_str(), __FILE__,
                          __LINE__, kLogModeLog, GetInstanceID());
}

void TagManager::RegisterDefaultLayer(uint32_t layer, const core::string& name)
{
    // Loading passes only 8 to 31; anything else would write past the name table.
    if (layer >= kLayerCount)
    {
        ErrorStringObject("Layer index out of bounds", GetInstanceID());
        return;
    }
    if (!m_StringToLayer.insert(std::make_pair(name, static_cast<int32_t>(layer))).second && !name.empty())
        DebugStringToFile(("Default GameObject BitMask: " + name + " already registered").c_str(), __FILE__, __LINE__,
                          kLogModeLog, GetInstanceID());
    // An empty slot counts as free. A taken one keeps its name, so a stored list cannot rename a
    // layer that already has one.
    if (!m_LayerNames[layer].empty())
        DebugStringToFile(("Default GameObject BitMask for name: " + name + " already registered").c_str(), __FILE__,
                          __LINE__, kLogModeLog, GetInstanceID());
    else
        m_LayerNames[layer] = name;
}

int32_t TagManager::StringToTag(const core::string& name) const
{
    NameToIndexMap::const_iterator found = m_StringToTag.find(name);
    return found != m_StringToTag.end() ? found->second : -1;
}

// A found name is a reference into the map, so it holds only until the entries are cleared by
// ResetFields.
const core::string& TagManager::TagToString(uint32_t tag) const
{
    IndexToNameMap::const_iterator found = m_TagToString.find(tag);
    return found != m_TagToString.end() ? found->second : EmptyName();
}

int32_t TagManager::NameToLayer(const core::string& name) const
{
    NameToIndexMap::const_iterator found = m_StringToLayer.find(name);
    return found != m_StringToLayer.end() ? found->second : -1;
}

const core::string& TagManager::LayerToName(uint32_t layer) const
{
    if (layer >= kLayerCount)
    {
        ErrorString("Layer index out of bounds");
        return EmptyName();
    }
    return m_LayerNames[layer];
}

void TagManager::RegisterStoredTags(const dynamic_array<core::string>& tags)
{
    for (size_t i = 0; i < tags.size(); ++i)
        RegisterDefaultTag(kFirstUserTag + static_cast<int32_t>(i), tags[i]);
}

void TagManager::RegisterStoredLayers(const dynamic_array<core::string>& layers)
{
    // Copes with lists of any length: 10 stored names register layers 8 and 9, 8 or fewer register
    // nothing, and entries past the 32nd are dropped.
    const size_t count = layers.size() < kLayerCount ? layers.size() : kLayerCount;
    for (size_t layer = kFirstUserLayer; layer < count; ++layer)
        RegisterDefaultLayer(static_cast<uint32_t>(layer), layers[layer]);
}

void TagManager::GetStoredTags(dynamic_array<core::string>& tags, bool skipEmptyNames) const
{
    // The map is sorted by index, so this walks 20000 to 30000, both included, in order and passes
    // over the built-in tags below. Names are appended; the caller's list is not cleared.
    IndexToNameMap::const_iterator it = m_TagToString.lower_bound(static_cast<uint32_t>(kFirstUserTag));
    const IndexToNameMap::const_iterator end = m_TagToString.upper_bound(static_cast<uint32_t>(kLastUserTag));
    for (; it != end; ++it)
    {
        // Skipping closes the gap: "A", "", "B" at 20000 to 20002 gives a list of "A", "B", which
        // RegisterStoredTags would number 20000 and 20001. Keeping the empty names keeps the
        // numbers.
        if (skipEmptyNames && it->second.empty())
            continue;
        tags.push_back(it->second);
    }
}

void TagManager::SetSortingLayers(const dynamic_array<SortingLayerEntry>& layers)
{
    // The stored position still belongs to the old list until the next call has searched the new
    // one.
    m_SortingLayers = layers;
    EnsureDefaultSortingLayer();
}

// Finds the entry with ID 0 wherever the project placed it, by ID and not by name, and adds one if
// there is none.
void TagManager::EnsureDefaultSortingLayer()
{
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == 0)
        {
            m_DefaultSortingLayerPosition = static_cast<int32_t>(i);
            return;
        }
    }
    // Renderers that never chose a layer hold ID 0: it must always resolve.
    SortingLayerEntry defaultLayer;
    // Only the name is set, so the ID is the one a default-constructed entry has, and that has to
    // be 0.
    defaultLayer.name = kDefaultSortingLayerName;
    // Put in front, the new entry shifts the others up by one, so they all get values above 0.
    m_SortingLayers.insert(m_SortingLayers.begin(), defaultLayer);
    m_DefaultSortingLayerPosition = 0;
}

uint32_t TagManager::GetSortingLayerUniqueIDFromValue(int32_t value) const
{
    // With IDs 7, 0, 9 the default position is 1: value -1 gives ID 7, value 1 gives ID 9, and
    // value 2 lands on index 3 and answers 0. The sum is 64-bit so that an extreme value cannot
    // overflow.
    const int64_t index = static_cast<int64_t>(value) + m_DefaultSortingLayerPosition;
    if (index < 0 || index >= static_cast<int64_t>(m_SortingLayers.size()))
        return 0;
    return m_SortingLayers[static_cast<size_t>(index)].uniqueID;
}

int32_t TagManager::GetSortingLayerValueFromUniqueID(uint32_t id) const
{
    // The default layer has value 0 by definition, so no search is needed. An unknown ID also ends
    // at 0; IsValidSortingLayerID tells the two apart.
    if (id == 0)
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == id)
            return static_cast<int32_t>(i) - m_DefaultSortingLayerPosition;
    }
    return 0;
}

uint32_t TagManager::GetSortingLayerUniqueIDFromName(const core::string& name) const
{
    if (name.empty())
        return 0;
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        // Names need not be unique here; the earliest entry in the list wins.
        if (entry.name == name)
            return entry.uniqueID;
    }
    return 0;
}

bool TagManager::IsValidSortingLayerID(uint32_t id) const
{
    // ID 0 is valid even before a list has been set up.
    if (id == 0)
        return true;
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.uniqueID == id)
            return true;
    }
    return false;
}

TagManager& GetTagManager()
{
    // Dereferences without a check, so callers that may run before the manager exists need
    // GetTagManagerPtr.
    return *GetTagManagerPtr();
}

TagManager* GetTagManagerPtr()
{
    return static_cast<TagManager*>(GetManagerFromContext(ManagerContext::kTagManager));
}

int32_t TagFromString(const char* name, ScriptingExceptionRequest& exception)
{
    if (name == nullptr || name[0] == '\0')
    {
        exception.kind = ScriptingExceptionRequest::kArgumentException;
        exception.message = "Tag: tag name is null or empty.";
        return -1;
    }
    // Before "globalgamemanagers" is read (or in a program without it) no tag is defined at all.
    const TagManager* manager = static_cast<TagManager*>(GetManagerFromContext(ManagerContext::kTagManager));
    if (manager == nullptr)
    {
        exception.kind = ScriptingExceptionRequest::kEngineException;
        exception.message = Format("Tag: %s cannot be looked up before the tag manager is loaded.", name);
        return -1;
    }
    const int32_t tag = manager->StringToTag(core::string(name));
    // On success the exception is left untouched, so the caller has to pass one whose kind is
    // still kNone to tell the outcomes apart.
    if (tag == -1)
    {
        exception.kind = ScriptingExceptionRequest::kEngineException;
        exception.message = Format("Tag: %s is not defined.", name);
    }
    return tag;
}

// --- Serialized form -----------------------------------------------------------------------------------

template <> struct SerializeTraits<SortingLayerEntry>
{
    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template <class TransferFunction> static void Transfer(SortingLayerEntry& entry, TransferFunction& transfer)
    {
        transfer.Transfer(entry.name, "name");
        transfer.Transfer(entry.uniqueID, "uniqueID");
    }
};

namespace
{
constexpr int32_t kTagManagerVersion = 2;
// Version 1 stored one field per layer instead of the "layers" list.
constexpr int32_t kVersionWithLayerFields = 1;
// The version 1 field names change at this layer: "Builtin Layer 7" is followed by "User Layer 8".
constexpr uint32_t kBuiltinLayerCount = 8;
} // namespace

void TagManager::ReadLayersOfVersion1(ConvertingReadTransfer& transfer)
{
    for (uint32_t layer = 0; layer < kLayerCount; ++layer)
    {
        const bool builtin = layer < kBuiltinLayerCount;
        const core::string field = Format(builtin ? "Builtin Layer %d" : "User Layer %d", static_cast<int>(layer));
        // Starts from the current name, and the field is registered only if it was really found,
        // so a missing one changes nothing.
        core::string name = m_LayerNames[layer];
        transfer.Transfer(name, field.c_str());
        // The engine owns its layers: stored names for them are never used.
        if (!builtin && transfer.DidReadLastField())
            RegisterDefaultLayer(layer, name);
    }
}

template <class TransferFunction> void TagManager::TransferFields(TransferFunction& transfer)
{
    GlobalGameManager::TransferFields(transfer);
    transfer.SetVersion(kTagManagerVersion);
    constexpr bool kIsBinaryRead = std::is_same<TransferFunction, BinaryStreamReadTransfer>::value;
    constexpr bool kIsConvertingRead = std::is_same<TransferFunction, ConvertingReadTransfer>::value;
    // Tags, layers and sorting layers hold names and numbers but no object references, so there is
    // nothing to remap.
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else if constexpr (kIsBinaryRead || kIsConvertingRead)
    {
        // Stored entries are added to the built-in ones, never replace them.
        ResetFields();
        dynamic_array<core::string> tags(kMemTempAlloc);
        transfer.Transfer(tags, "tags");
        // Only the converting read can meet data without the field; the binary read takes it as
        // present. Its sequence of fields must match the writing branch below.
        bool present = true;
        if constexpr (kIsConvertingRead)
            present = transfer.DidReadLastField();
        if (present)
            RegisterStoredTags(tags);

        if constexpr (kIsConvertingRead)
        {
            if (transfer.IsOldVersion(kVersionWithLayerFields))
                ReadLayersOfVersion1(transfer);
            else
            {
                dynamic_array<core::string> layers(kMemTempAlloc);
                for (const core::string& name : m_LayerNames)
                    layers.push_back(name);
                transfer.Transfer(layers, "layers");
                if (transfer.DidReadLastField())
                    RegisterStoredLayers(layers);
            }
        }
        else
        {
            dynamic_array<core::string> layers(kMemTempAlloc);
            transfer.Transfer(layers, "layers");
            RegisterStoredLayers(layers);
        }

        // The copy begins as the reset list, so if a converting read leaves it unchanged, the
        // "Default" layer alone remains.
        dynamic_array<SortingLayerEntry> sortingLayers(m_SortingLayers, kMemTempAlloc);
        transfer.Transfer(sortingLayers, "m_SortingLayers");
        SetSortingLayers(sortingLayers);
    }
    else
    {
        dynamic_array<core::string> tags(kMemTempAlloc);
        GetStoredTags(tags, (transfer.GetFlags() & kReadWriteFromSerializedFile) != 0);
        transfer.Transfer(tags, "tags");
        dynamic_array<core::string> layers(kMemTempAlloc);
        // All 32 names are written, empty and built-in ones too, because a name's position is its
        // layer number.
        for (const core::string& name : m_LayerNames)
            layers.push_back(name);
        transfer.Transfer(layers, "layers");
        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    }
}
IMPLEMENT_OBJECT_TRANSFER(TagManager)
