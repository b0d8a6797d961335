#pragma once
#include <vector>
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsQuery.h"

// A collision world that hits wherever it is asked and records the queries that reached it.
class RecordingPhysicsQuery : public PhysicsQuery
{
public:
    struct Query
    {
        int32_t scene;
        Ray ray;
        float maxDistance;
        int32_t layerMask;
        QueryTriggerInteraction queryTriggerInteraction;
    };

    bool RaycastTest(const PhysicsSceneHandle& scene, const Ray& ray, float maxDistance, int32_t layerMask,
                     QueryTriggerInteraction queryTriggerInteraction) override
    {
        queries.push_back({scene.m_Handle, ray, maxDistance, layerMask, queryTriggerInteraction});
        return !hits.empty();
    }
    bool Raycast(const PhysicsSceneHandle& scene, const Ray& ray, float maxDistance, RaycastHit& hit, int32_t layerMask,
                 QueryTriggerInteraction queryTriggerInteraction) override
    {
        queries.push_back({scene.m_Handle, ray, maxDistance, layerMask, queryTriggerInteraction});
        if (hits.empty())
            return false;
        hit = hits.front();
        return true;
    }
    void RaycastAll(const PhysicsSceneHandle& scene, const Ray& ray, float maxDistance, int32_t layerMask,
                    QueryTriggerInteraction queryTriggerInteraction, dynamic_array<RaycastHit>& found) override
    {
        queries.push_back({scene.m_Handle, ray, maxDistance, layerMask, queryTriggerInteraction});
        for (const RaycastHit& hit : hits)
            found.push_back(hit);
    }

    std::vector<RaycastHit> hits;
    std::vector<Query> queries;
};

// A hit whose every field differs, so a copy that drops or shifts one shows.
inline RaycastHit DistinctHit(float seed)
{
    RaycastHit hit;
    hit.m_Point = Vector3f(seed, seed + 1.0f, seed + 2.0f);
    hit.m_Normal = Vector3f(0.0f, 1.0f, seed * 0.5f);
    hit.m_FaceID = static_cast<uint32_t>(seed) + 7u;
    hit.m_Distance = seed * 3.0f;
    hit.m_UV = Vector2f(0.25f, seed);
    hit.m_Collider = -static_cast<int32_t>(seed) - 100;
    return hit;
}

// Installs a query for the lifetime of the scope; the built-in one comes back afterwards.
class InstalledPhysicsQuery
{
public:
    explicit InstalledPhysicsQuery(PhysicsQuery& query) { GetPhysicsManager().SetPhysicsQuery(&query); }
    ~InstalledPhysicsQuery() { GetPhysicsManager().SetPhysicsQuery(nullptr); }
    InstalledPhysicsQuery(const InstalledPhysicsQuery&) = delete;
    InstalledPhysicsQuery& operator=(const InstalledPhysicsQuery&) = delete;
};
