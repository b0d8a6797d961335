#include <algorithm>
#include <string>
#include <vector>
#include "Platform/UIKit/AutoreleasePool.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"
#include "Tests/Platform/UIKit/UIKitTestSupport.h"

namespace
{
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

class RecordingController : public ViewController
{
public:
    void ViewDidLoad() override { Events().push_back("DidLoad"); }
    void ViewWillAppear(bool) override { Events().push_back("WillAppear"); }
    void ViewDidAppear(bool) override { Events().push_back("DidAppear"); }
    void ViewWillDisappear(bool) override { Events().push_back("WillDisappear"); }
    void ViewDidDisappear(bool) override { Events().push_back("DidDisappear"); }
    void ViewWillLayoutSubviews() override { Events().push_back("WillLayout"); }
    void ViewDidLayoutSubviews() override { Events().push_back("DidLayout"); }
};

class CountedView : public View
{
public:
    explicit CountedView(int& destroyed) : m_Destroyed(destroyed) {}
    void LayoutSubviews() override { Events().push_back("LayoutSubviews"); }

protected:
    ~CountedView() override { ++m_Destroyed; }

private:
    int& m_Destroyed;
};

class ViewTest : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        Events().clear();
    }
    void RunPendingPasses()
    {
        while (RunLoop::GetMain().RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantPast))
        {
        }
    }
};

TEST_F(ViewTest, SuperviewsHoldTheirSubviewsAndAMoveKeepsOneReference)
{
    int destroyed = 0;
    View* first = new View(CGRectMake(0, 0, 100, 100));
    View* second = new View(CGRectMake(0, 0, 100, 100));
    View* child = new CountedView(destroyed);
    first->AddSubview(child);
    child->Release();
    EXPECT_EQ(child->GetRetainCount(), 1);

    second->AddSubview(child);
    EXPECT_EQ(child->GetSuperview(), second);
    EXPECT_TRUE(first->GetSubviews().empty());
    EXPECT_EQ(child->GetRetainCount(), 1);
    // A view cannot take an ancestor as its subview.
    child->AddSubview(second);
    EXPECT_EQ(second->GetSuperview(), nullptr);

    child->Retain();
    child->RemoveFromSuperview();
    EXPECT_EQ(child->GetSuperview(), nullptr);
    EXPECT_EQ(destroyed, 0);
    second->AddSubview(child);
    child->Release();
    second->Release();
    EXPECT_EQ(destroyed, 1);
    first->Release();
}

TEST_F(ViewTest, RootControllerLoadsAppearsAndLaysOutWhenItsWindowIsShown)
{
    Window* window = new Window(Screen::GetMain().GetBounds());
    View* stray = new View();
    window->AddSubview(stray);
    stray->Release();
    RecordingController* controller = new RecordingController();
    window->SetRootViewController(controller);
    controller->Release();
    EXPECT_EQ(Events(), std::vector<std::string>{"DidLoad"});
    ASSERT_EQ(window->GetSubviews().size(), 1u);
    EXPECT_EQ(window->GetSubviews()[0], controller->GetView());
    EXPECT_EQ(controller->GetView()->GetWindow(), window);
    EXPECT_EQ(controller->GetView()->GetFrame(), CGRectMake(0, 0, 375, 812));

    // Nothing lays out while the window is hidden.
    RunPendingPasses();
    EXPECT_EQ(Events(), std::vector<std::string>{"DidLoad"});

    window->MakeKeyAndVisible();
    EXPECT_TRUE(window->IsKeyWindow());
    EXPECT_EQ(Window::GetKeyWindow(), window);
    EXPECT_EQ(Events(), (std::vector<std::string>{"DidLoad", "WillAppear"}));
    RunPendingPasses();
    EXPECT_EQ(Events(), (std::vector<std::string>{"DidLoad", "WillAppear", "WillLayout", "DidLayout", "DidAppear"}));

    // A resize lays out again on the next pass; the root view follows the window.
    Events().clear();
    window->SetFrame(CGRectMake(0, 0, 812, 375));
    RunPendingPasses();
    EXPECT_EQ(Events(), (std::vector<std::string>{"WillLayout", "DidLayout"}));
    EXPECT_EQ(controller->GetView()->GetBounds().size.width, 812.0);

    Events().clear();
    window->SetRootViewController(nullptr);
    EXPECT_EQ(Events(), (std::vector<std::string>{"WillDisappear", "DidDisappear"}));
    EXPECT_TRUE(window->GetSubviews().empty());
    window->Release();
    EXPECT_EQ(Window::GetKeyWindow(), nullptr);
}

// The appearance a shown window queues holds the window and its root controller until it runs; a
// reset of the run loop drops it with its references, so neither outlives its last owner.
TEST_F(ViewTest, AResetRunLoopDropsTheQueuedAppearanceWithItsReferences)
{
    Window* window = new Window(Screen::GetMain().GetBounds());
    RecordingController* controller = new RecordingController();
    window->SetRootViewController(controller);
    window->MakeKeyAndVisible();
    EXPECT_EQ(window->GetRetainCount(), 2);
    EXPECT_EQ(controller->GetRetainCount(), 3);
    RunLoop::GetMain().Reset();
    EXPECT_EQ(window->GetRetainCount(), 1);
    EXPECT_EQ(controller->GetRetainCount(), 2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"DidLoad", "WillAppear"}));
    controller->Release();
    window->Release();
}

TEST_F(ViewTest, AutoreleasedObjectsAreReleasedWhenTheirInnermostPoolEnds)
{
    int destroyed = 0;
    View* outer = new CountedView(destroyed);
    View* inner = new CountedView(destroyed);
    {
        AutoreleasePool outerPool;
        AutoreleasePool::Autorelease(outer);
        {
            AutoreleasePool innerPool;
            EXPECT_EQ(AutoreleasePool::GetDepth(), 2);
            AutoreleasePool::Autorelease(inner);
        }
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(AutoreleasePool::GetDepth(), 1);
    }
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(AutoreleasePool::GetDepth(), 0);

    // Without a pool it warns and leaks, as on the device.
    View* leaked = new CountedView(destroyed);
    ::testing::internal::CaptureStderr();
    AutoreleasePool::Autorelease(leaked);
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("autoreleased with no pool in place"), std::string::npos);
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1);
    EXPECT_EQ(leaked->GetRetainCount(), 1);
    leaked->Release();
    EXPECT_EQ(destroyed, 3);
}
} // namespace
