#pragma once

#include "ui/WeakDelegate.h"

#include "platform/kit/Nib.h"

#include <QSize>
#include <QWidget>

class BasePopupView;
class QPushButton;

// Popup action codes a popup view reports.
enum PopupAction : unsigned { PopupActionCancel = 0 };

// Told of the action a popup view's buttons chose.
class PopupViewDelegate
{
public:
    virtual ~PopupViewDelegate() = default;
    virtual void popupViewSelectedPopupAction(BasePopupView * /*view*/, unsigned /*action*/) {}
};

// What a popup with text entry tells whoever moves it out of the keyboard's way.
class KeyboardContainerProtocol
{
public:
    virtual ~KeyboardContainerProtocol() = default;
    virtual QWidget *firstResponderForKeyboard() const = 0;
    virtual double firstResponderBaseLineOffset() const = 0;
};

// The base of the views popups show: a rounded card whose buttons take the popup look and
// whose actions go to its delegate.
class BasePopupView : public QWidget, public kit::Awakable, public KeyboardContainerProtocol
{
public:
    explicit BasePopupView(QWidget *parent = nullptr);

    PopupViewDelegate *delegate() const { return m_delegate.get(); }
    // Held weakly. A view built in code connects it to its owner itself, as an interface file
    // would, so that its actions reach the controller.
    void setDelegate(PopupViewDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const kit::Ref<PopupViewDelegate> &delegate) { m_delegate.set(delegate); }
    QSize popupSize() const { return m_popupSize; }
    void setPopupSize(const QSize &size) { m_popupSize = size; }
    double cornerRadius() const { return m_cornerRadius; }
    bool clipsToBounds() const { return m_clipsToBounds; }

    // The popup font, the selected colour for its title.
    static void setAppearanceForButton(QPushButton *button);
    // The popup font, the general text colour for its title.
    static void setAppearanceForCancelButton(QPushButton *button);
    void actionSelected(unsigned action);

    QWidget *firstResponderForKeyboard() const override { return nullptr; }
    double firstResponderBaseLineOffset() const override { return 0; }

    void awakeFromNib() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WeakDelegate<PopupViewDelegate> m_delegate;
    QSize m_popupSize;
    double m_cornerRadius = 0;
    bool m_clipsToBounds = false;
};
