#include <gtest/gtest.h>
#include <deque>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>
#include "Game/DriverFollower.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/PointerRotator.h"
#include "Game/PositionEventRelay.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Lines;

// The engine's draws, answered from the test's queue; the ranges asked for are kept in order.
std::deque<int32_t> s_IntDraws;
float s_FactorDraw = 0.0f;
Lines s_Asked;

float DrawFloat(float min, float max)
{
    s_Asked.push_back("float " + std::to_string(min) + " " + std::to_string(max));
    return s_FactorDraw;
}

int32_t DrawInt(int32_t min, int32_t max)
{
    s_Asked.push_back("int " + std::to_string(min) + " " + std::to_string(max));
    const int32_t drawn = s_IntDraws.front();
    s_IntDraws.pop_front();
    return drawn;
}

bool IsRelaySource(int32_t source)
{
    return source < 2;
}

// Both sliding parts, both dials (still: the test raises their turn) and the parts they turn; the
// turned parts stand at different angles, so reading the wrong one shows.
class DriverFollowerTest : public PieceSceneFixture
{
protected:
    static constexpr float kFactor = 1.5f;
    static constexpr VuruzEngine_Vector3 kStart{1.0f, 2.0f, 7.0f};

    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        s_IntDraws.clear();
        s_Asked.clear();
        s_FactorDraw = kFactor;
        for (int i = 0; i < 2; ++i)
        {
            slides[i] = AddScript<Game_PositionEventRelay>(NewGameObject(kDriverSlideNames[i]),
                                                           VO2ROD_CLASS(Game_PositionEventRelay));
            dials[i] = AddScript<PointerRotator>(NewGameObject(kDriverDialNames[i]), VO2ROD_CLASS(PointerRotator), false);
            if (dials[i]->onRotate == nullptr)
                dials[i]->onRotate = VuruzEvent_New();
            turned[i] = NewTransform(kDriverTurnedNames[i], VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
            Transform_set_rotation(turned[i], Quaternion_Euler(0.0f, 0.0f, kTurnedAngles[i]));
        }
        Step();
    }

    // A follower standing at kStart whose start draws are the given indices; its start runs.
    Game_DriverFollower* NewFollower(int32_t directionDraw, int32_t sourceDraw)
    {
        s_IntDraws = {directionDraw, sourceDraw};
        auto* follower = AddScript<Game_DriverFollower>(NewObjectAt("Follower", kStart), VO2ROD_CLASS(Game_DriverFollower));
        Step();
        return follower;
    }
    GameObject& NewObjectAt(const char* name, VuruzEngine_Vector3 position)
    {
        GameObject& gameObject = NewGameObject(name);
        Transform_set_position(Wrapper<VuruzEngine_Transform>(*gameObject.QueryComponent<Transform>()), position);
        return gameObject;
    }
    // Moves the sliding part down by the amount over one frame, or raises the dial's turn.
    void Drive(int32_t source)
    {
        if (IsRelaySource(source))
        {
            VuruzEngine_Transform* slide = TransformOf(slides[source]);
            VuruzEngine_Vector3 p = Transform_get_position(slide);
            p.y -= kSlideMove;
            Transform_set_position(slide, p);
            Step();
        }
        else
            VuruzEvent_Invoke(dials[source - 2]->onRotate);
    }
    static int32_t OtherSource(int32_t source) { return source ^ 1; }
    // |z| of each turned part's rotation: sin of half its angle.
    static constexpr float kTurnedAngles[2] = {-60.0f, 90.0f};
    static constexpr float kTurnedValues[2] = {0.5f, 0.70710678f};
    static constexpr float kSlideMove = 0.5f;

    Game_PositionEventRelay* slides[2] = {};
    PointerRotator* dials[2] = {};
    VuruzEngine_Transform* turned[2] = {};
    ScopedInternalCallSlot<Binding::Random_Range> floatDraw{&DrawFloat};
    ScopedInternalCallSlot<Binding::Random_RandomRangeInt> intDraw{&DrawInt};
};

struct DirectionRow
{
    int32_t draw;
    int32_t direction;
    float alongX; // signs of the move per unit of driver value
    float alongY;
};
struct SourceRow
{
    int32_t draw;
    int32_t source;
};
void PrintTo(const DirectionRow& row, std::ostream* out)
{
    *out << "direction " << row.direction;
}
void PrintTo(const SourceRow& row, std::ostream* out)
{
    *out << "source " << row.source;
}
const DirectionRow kDirectionRows[] = {
    {0, 5, 1.0f, -1.0f}, {1, 3, 0.0f, -1.0f}, {2, 0, -1.0f, 0.0f},
    {3, 1, 1.0f, 0.0f},  {4, 4, -1.0f, 1.0f}, {5, 2, 0.0f, 1.0f},
};
const SourceRow kSourceRows[] = {{0, 3}, {1, 0}, {2, 2}, {3, 1}};

