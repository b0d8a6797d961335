#pragma once
#include <cstdint>

class SharedMeshData;

// Counted references of one mesh in a row (a record's submeshes, shared meshes), taken or let go of
// at once when the mesh changes and at the end.
class CanvasMeshReferenceRun
{
public:
    explicit CanvasMeshReferenceRun(bool take) : m_Take(take) {}
    ~CanvasMeshReferenceRun() { Flush(); }
    CanvasMeshReferenceRun(const CanvasMeshReferenceRun&) = delete;
    CanvasMeshReferenceRun& operator=(const CanvasMeshReferenceRun&) = delete;

    void Count(SharedMeshData* mesh)
    {
        if (mesh != m_Mesh)
        {
            Flush();
            m_Mesh = mesh;
        }
        ++m_Length;
    }

private:
    void Flush();

    bool m_Take;
    SharedMeshData* m_Mesh = nullptr;
    int32_t m_Length = 0;
};
