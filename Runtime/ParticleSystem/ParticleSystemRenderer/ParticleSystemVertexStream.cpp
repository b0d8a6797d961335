#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemVertexStream.h"

int GetParticleStreamComponents(uint8_t stream)
{
    // Ids in groups of one to four components: X, XY, XYZ, XYZW.
    static const uint8_t kComponents[ParticleSystemVertexStream::kEnd] = {
        0, 0, 0, 0,             // position, normal, tangent, colour
        2, 2, 2, 2,             // UV to UV4
        1, 1, 3, 1,             // anim blend, anim frame, centre, vertex id
        1, 2, 3, 1, 3, 1, 3,    // sizes, rotations, rotation speeds
        3, 1, 1, 1,             // velocity, speed, age, inverse lifetime
        1, 2, 3, 4, 1, 2, 3, 4, // stable and varying random
        1, 2, 3, 4, 1, 2, 3, 4, // custom data
        1, 2, 3, 1, 2, 3,       // noise sum and impulse
    };
    return stream < ParticleSystemVertexStream::kEnd ? kComponents[stream] : 0;
}
