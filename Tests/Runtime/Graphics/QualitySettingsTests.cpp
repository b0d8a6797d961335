#include "Tests/Runtime/Graphics/RenderTargetTestSupport.h"
#include <map>
#include "Platform/Foundation/PlayerPrefs.h"
#include "Platform/Foundation/PreferencesStore.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/GameManagers/QualitySettingsWriter.h"

namespace
{
class MemoryStore : public PreferencesStore
{
public:
    bool SetInt(const core::string& key, int32_t value) override
    {
        ints[key.c_str()] = value;
        return true;
    }
    bool SetFloat(const core::string&, float) override { return false; }
    bool SetString(const core::string&, const core::string&) override { return false; }
    bool GetInt(const core::string& key, int32_t& value) const override
    {
        auto it = ints.find(key.c_str());
        if (it == ints.end())
            return false;
        value = it->second;
        return true;
    }
    bool GetFloat(const core::string&, float&) const override { return false; }
    bool GetString(const core::string&, core::string&) const override { return false; }
    bool HasKey(const core::string& key) const override { return ints.count(key.c_str()) != 0; }
    void DeleteAll() override { ints.clear(); }
    bool Sync() override { return true; }

    std::map<std::string, int32_t> ints;
};
} // namespace

class QualitySettingsTest : public RenderTargetTest
{
protected:
    void SetUp() override
    {
        RenderTargetTest::SetUp();
        m_Previous = PlayerPrefs::SetStore(&m_Store);
        m_SavedUpload = GetAsyncUploadQualitySettings();
    }
    void TearDown() override
    {
        PlayerPrefs::SetStore(m_Previous);
        SetAsyncUploadQualitySettings(m_SavedUpload);
        Texture::SetMasterTextureLimit(0, false);
        Texture::SetGlobalAnisotropicMode(1, true);
        RenderTargetTest::TearDown();
    }

    static QualitySettings& NewSettings()
    {
        Object* object = Produce(QualitySettings::GetStaticType(), QualitySettings::GetStaticType(), 0, kMemDefault,
                                 kCreateObjectDefault);
        object->ResetFields();
        return static_cast<QualitySettings&>(*object);
    }

    MemoryStore m_Store;
    PreferencesStore* m_Previous = nullptr;
    AsyncUploadQualitySettings m_SavedUpload;
};

TEST_F(QualitySettingsTest, ResetGivesTheSixDefaultLevelsWithUltraCurrent)
{
    QualitySettings& settings = NewSettings();
    const char* names[] = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    ASSERT_EQ(6u, settings.GetLevels().size());
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(names[i], std::string(settings.GetLevels()[i].name.c_str()));
    EXPECT_EQ(5, settings.GetCurrentIndex());
    EXPECT_EQ(4096, settings.GetCurrent().particleRaycastBudget);
    EXPECT_FLOAT_EQ(150.0f, settings.GetShadowDistance());
    EXPECT_EQ(1, settings.GetLevels()[0].textureQuality);
}

TEST_F(QualitySettingsTest, PreferenceSelectsTheLevelClampedToTheList)
{
    const struct
    {
        int32_t preference, expected;
    } cases[] = {{9, 2}, {-1, 0}, {1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.preference);
        QualitySettings& settings = NewSettings();
        settings.GetLevelsForUpdate().resize(3);
        m_Store.ints["VuruzGraphicsQuality"] = c.preference;
        settings.AwakeFromLoad(kAwakeFromLoadDidLoad);
        EXPECT_EQ(c.expected, settings.GetCurrentIndex());
        DeleteObject(&settings);
    }
}

