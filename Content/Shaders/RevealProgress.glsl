#version 300 es
// Drawn as a quad over a one-pixel target: the painted fraction of the mask in red. At most 64 by 64
// texels are read, evenly spaced; a mask not painted everywhere stays below 255 in the red byte, so
// that rounding never reports a full reveal early.
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
void main()
{
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _MaskTex;
out vec4 SV_Target0;
void main()
{
    ivec2 size = textureSize(_MaskTex, 0);
    ivec2 stride = max(size / 64, ivec2(1));
    float painted = 0.0;
    float count = 0.0;
    for (int y = 0; y < size.y; y += stride.y)
        for (int x = 0; x < size.x; x += stride.x)
        {
            painted += texelFetch(_MaskTex, ivec2(x, y), 0).r;
            count += 1.0;
        }
    float fraction = painted / max(count, 1.0);
    if (fraction < 1.0)
        fraction = min(fraction, 254.0 / 255.0);
    SV_Target0 = vec4(fraction, 0.0, 0.0, 1.0);
}
#endif
