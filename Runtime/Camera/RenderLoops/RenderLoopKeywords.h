#pragma once

// Indices of the built-in keywords the render loops switch; the registry gives the built-in names
// these indices at start-up, in this order.
enum RenderLoopKeyword : int
{
    kKeywordSpot = 0,
    kKeywordDirectional = 1,
    kKeywordDirectionalCookie = 2,
    kKeywordPoint = 3,
    kKeywordPointCookie = 4,
    kKeywordShadowsDepth = 5,
    kKeywordShadowsScreen = 6,
    kKeywordShadowsCube = 7,
    kKeywordShadowsSoft = 8,
    kKeywordShadowsSplitSpheres = 9,
    kKeywordShadowsSingleCascade = 10,
    kKeywordLightmapOn = 11,
    kKeywordDirLightmapCombined = 12,
    kKeywordDynamicLightmapOn = 13,
    kKeywordLightmapShadowMixing = 14,
    kKeywordShadowsShadowmask = 15,
    kKeywordLightProbeSH = 16,
    kKeywordVertexLightOn = 21,
    kKeywordSoftParticlesOn = 22,
    kKeywordLODFadeCrossfade = 24,
    kKeywordInstancingOn = 25,
    kKeywordProceduralInstancingOn = 26,
    kKeywordStereoInstancingOn = 29,
    kKeywordStereoMultiviewOn = 30,
    kKeywordStereoCubemapRenderOn = 31,
};
