/*
 * Checks two parts of screen-space shadow collection: what happens when its shader is disabled in
 * the graphics settings, and which pass of a collector material is chosen. The fixture installs
 * its own graphics settings as the current manager and records log messages through a global
 * callback, undoing both in TearDown. The first test lends a shadow map from the buffer pool and
 * follows the pool's lent count through the call. The second builds small shaders with tagged
 * passes and compares the chosen index.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/Shadows/ScreenSpaceShadows.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
// File-level because the log callback is a plain function with no user data; cleared in SetUp.
std::vector<std::string> s_Messages;

void RecordLog(const LogRecord& record, LogType, bool)
{
    s_Messages.push_back(record.message);
}

// The graphics settings as the current manager, with the screen-space shadow shader switched off.
class ScreenSpaceShadowsTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        Object* graphics = Produce(GraphicsSettings::GetStaticType(), GraphicsSettings::GetStaticType(), 0,
                                   kMemDefault, kCreateObjectDefault);
        graphics->ResetFields();
        m_Graphics = static_cast<GraphicsSettings*>(graphics);
        // This mode setting is what makes the collection take its disabled path in the first test.
        m_Graphics->GetBuiltinShaderSettingsForUpdate(kBuiltinShaderScreenSpaceShadows).m_Mode = 0;
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, m_Graphics);
        ResetScreenSpaceShadowMaterial();
        // A message that is posted only once would stay silent here if an earlier test had already
        // posted it, so the record of posted messages is cleared before and after each test.
        ClearPostedOnceMessages();
        s_Messages.clear();
        // Registered last, after the log is emptied, so that messages from the setup above are not
        // recorded.
        GetGlobalCallbacks().logCallbacks.Register(&RecordLog);
    }
    void TearDown() override
    {
        GetGlobalCallbacks().logCallbacks.Unregister(&RecordLog);
        ClearPostedOnceMessages();
        // The manager slot must not keep pointing at this test's settings once the fixture is
        // gone.
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
        RenderLoopTest::TearDown();
    }

    GraphicsSettings* m_Graphics = nullptr;
    SharedLightState m_Light{kMemDefault};
};

TEST_F(ScreenSpaceShadowsTest, DisabledInTheSettingsPostsOnceReleasesTheMapAndGivesNoMask)
{
    GameObject& gameObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    Camera& camera = *gameObject.QueryComponent<Camera>();
    camera.ResetFields();
    RenderBufferManager& pool = GetRenderBufferManager();
    ShaderPassContext passContext;
    // Switched on only to have something to lose: if the disabled path altered the caller's
    // keywords, the checks below would show it.
    passContext.keywords.Enable(kKeywordShadowsDepth);
    // The second round shows both that the message is not repeated and that the map is given back
    // each time.
    for (int32_t frame = 0; frame < 2; ++frame)
    {
        const size_t lentBefore = pool.GetLentCount();
        // Lent by the test but not released by it: the collecting call takes over the map and
        // returns it to the pool even when it gives no mask.
        RenderTexture* map = pool.GetTempBuffer(256, 256, 1, 0, 0, 0, 1, 0);
        ASSERT_NE(nullptr, map);
        ASSERT_EQ(lentBefore + 1, pool.GetLentCount());
        EXPECT_EQ(nullptr, CollectScreenSpaceShadows(camera, m_Light, map, 2, 1, passContext, 0));
        // The map went back to the pool; nothing was lent for a mask.
        EXPECT_EQ(lentBefore, pool.GetLentCount());
        // The caller's keywords are untouched: the light draws as an unshadowed one.
        EXPECT_TRUE(passContext.keywords.IsEnabled(kKeywordShadowsDepth));
        EXPECT_FALSE(passContext.keywords.IsEnabled(kKeywordShadowsScreen));
    }
    const std::string text = "Screenspace cascaded shadow map support is disabled in graphics settings";
    EXPECT_EQ(1, std::count(s_Messages.begin(), s_Messages.end(), text));
}
} // namespace

// The collector's pass by its "ShadowmapFilter" tag: the soft inverse-projection pass, else the soft
// one, or the hard inverse-projection one; pass 0 when nothing matches or no filter is asked for.
TEST_F(ScreenSpaceShadowsTest, CollectorPassIsChosenByItsShadowmapFilterTag)
{
    const ShaderTagID filter = ShaderTagNameToID("ShadowmapFilter");
    // Builds a material whose passes follow the given list, so a pass index equals the position in
    // the list. A null entry leaves that pass without the filter tag.
    auto makeCollector = [&](const std::vector<const char*>& filters) -> Material& {
        SerializedShader serialized;
        SerializedSubShader subShader;
        for (const char* value : filters)
        {
            SerializedPass pass = PlainPass("Collect");
            if (value != nullptr)
                pass.m_State.m_Tags.tags[filter] = ShaderTagNameToID(value);
            subShader.m_Passes.push_back(pass);
        }
        serialized.m_SubShaders.push_back(subShader);
        Material& material = NewMaterial();
        material.SetShader(&MakeShader("Collector", serialized));
        return material;
    };
    // Pass 0 is untagged, so a result of 0 means the fallback and not a match.
    Material& all = makeCollector({nullptr, "PCF_SOFT", "HardShadow_FORCE_INV_PROJECTION_IN_PS",
                                   "PCF_SOFT_FORCE_INV_PROJECTION_IN_PS"});
    // Has no inverse-projection pass. A soft request with inverse projection falls back to the
    // soft pass 1, while a hard one gives pass 0 and does not borrow the soft pass.
    Material& softOnly = makeCollector({nullptr, "PCF_SOFT"});
    struct Case
    {
        Material* material;
        bool soft, inverse;
        int32_t pass;
    };
    const Case cases[] = {{&all, false, false, 0}, {&all, true, false, 1},     {&all, false, true, 2},
                          {&all, true, true, 3},   {&softOnly, true, true, 1}, {&softOnly, false, true, 0}};
    // The two flags are printed on failure, so "10" names a soft case without inverse projection.
    for (const Case& c : cases)
        EXPECT_EQ(c.pass, FindShadowCollectorPass(*c.material, c.soft, c.inverse)) << c.soft << c.inverse;
}
