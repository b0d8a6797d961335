#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// The per-application key-value store the player preferences live in. Values are typed: a read of
// another type than the one stored finds nothing. Main thread only.
class PreferencesStore
{
public:
    virtual ~PreferencesStore() = default;

    // False when the store refuses the value; the key then keeps what it held.
    virtual bool SetInt(const core::string& key, int32_t value) = 0;
    virtual bool SetFloat(const core::string& key, float value) = 0;
    virtual bool SetString(const core::string& key, const core::string& value) = 0;

    // False when the key is missing or holds another type.
    virtual bool GetInt(const core::string& key, int32_t& value) const = 0;
    virtual bool GetFloat(const core::string& key, float& value) const = 0;
    virtual bool GetString(const core::string& key, core::string& value) const = 0;
    virtual bool HasKey(const core::string& key) const = 0;

    virtual void DeleteAll() = 0;
    // Writes what changed to persistent storage; false when that failed (the stored copy is then
    // still the last one written).
    virtual bool Sync() = 0;
};
