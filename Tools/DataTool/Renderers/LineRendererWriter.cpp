#include "Tools/DataTool/Renderers/LineRendererWriter.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineRenderer.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Tools/DataTool/Renderers/StoredLineParameters.h"

namespace
{
struct StoredLineParametersVersion1
{
    const LineParameters* parameters;

    static const char* GetTypeString() { return "LineParameters"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        LineParameters& p = const_cast<LineParameters&>(*parameters);
        transfer.SetVersion(1);
        float startWidth = p.GetStartWidth(), endWidth = p.GetEndWidth();
        gradient_transfer::PackedKey startColor = StoredColorAt(p, 0.0f), endColor = StoredColorAt(p, 1.0f);
        transfer.Transfer(startWidth, "startWidth");
        transfer.Transfer(endWidth, "endWidth");
        transfer.Transfer(startColor, "m_StartColor");
        transfer.Transfer(endColor, "m_EndColor");
        transfer.Transfer(p.numCornerVertices, "numCornerVertices");
        transfer.Transfer(p.numCapVertices, "numCapVertices");
        transfer.Transfer(p.alignment, "alignment");
        transfer.Transfer(p.textureMode, "textureMode");
        transfer.Transfer(p.generateLightingData, "generateLightingData");
        transfer.Align();
    }
};

struct StoredLineRendererVersion1
{
    LineRenderer* renderer;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        LineRenderer& r = *renderer;
        r.Renderer::TransferFields(transfer);
        dynamic_array<Vector3f> positions = r.GetPositions();
        StoredLineParametersVersion1 parameters{&r.GetParameters()};
        bool worldSpace = r.GetUseWorldSpace();
        bool loop = r.GetLoop();
        transfer.Transfer(positions, "m_Positions");
        transfer.Align();
        transfer.Transfer(parameters, "m_Parameters");
        transfer.Transfer(worldSpace, "m_WorldSpace");
        transfer.Transfer(loop, "m_Loop");
        transfer.Align();
    }
};
} // namespace

ObjectBody MakeLineRendererBody(LineRenderer& renderer, int version)
{
    if (version >= 3)
        return MakeObjectBody(static_cast<Object&>(renderer));
    StoredLineRendererVersion1 stored{&renderer};
    return MakeObjectBody(stored, TypeRecords::LineRenderer.GetName());
}

bool AddLineRendererObject(SerializedFileWriter& writer, int64_t localID, LineRenderer& renderer, int version,
                           std::string* error)
{
    if (version != 1 && version != 3)
    {
        if (error != nullptr)
            *error = "line renderers are written with parameters of version 1 or 3 only";
        return false;
    }
    return writer.AddObject(localID, TypeRecords::LineRenderer.GetPersistentTypeID(),
                            MakeLineRendererBody(renderer, version), error);
}
