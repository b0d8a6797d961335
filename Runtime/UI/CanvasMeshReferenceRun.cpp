/*
 * Hands the length of a run to the mesh as one AddRef or Release call, then restarts counting.
 */
#include "Runtime/UI/CanvasMeshReferenceRun.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"

void CanvasMeshReferenceRun::Flush()
{
    if (m_Mesh != nullptr && m_Length != 0)
    {
        if (m_Take)
            m_Mesh->AddRef(m_Length);
        else
            m_Mesh->Release(m_Length);
    }
    m_Length = 0;
}
