/*
 * Turns a configuration response into typed values and tells listeners what came of it. Ingest
 * hashes the text and, only when the hash differs from the remembered one, has Apply rebuild the
 * settings and call the section lists; the updated listeners follow in either case. Settings, hash
 * and section lists share one recursive lock, which Ingest holds across Apply and gives up before
 * the updated listeners run. Pointers into the settings last only until the next applied response.
 */
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsStore.h"
#include <cstring>
#include <tuple>
#include "Modules/JSONSerialize/JsonRead.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/SpookyHash.h"

namespace
{
// Levels below the deepest kept one become null: conversion and the tree's destruction recurse, and
// a response from the network must not decide how deep.
void Convert(const JsonValue& json, RemoteValue& out, uint32_t depth)
{
    // A section's own value is depth 0, so containers at depths 0 to 63 are kept and one at depth
    // 64 becomes null; scalars at depth 64 still convert.
    if (depth >= RemoteSettingsStore::kMaxDepth && (json.IsObject() || json.IsArray()))
    {
        out.SetNull();
        return;
    }
    // The narrowest form is tested first: 7 is stored as Int32, while 3000000000 fails IsInt and
    // lands in Int64.
    if (json.IsInt())
        out.SetInt32(json.GetInt());
    else if (json.IsUint() || json.IsInt64())
        out.SetInt64(json.IsInt64() ? json.GetInt64() : static_cast<int64_t>(json.GetUint()));
    else if (json.IsUint64())
        out.SetUInt64(json.GetUint64());
    else if (json.IsDouble())
        out.SetDouble(json.GetDouble());
    else if (json.IsBool())
        out.SetBool(json.IsTrue());
    else if (json.IsString())
        out.SetText(core::string(json.GetString()));
    else if (json.IsObject())
    {
        RemoteValueMap& members = out.SetObject();
        for (JsonValue::ConstMemberIterator it = json.MemberBegin(); it != json.MemberEnd(); ++it)
            Convert(it->value, members[core::string(it->name.GetString(), it->name.GetStringLength())], depth + 1);
    }
    else if (json.IsArray())
    {
        RemoteValueArray& items = out.SetArray(json.Size());
        for (rapidjson::SizeType i = 0; i < json.Size(); ++i)
            Convert(json[i], items[i], depth + 1);
    }
    else
        out.SetNull();
}
} // namespace

RemoteSettingsStore::RemoteSettingsStore() : m_RefCount(1), m_FromNetwork(0) {}

RemoteSettingsStore::~RemoteSettingsStore() = default;

void RemoteSettingsStore::AddRef()
{
    m_RefCount.fetch_add(1, std::memory_order_relaxed);
}

void RemoteSettingsStore::Release()
{
    // fetch_sub returns the count before the drop, so 1 means this was the last holder;
    // acquire-release ordering lets the deleting thread see the other holders' earlier writes.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        VZ_DELETE(this, kMemCloudService);
}

RemoteSettingsStore::SectionCallbacks& RemoteSettingsStore::GetSectionList(const core::string& name)
{
    // Map nodes never move, so the array stays where listeners registered. Locked against an ingest
    // walking the lists on the worker.
    Mutex::AutoLock lock(m_Lock);
    // Builds the list inside its map node, with no copy or move; a known name returns the list it
    // already has.
    return m_SectionLists.emplace(std::piecewise_construct, std::forward_as_tuple(name), std::forward_as_tuple())
        .first->second;
}

void RemoteSettingsStore::Ingest(core::string_ref content, bool fromNetwork, bool ok, int32_t status)
{
    bool changed = false;
    if (ok)
    {
        Hash128 hash;
        SpookyHash128(content.data(), content.size(), hash);
        Mutex::AutoLock lock(m_Lock);
        if (hash.u64[0] != m_ContentHash.u64[0] || hash.u64[1] != m_ContentHash.u64[1])
        {
            m_ContentHash = hash;
            Apply(content, fromNetwork);
            changed = true;
        }
    }
    // Outside the lock, and also after a failed or unchanged response, which reports changed as
    // false.
    m_Updated.Invoke(fromNetwork, changed, status);
}

void RemoteSettingsStore::ClearHash()
{
    Mutex::AutoLock lock(m_Lock);
    m_ContentHash = Hash128();
}

void RemoteSettingsStore::Apply(core::string_ref content, bool fromNetwork)
{
    core::string text(content.data(), content.size());
    JSONRead reader(text.data(), 0, false);
    Mutex::AutoLock lock(m_Lock);
    m_FromNetwork = fromNetwork ? 1 : 0;
    // Destroys the values that section pointers refer to; watchers called below look theirs up
    // again before Ingest frees the lock.
    m_Settings.clear();
    const JsonValue* root = reader.GetCurrentNode();
    if (reader.ParseErrorCode() == 0 && root->IsObject())
    {
        for (JsonValue::ConstMemberIterator it = root->MemberBegin(); it != root->MemberEnd(); ++it)
            Convert(it->value, m_Settings[core::string(it->name.GetString(), it->name.GetStringLength())], 0);
    }
    // Listeners run under the lock, so what they write is read under it too; it is recursive, so they
    // may look at the settings themselves.
    for (auto& section : m_SectionLists)
    {
        // The lists of absent sections are called too, so their listeners learn that a section has
        // gone; present is true for a value of any kind, even null.
        const bool present = m_Settings.find(section.first) != m_Settings.end();
        section.second.Invoke(section.first.c_str(), reader, fromNetwork, present);
    }
}

bool RemoteSettingsStore::CopyValue(const core::string& key, RemoteValue& out)
{
    Mutex::AutoLock lock(m_Lock);
    RemoteValueMap::const_iterator it = m_Settings.find(key);
    if (it == m_Settings.end())
        return false;
    out = it->second;
    return true;
}

uint64_t RemoteSettingsStore::GetFromNetwork()
{
    Mutex::AutoLock lock(m_Lock);
    return m_FromNetwork;
}

const RemoteValueMap* RemoteSettingsStore::FindObject(const RemoteValueMap& map, const core::string& key)
{
    RemoteValueMap::const_iterator it = map.find(key);
    if (it == map.end() || it->second.GetKind() != RemoteValue::kObject)
        return nullptr;
    return &it->second.GetMembers();
}
