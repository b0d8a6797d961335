#pragma once
#include "Runtime/BaseClasses/IWind.h"

// The process's wind service over the zones linked into it. Created at static initialisation (or on
// first use) and registered as the wind interface; the clean-up unlinks what is left and unregisters.
class WindManager : public IWind
{
public:
    WindManager();
    ~WindManager() override;

    static WindManager& Get();

    Vector4f ComputeWindForce(const AABB& bounds) override;
    Vector3f ComputeWindDirection(const AABB& bounds, int32_t mode) override;
    WindSource* GetWindSources() override { return m_Head.next == &m_Head ? nullptr : m_Head.next; }
    WindSource* GetWindSourceData(GameObject& gameObject) override;

    // Main thread; a source is in at most one list.
    void AddSource(WindSource& source);
    void RemoveSource(WindSource& source);

    // Force of one source at time t (seconds since the level was loaded).
    static Vector4f ComputeWindSourceForce(const WindSource& source, const AABB& bounds, float time);
    // False when a spherical source does not reach the box.
    static bool ComputeWindSourceDirection(const WindSource& source, const AABB& bounds, Vector3f& direction);

private:
    // Only the links are used; an empty list points to itself.
    WindSource m_Head;
};

// The manager last constructed and not yet destroyed, or null.
WindManager* GetWindManager();

// Creates the manager and so registers the wind interface.
void InstallWindManager();
