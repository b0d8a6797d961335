/*
 * Places an array of transforms on a grid once, at Start, so later changes to the grid's fields
 * move nothing.
 */
#include "Game/GridArranger.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

void GridArranger_Start(GridArranger* self)
{
    // A null array counts as empty, and the first cell then ends the method.
    const int64_t count = self->items != nullptr ? scripting_array_length(self->items) : 0;
    for (int32_t r = 0; r < self->rows; ++r)
        for (int32_t c = 0; c < self->columns; ++c)
        {
            // Widened before multiplying, so large grids cannot overflow 32 bits. With 3 columns,
            // row 1 and column 2 give item 5.
            const int64_t index = static_cast<int64_t>(r) * self->columns + c;
            // Indexes only rise, so nothing is left for later cells either. Items beyond rows *
            // columns keep their own position.
            if (index >= count)
                return;
            auto* item = *static_cast<VuruzEngine_Transform**>(
                scripting_array_element_address(self->items, sizeof(VuruzEngine_Transform*), static_cast<uintptr_t>(index)));
            // The engine's own test also rejects destroyed objects, which a null check would miss.
            // With spacings 2 and 1.5, item 5 above lands at (4, -1.5, 0).
            if (EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(item)))
                Transform_set_position(item, VuruzEngine_Vector3{c * self->spacingX, -(r * self->spacingY), 0.0f});
        }
}

VO2ROD_CLASS_BEGIN(GridArranger, VUZ_GAME_IMAGE, "", "GridArranger", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(columns, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(rows, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(spacingX, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(spacingY, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(items, "VuruzEngine.Transform[]", kFieldAttrPublic);
    VO2ROD_METHOD("Start", GridArranger_Start, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
