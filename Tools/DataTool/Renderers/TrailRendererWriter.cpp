/*
 * Stores a trail renderer in either of two layouts. Version 2 serializes the live component
 * itself; version 1 goes through StoredTrailRendererVersion1, whose Transfer writes the base
 * Renderer fields and then values worked out from the line parameters. AddTrailRendererObject
 * refuses other versions before a body is made.
 */
#include "Tools/DataTool/Renderers/TrailRendererWriter.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Tools/DataTool/Renderers/StoredLineParameters.h"

namespace
{
struct StoredDeprecatedColors
{
    gradient_transfer::PackedKey colors[5];

    static const char* GetTypeString() { return "DeprecatedColors"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The brackets are part of the names: each colour is a field of its own, not an array
        // element.
        static const char* const kNames[5] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]"};
        for (int i = 0; i < 5; ++i)
            transfer.Transfer(colors[i], kNames[i]);
    }
};

struct StoredTrailRendererVersion1
{
    TrailRenderer* renderer;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TrailRenderer& r = *renderer;
        r.Renderer::TransferFields(transfer);
        transfer.SetVersion(1);
        const LineParameters& parameters = r.GetParameters();
        float time = r.GetTime();
        float startWidth = parameters.GetStartWidth(), endWidth = parameters.GetEndWidth();
        StoredDeprecatedColors colors;
        // Steps of 0.25 are exact in binary, so the last key samples the gradient at exactly 1.
        for (int i = 0; i < 5; ++i)
            colors.colors[i] = StoredColorAt(parameters, static_cast<float>(i) * 0.25f);
        float minVertexDistance = r.GetMinVertexDistance();
        bool autodestruct = r.GetAutodestruct();
        // The order of these transfers is the stored layout, so moving one changes the bytes of
        // version 1 bodies.
        transfer.Transfer(time, "m_Time");
        transfer.Transfer(startWidth, "m_StartWidth");
        transfer.Transfer(endWidth, "m_EndWidth");
        transfer.Transfer(colors, "m_Colors");
        transfer.Transfer(minVertexDistance, "m_MinVertexDistance");
        transfer.Transfer(autodestruct, "m_Autodestruct");
        // Pads after the flag, which need not end on an aligned position.
        transfer.Align();
    }
};
} // namespace

ObjectBody MakeTrailRendererBody(TrailRenderer& renderer, int version)
{
    if (version >= 2)
        return MakeObjectBody(static_cast<Object&>(renderer));
    // Only borrows the renderer, and carries no type string, so the class name is passed beside
    // it.
    StoredTrailRendererVersion1 stored{&renderer};
    return MakeObjectBody(stored, TypeRecords::TrailRenderer.GetName());
}

bool AddTrailRendererObject(SerializedFileWriter& writer, int64_t localID, TrailRenderer& renderer, int version,
                            std::string* error)
{
    if (version != 1 && version != 2)
    {
        if (error != nullptr)
            *error = "trail renderers are written with versions 1 and 2 only";
        return false;
    }
    return writer.AddObject(localID, TypeRecords::TrailRenderer.GetPersistentTypeID(),
                            MakeTrailRendererBody(renderer, version), error);
}