TEST_F(QualitySettingsTest, ConsistencyCheckClampsStoredValues)
{
    const struct
    {
        int32_t stored, antiAliasing, cascades;
    } cases[] = {{3, 2, 2}, {6, 4, 4}, {1, 0, 1}, {9, 8, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        QualitySettings& settings = NewSettings();
        QualitySetting& level = settings.GetLevelsForUpdate()[0];
        level.antiAliasing = c.stored;
        level.shadowCascades = c.stored;
        level.blendWeights = c.stored;
        level.lodBias = 0.0f;
        settings.CheckConsistency();
        EXPECT_EQ(c.antiAliasing, settings.GetLevels()[0].antiAliasing);
        EXPECT_EQ(c.cascades, settings.GetLevels()[0].shadowCascades);
        EXPECT_EQ(c.cascades, settings.GetLevels()[0].blendWeights);
        EXPECT_FLOAT_EQ(0.01f, settings.GetLevels()[0].lodBias);
        DeleteObject(&settings);
    }
}

TEST_F(QualitySettingsTest, EmptyListEndsWithTheHighLevelAlone)
{
    QualitySettings& settings = NewSettings();
    settings.GetLevelsForUpdate().clear();
    settings.SetCurrentIndex(4);
    settings.CheckConsistency();
    ASSERT_EQ(1u, settings.GetLevels().size());
    EXPECT_STREQ("High", settings.GetLevels()[0].name.c_str());
    EXPECT_EQ(0, settings.GetCurrentIndex());
    settings.SetShadowDistance(-5.0f);
    EXPECT_EQ(0.0f, settings.GetShadowDistance());
}

TEST_F(QualitySettingsTest, ApplyingALevelDrivesTextureLimitAnisotropyAndUploadBudgets)
{
    QualitySettings& settings = NewSettings();
    QualitySetting& level = settings.GetLevelsForUpdate()[0];
    level.asyncUploadTimeSlice = 7;
    level.asyncUploadBufferSize = 32;
    level.asyncUploadPersistentBuffer = false;
    settings.SetCurrentIndex(0);
    settings.ApplySettings();
    EXPECT_EQ(1, Texture::GetMasterTextureLimit());
    EXPECT_EQ(0, Texture::GetGlobalAnisotropicMode());
    const AsyncUploadQualitySettings upload = GetAsyncUploadQualitySettings();
    EXPECT_EQ(7, upload.timeSliceMs);
    EXPECT_EQ(32, upload.buffer.bufferSizeMB);
    EXPECT_FALSE(upload.buffer.persistentBuffer);
}

TEST_F(QualitySettingsTest, StoredBodyReadsBackTheSameLevels)
{
    QualitySettings& written = NewSettings();
    written.GetLevelsForUpdate()[2].pixelLightCount = 7;
    written.SetCurrentIndex(3);
    const ObjectBody body = MakeQualitySettingsBody(written);
    QualitySettings& read = NewSettings();
    read.GetLevelsForUpdate().clear();
    StoredBytes(body.bytes).ReadConverting(read, *body.tree);
    ASSERT_EQ(6u, read.GetLevels().size());
    EXPECT_EQ(7, read.GetLevels()[2].pixelLightCount);
    EXPECT_EQ(3, read.GetCurrentIndex());
    EXPECT_STREQ("Ultra", read.GetLevels()[5].name.c_str());
}

TEST_F(QualitySettingsTest, VersionFourFileWithSixLevelsGetsTheLevelNamesAndTheMobileDefault)
{
    std::vector<QualitySetting> levels = QualitySettings::MakeDefaultLevels();
    for (size_t i = 0; i < levels.size(); ++i)
        levels[i].name = "Old";
    levels[1].pixelLightCount = 3;
    const ObjectBody body = MakeQualitySettingsVersion4Body(levels, 3, 1, 4);
    QualitySettings& read = NewSettings();
    StoredBytes(body.bytes).ReadConverting(read, *body.tree);
    const char* names[] = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    ASSERT_EQ(6u, read.GetLevels().size());
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_STREQ(names[i], read.GetLevels()[i].name.c_str());
    EXPECT_EQ(3, read.GetLevels()[1].pixelLightCount);
    EXPECT_EQ(1, read.GetCurrentIndex());
}

TEST_F(QualitySettingsTest, SoftVegetationIsTheCurrentLevelsSwitch)
{
    EXPECT_EQ(QualitySetting().softVegetation, GetQualitySoftVegetation());
    QualitySettings& settings = NewSettings();
    SetManagerPtrInContext(ManagerContext::kQualitySettings, &settings);
    // The default levels turn it on from "High" up.
    const struct
    {
        int32_t level;
        bool soft;
    } cases[] = {{0, false}, {2, false}, {3, true}, {5, true}};
    for (const auto& c : cases)
    {
        settings.SetCurrentIndex(c.level);
        EXPECT_EQ(c.soft, GetQualitySoftVegetation()) << c.level;
    }
    SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
}
