#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"

namespace
{
// Records for parameter classes that this build does not register: they stay placeholders, yet
// keep the messages that share a class comparable with one another.
namespace AbsentClass
{
Vuruz::Type SpriteTilingProperty;
Vuruz::Type Collider;
Vuruz::Type ControllerColliderHit;
Vuruz::Type CompositeCollider2D;
Vuruz::Type Tilemap;
Vuruz::Type TileChangeData;
} // namespace AbsentClass
} // namespace

#define MESSAGE_NO_PARAMETER nullptr
#define MESSAGE_CLASS(name) &TypeRecords::name
#define MESSAGE_PSEUDO(name) &TypeRecords::PseudoType_##name
#define MESSAGE_ABSENT_CLASS(name) &AbsentClass::name

namespace EngineMessages
{
#define ENGINE_MESSAGE(name, options, parameterType, scriptParameterName)                                              \
    EngineMessage name(#name, options, parameterType, scriptParameterName);
#include "Runtime/BaseClasses/EngineMessages.inc"
#undef ENGINE_MESSAGE

int GetDeclaredMessageCount()
{
    int count = 0;
#define ENGINE_MESSAGE(name, options, parameterType, scriptParameterName) ++count;
#include "Runtime/BaseClasses/EngineMessages.inc"
#undef ENGINE_MESSAGE
    return count;
}
} // namespace EngineMessages
