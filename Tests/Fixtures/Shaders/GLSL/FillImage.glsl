#version 310 es
// Writes one colour from a uniform into every texel of the image at binding 0.
layout(local_size_x = 1, local_size_y = 1) in;
layout(rgba8, binding = 0) writeonly uniform highp image2D _Result;
uniform highp vec4 _Value;
void main()
{
    imageStore(_Result, ivec2(gl_GlobalInvocationID.xy), _Value);
}
