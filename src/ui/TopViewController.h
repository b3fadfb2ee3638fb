#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/ViewController.h"

#include <QPointer>

#include <functional>

namespace kit {
class Window;
}

// The base of a screen that shows above everything, alerts included, without knowing what is
// on top: it presents itself from an empty root in a window of its own, one level above alerts.
class TopViewController : public kit::ViewController
{
public:
    TopViewController();
    ~TopViewController() override;

    // Shows the controller above everything; returns at once. A second call while it is on
    // show (or about to be) does nothing.
    void showOnTop();
    // Runs once the controller is on screen; subclasses run their entrance animation here.
    virtual void animateOpen() {}

    // Leaving its window also hides the window and gives the key role back.
    void dismiss(bool animated, std::function<void()> completion = {}) override;

protected:
    kit::Window *presentationWindow();

private:
    void setup();
    void hidePresentationWindow();

    kit::Ref<kit::Window> m_presentationWindow;
    // The screen takes its windows down with it at exit, before a late release of this one.
    QPointer<kit::Window> m_presentationWindowAlive;
    QPointer<kit::Window> m_previousKeyWindow;
    bool m_onShow = false;
};
