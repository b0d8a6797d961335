#pragma once
#include <functional>
#include <string>
#include <vector>
#include "Platform/UIKit/ViewController.h"

// An alert's button: its title, style and the handler that runs when it is pressed.
struct AlertAction
{
    enum Style
    {
        kStyleDefault = 0,
        kStyleCancel = 1,
        kStyleDestructive = 2,
    };
    std::string title;
    Style style = kStyleDefault;
    std::function<void()> handler;
};

// A modal alert (UIAlertController). Headless there is nobody to read it: when it is presented the
// stand-in prints it on standard output and its responder presses a button on the next pass of the
// main run loop; the default responder presses the first one. Tests set their own. Main thread.
class AlertController : public ViewController
{
public:
    enum Style
    {
        kStyleActionSheet = 0,
        kStyleAlert = 1,
    };
    // Gets the presented alert; returns the index of the button to press, or -1 to press none.
    typedef std::function<int(const AlertController&)> Responder;

    AlertController(std::string title, std::string message, Style style);

    void AddAction(AlertAction action);
    const std::vector<AlertAction>& GetActions() const { return m_Actions; }
    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetMessage() const { return m_Message; }
    Style GetStyle() const { return m_Style; }

    // As a tap: the alert is dismissed, then the button's handler runs. An index outside the buttons
    // or an alert that is not presented does nothing.
    void PressAction(int index);

    // Null restores the default responder.
    static void SetHeadlessResponder(Responder responder);

protected:
    void DidPresent() override;

private:
    std::string m_Title;
    std::string m_Message;
    Style m_Style;
    std::vector<AlertAction> m_Actions;
};