class DriverFollowerTableTest : public DriverFollowerTest,
                                public ::testing::WithParamInterface<std::tuple<DirectionRow, SourceRow>>
{
};
} // namespace

// The draws: factor in [0.5, 2], then an index into the six directions, then one into the four sources.
TEST_F(DriverFollowerTest, StartDrawsTheFactorThenTheDirectionThenTheSource)
{
    Game_DriverFollower* follower = NewFollower(2, 1);
    EXPECT_EQ((Lines{"float 0.500000 2.000000", "int 0 6", "int 0 4"}), s_Asked);
    EXPECT_EQ(kFactor, follower->factor);
    EXPECT_EQ(0, follower->direction);
    EXPECT_EQ(0, follower->source);
}

// Only the drawn driver moves the follower: by its value times the factor along the drawn
// direction from where it started, flat at z = 0.
TEST_P(DriverFollowerTableTest, FollowsTheDrawnDriverAlongTheDrawnDirection)
{
    const DirectionRow& way = std::get<0>(GetParam());
    const SourceRow& driver = std::get<1>(GetParam());
    Game_DriverFollower* follower = NewFollower(way.draw, driver.draw);
    ASSERT_EQ(way.direction, follower->direction);
    ASSERT_EQ(driver.source, follower->source);
    VuruzEngine_Transform* own = TransformOf(follower);
    Drive(OtherSource(driver.source));
    const VuruzEngine_Vector3 still = Transform_get_localPosition(own);
    EXPECT_EQ((std::vector<float>{kStart.x, kStart.y, kStart.z}), (std::vector<float>{still.x, still.y, still.z}));
    Drive(driver.source);
    const float value = IsRelaySource(driver.source) ? kSlideMove : kTurnedValues[driver.source - 2];
    const VuruzEngine_Vector3 p = Transform_get_localPosition(own);
    EXPECT_NEAR(kStart.x + way.alongX * value * kFactor, p.x, 1e-5f);
    EXPECT_NEAR(kStart.y + way.alongY * value * kFactor, p.y, 1e-5f);
    EXPECT_EQ(0.0f, p.z);
}

INSTANTIATE_TEST_SUITE_P(DirectionBySource, DriverFollowerTableTest,
                         ::testing::Combine(::testing::ValuesIn(kDirectionRows), ::testing::ValuesIn(kSourceRows)));

// Frames in which the height did not change raise nothing, a sideways move included; each frame
// with a change raises once, and the total is the signed sum of the changes since start.
TEST_F(DriverFollowerTest, RelayRaisesOnlyInFramesWhereTheHeightChangedAndSumsTheMoves)
{
    auto* relay = AddScript<Game_PositionEventRelay>(NewObjectAt("Lift", VuruzEngine_Vector3{0.0f, 3.0f, 0.0f}),
                                                     VO2ROD_CLASS(Game_PositionEventRelay));
    VuruzEngine_Transform* at = TransformOf(relay);
    ListenTo(relay->onMove, reinterpret_cast<ScriptingObject*>(m_Main), "Moved");
    Step();
    MainCalls();
    struct Frame
    {
        VuruzEngine_Vector3 to;
        bool raised;
        float total;
    };
    const Frame frames[] = {
        {{0.0f, 3.0f, 0.0f}, false, 0.0f},  {{0.0f, 4.0f, 0.0f}, true, 1.0f},  {{3.0f, 4.0f, 2.0f}, false, 1.0f},
        {{3.0f, 2.5f, 2.0f}, true, -0.5f}, {{3.0f, 2.5f, 2.0f}, false, -0.5f}, {{3.0f, 3.0f, 2.0f}, true, 0.0f},
    };
    for (const Frame& frame : frames)
    {
        Transform_set_position(at, frame.to);
        Step();
        EXPECT_EQ(frame.raised ? Lines{"Moved"} : Lines{}, MainCalls()) << frame.to.y;
        EXPECT_EQ(frame.total, PositionEventRelay_get_total(relay)) << frame.to.y;
    }
    // Up and back within one frame is no change.
    Transform_set_position(at, VuruzEngine_Vector3{3.0f, 9.0f, 2.0f});
    Transform_set_position(at, VuruzEngine_Vector3{3.0f, 3.0f, 2.0f});
    Step();
    EXPECT_TRUE(MainCalls().empty());
}

// A drawn driver not found in the scene is a scene fault: its start logs one null reference and the
// frames go on.
TEST_F(DriverFollowerTest, AMissingDriverLogsOneNullReferenceAndTheFramesGoOn)
{
    TestLogRecorder log;
    SetActive(GameObjectOf(slides[1]), false);
    NewFollower(0, 3);
    Step(2);
    int32_t nullReferences = 0;
    for (const std::string& message : log.Messages())
        nullReferences += message.find("NullReferenceException") != std::string::npos ? 1 : 0;
    EXPECT_EQ(1, nullReferences);
}
