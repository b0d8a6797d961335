/*
 * Defines the listener class whose method counts calls and keeps the last fraction, and the loader
 * that reads a shader program file whole from the source tree.
 */
#include "Tests/Game/GLES/RevealScene.h"
#include <fstream>
#include <iterator>

namespace
{
void Listener_Heard(GameRevealTests_Listener* self, float fraction)
{
    ++self->calls;
    self->last = fraction;
}
} // namespace

VO2ROD_CLASS_BEGIN(GameRevealTests_Listener, VUZ_GAME_IMAGE, "GameRevealTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_FIELD(calls, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(last, "System.Single", kFieldAttrPublic);
    // NewListener finds this method by its name and its single parameter, so both must stay in
    // step.
    VO2ROD_METHOD("Heard", Listener_Heard, "System.Void", "System.Single", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream input(path, std::ios::binary);
    if (!input)
        return false;
    // An empty file still counts as read; on failure the caller's bytes stay untouched.
    bytes.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    return true;
}
} // namespace

bool LoadGameShaderFile(const std::string& file, std::vector<uint8_t>& bytes)
{
    return ReadFile(std::string(VURUZ_SOURCE_DIR) + "/Content/Shaders/" + file, bytes);
}
