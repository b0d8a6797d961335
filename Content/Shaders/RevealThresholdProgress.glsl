#version 300 es
// As the plain progress, but only texels where the picture is more opaque than the threshold count:
// pictures with transparent borders reach a full reveal without painting the empty corners.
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
uniform highp sampler2D _SurfaceTex;
uniform highp float _Threshold;
out vec4 SV_Target0;
void main()
{
    ivec2 size = textureSize(_MaskTex, 0);
    ivec2 stride = max(size / 64, ivec2(1));
    vec2 texel = 1.0 / vec2(size);
    float painted = 0.0;
    float count = 0.0;
    for (int y = 0; y < size.y; y += stride.y)
        for (int x = 0; x < size.x; x += stride.x)
        {
            vec2 at = (vec2(x, y) + 0.5) * texel;
            if (texture(_SurfaceTex, at).a <= _Threshold)
                continue;
            painted += texelFetch(_MaskTex, ivec2(x, y), 0).r;
            count += 1.0;
        }
    float fraction = count > 0.0 ? painted / count : 1.0;
    if (fraction < 1.0)
        fraction = min(fraction, 254.0 / 255.0);
    SV_Target0 = vec4(fraction, 0.0, 0.0, 1.0);
}
#endif
