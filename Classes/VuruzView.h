#pragma once
#include <vector>
#include "Platform/UIKit/KeyCommand.h"
#include "Platform/UIKit/View.h"

// The game's view: its touches go to the engine, and a hardware keyboard reaches the game through
// the key commands it offers. Key commands have no release, so the last key stays held until the
// next command or the next time the platform asks for the commands. Main thread only.
class VuruzView : public View
{
public:
    explicit VuruzView(const CGRect& frame = CGRect());

    void TouchesBegan(const std::vector<Touch*>& touches, const TouchesEvent& event) override;
    void TouchesMoved(const std::vector<Touch*>& touches, const TouchesEvent& event) override;
    void TouchesEnded(const std::vector<Touch*>& touches, const TouchesEvent& event) override;
    void TouchesCancelled(const std::vector<Touch*>& touches, const TouchesEvent& event) override;

    // Releases the held key; none while the on-screen keyboard is editing (status 0).
    const std::vector<KeyCommand>* GetKeyCommands();
    void HandleCommand(const KeyCommand& command);
    void ReleaseButton();

    // The process-wide held key (0: none), and its forgetting for tests.
    static int32_t GetHeldKey();
    static void ResetHeldKey();

protected:
    ~VuruzView() override;
};
