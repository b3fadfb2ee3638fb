#pragma once

#include "forms/ZLFormAnswer.h"

#include "server/ZLImageAsset.h"

#include "platform/foundation/Error.h"
#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Ref.h"
#include "platform/kit/ViewController.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <memory>
#include <optional>

class ZLFormConfirmationViewController;

// Who hears that a survey was sent and the thank-you view is up: it starts the survey over and
// dismisses the confirmation screen.
class ZLFormConfirmationViewControllerDelegate
{
public:
    virtual ~ZLFormConfirmationViewControllerDelegate() = default;
    virtual void confirmationViewControllerDidSubmit(ZLFormConfirmationViewController *controller) = 0;
};

// The sheet a complete survey opens: its name and totals, then Submit, which sends the answers,
// uploads the photos with their progress and ends on the thank-you view; or the close button,
// which leaves the survey as it was. Photos that did not arrive are offered again before the
// survey starts over. Everything runs on the main thread.
class ZLFormConfirmationViewController : public kit::ViewController
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ZLFormConfirmationViewController");
    static inline const QString SubmitTitle = QStringLiteral("Submit");
    static inline const QString SubmitErrorMessage = QStringLiteral("Error submiting survey.");
    static inline const QString SendAgainTitle = QStringLiteral("Send Again");
    static inline const QString GoOnTitle = QStringLiteral("Continue Without Them");
    static constexpr int CancelGlyphPointSize = 30;
    static constexpr double FadeDuration = 0.2;
    static constexpr double ThankYouFadeDuration = 1.5;

    // From the scene of "SharedViewControllers"; view not loaded.
    static kit::Ref<ZLFormConfirmationViewController>
    confirmationViewControllerForAnswers(const QList<ZLFormAnswer> &answers, const std::optional<QList<ZLImageAsset>> &imageAssets);

    ZLFormConfirmationViewController();
    ~ZLFormConfirmationViewController() override;

    ZLFormConfirmationViewControllerDelegate *delegate() const { return m_delegate.lock().get(); }
    void setDelegate(const std::shared_ptr<ZLFormConfirmationViewControllerDelegate> &delegate) { m_delegate = delegate; }

    const QList<ZLFormAnswer> &answers() const { return m_answers; }
    const std::optional<QList<ZLImageAsset>> &imageAssets() const { return m_imageAssets; }
    const QJsonObject &submitJsonSurveyDict() const { return m_submitJsonSurveyDict; }
    void setSubmitJsonSurveyDict(const QJsonObject &body) { m_submitJsonSurveyDict = body; }
    const std::optional<QString> &surveyName() const { return m_surveyName; }
    void setSurveyName(const std::optional<QString> &name) { m_surveyName = name; }

    // The three totals: questions (all but "ReportParam"), answered questions, photos.
    struct Totals
    {
        qsizetype questions = 0;
        qsizetype answers = 0;
        qsizetype images = 0;
    };
    static Totals totalNumbers(const QList<ZLFormAnswer> &answers, const QList<ZLImageAsset> &images);
    void calculateTotalNumbers(const QList<ZLFormAnswer> &answers, const QList<ZLImageAsset> &images);

    void viewDidLoad() override;

    // The submit button: sends the body once; a tap while a submission runs does nothing.
    void submit(QPushButton *sender);
    // Uploads the photos still to send; `completion` runs once when the photo step is over.
    void submitImages(std::function<void()> completion);
    // The close button: dismisses; nothing is sent and the survey keeps its answers.
    void cancel(QPushButton *sender);

    enum class State { Confirmation, Submitting, ThankYou };
    State state() const { return m_state; }
    // The photos that did not arrive at the last try.
    const QList<ZLImageAsset> &failedImageAssets() const { return m_failedAssets; }

    // Outlets; those the look depends on are styled as they connect.
    QWidget *topBarView() const { return m_topBarView; }
    void setTopBarView(QWidget *view);
    QWidget *confirmationBarView() const { return m_confirmationBarView; }
    void setConfirmationBarView(QWidget *view);
    kit::Label *confirmationLabel() const { return m_confirmationLabel; }
    void setConfirmationLabel(kit::Label *label);
    kit::Label *aboutToSubmitLabel() const { return m_aboutToSubmitLabel; }
    void setAboutToSubmitLabel(kit::Label *label);
    kit::Label *cancelLabel() const { return m_cancelLabel; }
    void setCancelLabel(kit::Label *label);
    kit::Label *surveyNameLabel() const { return m_surveyNameLabel; }
    void setSurveyNameLabel(kit::Label *label);
    kit::Label *totalQuestionsLabel() const { return m_totalQuestionsLabel; }
    void setTotalQuestionsLabel(kit::Label *label);
    kit::Label *totalQuestions() const { return m_totalQuestions; }
    void setTotalQuestions(kit::Label *label);
    kit::Label *totalAnswersLabel() const { return m_totalAnswersLabel; }
    void setTotalAnswersLabel(kit::Label *label);
    kit::Label *totalAnswers() const { return m_totalAnswers; }
    void setTotalAnswers(kit::Label *label);
    kit::Label *totalImagesLabel() const { return m_totalImagesLabel; }
    void setTotalImagesLabel(kit::Label *label);
    kit::Label *totalImages() const { return m_totalImages; }
    void setTotalImages(kit::Label *label);
    QWidget *submitView() const { return m_submitView; }
    void setSubmitView(QWidget *view);
    QPushButton *submitBtn() const { return m_submitBtn; }
    void setSubmitBtn(QPushButton *button);
    QWidget *totalView() const { return m_totalView; }
    void setTotalView(QWidget *view);
    QWidget *uploadImageView() const { return m_uploadImageView; }
    void setUploadImageView(QWidget *view);
    QWidget *confirmationView() const { return m_confirmationView; }
    void setConfirmationView(QWidget *view);
    QWidget *thankYouView() const { return m_thankYouView; }
    void setThankYouView(QWidget *view);
    kit::ImageView *thankYouImageView() const { return m_thankYouImageView; }
    void setThankYouImageView(kit::ImageView *view);
    kit::Label *thankYouLabel() const { return m_thankYouLabel; }
    void setThankYouLabel(kit::Label *label);
    kit::Label *uploadingLabel() const { return m_uploadingLabel; }
    void setUploadingLabel(kit::Label *label);
    QPushButton *cancelBtn() const { return m_cancelBtn; }
    void setCancelBtn(QPushButton *button) { m_cancelBtn = button; }
    kit::Label *uploadProgressLabel() const { return m_uploadProgressLabel; }
    void setUploadProgressLabel(kit::Label *label);
    kit::ImageView *vornIllustrationImageView() const { return m_vornIllustrationImageView; }
    void setVornIllustrationImageView(kit::ImageView *view) { m_vornIllustrationImageView = view; }
    kit::ActivityIndicatorView *indicatorView() const { return m_indicatorView; }
    void setIndicatorView(kit::ActivityIndicatorView *view) { m_indicatorView = view; }

