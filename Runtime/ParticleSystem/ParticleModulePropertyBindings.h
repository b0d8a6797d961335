#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/ParticleSystem/IParticleSystemModulePropertyBindings.h"

struct ParticlePropertyRow;

// The bindings of one module, served from its rows of the shared property list: each module's
// bindings class is this over the rows of its name.
class ParticleModulePropertyBindings : public IParticleSystemModulePropertyBindings
{
public:
    // The rows of the list in order, grouped by module.
    static size_t GetRowCount();

    void RegisterProperties(dynamic_array<ParticlePropertyEntry>& table) const override;
    float GetFloatValue(ParticleSystem& system, int32_t index) const override;
    void SetFloatValue(ParticleSystem& system, int32_t index, float value) const override;

    // Null for bindings without rows.
    const char* GetModuleName() const;
    int32_t GetPropertyCount() const { return static_cast<int32_t>(m_Properties.size()); }

protected:
    // The rows whose module class is named so; none for a name the list lacks.
    explicit ParticleModulePropertyBindings(const char* module);

private:
    // A property is one part of a row: a curve's scalar or min scalar, a gradient's channel.
    struct Property
    {
        uint16_t row;
        uint16_t part;
    };

    const ParticlePropertyRow* m_Rows;
    dynamic_array<Property> m_Properties;
};
