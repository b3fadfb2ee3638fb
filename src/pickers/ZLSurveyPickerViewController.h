#pragma once

#include "pickers/ZLBarAppearanceConfiguration.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/Label.h"
#include "platform/kit/ViewController.h"

#include <QPointer>

#include <optional>

class QAbstractButton;
class QPushButton;
class QWidget;

// The frame that the survey pickers share: the top bar of status-bar mask, bar, title, cancel
// and done, styled as its outlets connect and then coloured and labelled once, at view load, from
// the configuration the delegate gives (or the defaults); cancel only reports to the delegate.
// Pickers with an editor keep it clear of the keyboard. A picker never dismisses itself.
class ZLSurveyPickerViewController : public kit::ViewController
{
public:
    // The interface file that holds one scene per picker, named after the picker's class.
    static inline const QString StoryboardName = QStringLiteral("ZLPickers");
    static constexpr int CancelGlyphPointSize = 30;
    static constexpr int CancelTextPointSize = 17;
    static constexpr double TitleMinimumScaleFactor = 0.6;

    ~ZLSurveyPickerViewController() override;

    QPushButton *cancelButton() const { return m_cancelButton; }
    void setCancelButton(QPushButton *button);
    QPushButton *doneButton() const { return m_doneButton; }
    void setDoneButton(QPushButton *button);
    kit::Label *topBarTitleLabel() const { return m_topBarTitleLabel; }
    void setTopBarTitleLabel(kit::Label *label);
    QWidget *statusBarMaskView() const { return m_statusBarMaskView; }
    void setStatusBarMaskView(QWidget *view) { m_statusBarMaskView = view; }
    QWidget *topBarView() const { return m_topBarView; }
    void setTopBarView(QWidget *view) { m_topBarView = view; }

    virtual void cancelPressed() = 0;
    virtual void donePressed() = 0;

    // Escape, or a tap on the dimming around the sheet, is the cancel button.
    bool closeOnEscape() override;

    // A button's title colour for the normal state, as the bar sets it.
    static QColor titleColor(const QAbstractButton *button);
    static void setTitleColor(QAbstractButton *button, const QColor &color);

protected:
    // The delegate's configuration, when it has one to give.
    virtual std::optional<ZLBarAppearanceConfiguration> delegateAppearanceConfiguration() { return std::nullopt; }
    // The view whose content inset follows the keyboard; none for pickers without an editor.
    virtual void setKeyboardContentInset(const QMargins &) {}

    void applyTopBarConfigurations();
    void applyTopBarAppearanceConfiguration(const ZLBarAppearanceConfiguration &configuration);

    void registerKeyboardObserver();
    void unRegisterKeyboardObserver();
    void keyboardWillShow(const platform::Notification &notification);
    void keyboardWillHide(const platform::Notification &notification);

private:
    QPointer<QPushButton> m_cancelButton;
    QPointer<QPushButton> m_doneButton;
    QPointer<kit::Label> m_topBarTitleLabel;
    QPointer<QWidget> m_statusBarMaskView;
    QPointer<QWidget> m_topBarView;
    bool m_observingKeyboard = false;
};