private:
    void handleReply(const std::optional<QJsonObject> &reply, const platform::Error &error);
    void restore();
    void uploadPending(std::function<void()> completion);
    void askAboutFailedPhotos(std::function<void()> completion);
    void showProgress(qint64 uploaded, qint64 total);
    void finish();
    void showAlert(const QString &message);

    std::weak_ptr<ZLFormConfirmationViewControllerDelegate> m_delegate;
    QPointer<QWidget> m_topBarView;
    QPointer<QWidget> m_confirmationBarView;
    QPointer<kit::Label> m_confirmationLabel;
    QPointer<kit::Label> m_aboutToSubmitLabel;
    QPointer<kit::Label> m_cancelLabel;
    QPointer<kit::Label> m_surveyNameLabel;
    QPointer<kit::Label> m_totalQuestionsLabel;
    QPointer<kit::Label> m_totalQuestions;
    QPointer<kit::Label> m_totalAnswersLabel;
    QPointer<kit::Label> m_totalAnswers;
    QPointer<kit::Label> m_totalImagesLabel;
    QPointer<kit::Label> m_totalImages;
    QPointer<QWidget> m_submitView;
    QPointer<QPushButton> m_submitBtn;
    QPointer<QWidget> m_totalView;
    QPointer<QWidget> m_uploadImageView;
    QPointer<QWidget> m_confirmationView;
    QPointer<QWidget> m_thankYouView;
    QPointer<kit::ImageView> m_thankYouImageView;
    QPointer<kit::Label> m_thankYouLabel;
    QPointer<kit::Label> m_uploadingLabel;
    QPointer<QPushButton> m_cancelBtn;
    QPointer<kit::Label> m_uploadProgressLabel;
    QPointer<kit::ImageView> m_vornIllustrationImageView;
    QPointer<kit::ActivityIndicatorView> m_indicatorView;

    QList<ZLFormAnswer> m_answers;
    QJsonObject m_submitJsonSurveyDict;
    std::optional<QString> m_surveyName;
    std::optional<QList<ZLImageAsset>> m_imageAssets;

    State m_state = State::Confirmation;
    // The photos the next upload sends: all of them at first, then those that did not arrive.
    QList<ZLImageAsset> m_pendingAssets;
    QList<ZLImageAsset> m_failedAssets;
    bool m_uploadStarted = false;
    bool m_finished = false;
};
