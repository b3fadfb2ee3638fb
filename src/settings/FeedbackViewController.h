#pragma once

#include "server/ServerManager.h"
#include "ui/MorphingLabel.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "platform/kit/GrowingTextView.h"
#include "platform/kit/TextView.h"
#include "platform/kit/ViewController.h"

#include <QLabel>
#include <QPointer>

// The feedback form: a comment of at most 300 UTF-16 units with the device, system and version
// lines, sent to the publisher under the wait screen. Only "Status" 51023 closes it; any other
// answer says "Feedback failed" and keeps the text; the user's cancel ends this request alone
// and says nothing.
class FeedbackViewController : public kit::ViewController, public kit::TextViewDelegate
{
public:
    static inline const QString Identifier = QStringLiteral("FeedbackViewController");
    static constexpr int CommentLimit = 300;
    static constexpr double CommentMaxHeight = 200;
    static constexpr double CommentCornerRadius = 4;
    static constexpr qint64 SuccessStatus = 51023;
    static inline const QString FailureTitle = QStringLiteral("Feedback failed");
    static inline const QString FailureMessage = QStringLiteral("Please try again later.");

    FeedbackViewController() = default;

    static void registerInterfaceFile();

    // "COMMENT", or "COMMENT   n/300" for a comment of n units.
    static QString counterText(int length);

    MorphingLabel *comentLabel() const { return m_comentLabel; }
    kit::GrowingTextView *commentTextview() const { return m_commentTextview; }
    QLabel *dviceLabel() const { return m_dviceLabel; }
    QLabel *deviceModelLabel() const { return m_deviceModelLabel; }
    QLabel *osLabel() const { return m_osLabel; }
    QLabel *iosLabel() const { return m_iosLabel; }
    QLabel *versionLabel() const { return m_versionLabel; }
    QLabel *versionNumberLabel() const { return m_versionNumberLabel; }
    // Made on first use and kept for every send of this form.
    kit::Ref<ZLActivityIndicatorViewController> indicationViewController();

    void viewDidLoad() override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;

    void Cancel();
    void sendButtonAction();
    void sendData();
    void showErrorAlert();

    bool textViewShouldChangeTextInRange(kit::TextView *textView, kit::TextRange range, const QString &replacement) override;

protected:
    void loadView() override;

private:
    void layoutForm();
    void cancelSending();

    QPointer<MorphingLabel> m_comentLabel;
    QPointer<kit::GrowingTextView> m_commentTextview;
    QPointer<QLabel> m_dviceLabel;
    QPointer<QLabel> m_deviceModelLabel;
    QPointer<QLabel> m_osLabel;
    QPointer<QLabel> m_iosLabel;
    QPointer<QLabel> m_versionLabel;
    QPointer<QLabel> m_versionNumberLabel;
    kit::Ref<ZLActivityIndicatorViewController> m_indicationViewController;
    // The send under way; cancelled alone.
    ServerCallRef m_call;
};
