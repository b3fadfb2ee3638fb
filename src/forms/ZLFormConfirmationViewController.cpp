/*
 * Drives one survey submission through three states: Confirmation, Submitting and ThankYou. Outlet
 * setters style each widget as it connects, and viewDidLoad then fills in the name and totals, so
 * the data has to be set before the view loads. submit sends the answers first; handleReply either
 * restores the confirmation panels on failure or starts the photo upload. That upload can go round
 * several times through uploadPending and askAboutFailedPhotos, with m_pendingAssets shrinking to
 * what failed, until its completion callback leads to finish. The request holds the screen
 * strongly until its reply, while the upload, the alert and the final fade hold it weakly.
 */
#include "forms/ZLFormConfirmationViewController.h"

#include "forms/base/ViewFade.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "server/ServerManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QDateTime>
#include <QPalette>
#include <QPushButton>

namespace {

// Looked up on each call, not cached. The outlet setters apply the result once, so a later change
// of skin does not restyle widgets that are already connected.
SkinColors &colors()
{
    return SkinManager::defaultManager().colors();
}

SkinFonts &fonts()
{
    return SkinManager::defaultManager().fonts();
}

// A null label is accepted, so the outlet setters can pass their argument straight through.
// Without a font the label keeps the one it has and only its colour changes.
void style(kit::Label *label, const std::optional<QFont> &font, const QColor &color)
{
    if (!label)
        return;
    if (font)
        label->setFont(*font);
    label->setTextColor(color);
}

void setBackground(QWidget *view, const QColor &color)
{
    if (view)
        kit::view::setBackgroundColor(view, color);
}

// Serves the debug line written at the end of an upload; the order follows the given list.
QStringList assetNames(const QList<ZLImageAsset> &assets)
{
    QStringList names;
    for (const ZLImageAsset &asset : assets)
        names << asset.imageName();
    return names;
}

} // namespace

// Returns null when the storyboard is not found or does not yield the screen, so callers have to
// test the result. Answers and photos are stored here; the survey name must follow before the view
// loads, and the request body and delegate before Submit is tapped.
kit::Ref<ZLFormConfirmationViewController>
ZLFormConfirmationViewController::confirmationViewControllerForAnswers(const QList<ZLFormAnswer> &answers,
                                                                       const std::optional<QList<ZLImageAsset>> &imageAssets)
{
    kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(StoryboardName);
    kit::Ref<ZLFormConfirmationViewController> screen =
        board ? board->instantiate<ZLFormConfirmationViewController>(Identifier) : nullptr;
    if (!screen)
        return nullptr;
    screen->m_answers = answers;
    screen->m_imageAssets = imageAssets;
    return screen;
}

ZLFormConfirmationViewController::ZLFormConfirmationViewController() = default;
ZLFormConfirmationViewController::~ZLFormConfirmationViewController() = default;

// ---- Outlets ----

void ZLFormConfirmationViewController::setTopBarView(QWidget *view)
{
    // Held in a QPointer, which reads as null once the widget is destroyed, so the screen does not
    // own its outlets.
    m_topBarView = view;
    setBackground(view, colors().formPickerHeaderBackgroundColor());
}

void ZLFormConfirmationViewController::setConfirmationBarView(QWidget *view)
{
    m_confirmationBarView = view;
    setBackground(view, colors().formPickerHeaderBackgroundColor());
}

void ZLFormConfirmationViewController::setConfirmationLabel(kit::Label *label)
{
    m_confirmationLabel = label;
    style(label, fonts().formPickerHeaderText(), Qt::white);
}

void ZLFormConfirmationViewController::setAboutToSubmitLabel(kit::Label *label)
{
    m_aboutToSubmitLabel = label;
    style(label, fonts().formPickerHeaderText(), colors().generalTextColor());
}

void ZLFormConfirmationViewController::setCancelLabel(kit::Label *label)
{
    m_cancelLabel = label;
    if (!label)
        return;
    // The font name and the close glyph come from the same symbols object, and have to stay
    // paired: the text is meant for that font, not for the label's own.
    const ZLSymbolsFont &symbols = fonts().ZLSymbols();
    style(label, SkinFonts::fontWithName(symbols.fontName(), CancelGlyphPointSize), Qt::white);
    label->setText(symbols.closeX());
}

void ZLFormConfirmationViewController::setSurveyNameLabel(kit::Label *label)
{
    m_surveyNameLabel = label;
    style(label, fonts().formHeadline(), colors().generalTextColor());
}

void ZLFormConfirmationViewController::setTotalQuestionsLabel(kit::Label *label)
{
    m_totalQuestionsLabel = label;
    style(label, fonts().formIndicatorsText(), colors().generalTextColor());
}

void ZLFormConfirmationViewController::setTotalQuestions(kit::Label *label)
{
    m_totalQuestions = label;
    style(label, fonts().formIndicatorsText(), colors().generalTextColor());
}

void ZLFormConfirmationViewController::setTotalAnswersLabel(kit::Label *label)
{
    m_totalAnswersLabel = label;
    style(label, fonts().formIndicatorsText(), colors().formConfirmationTotalAnswersColor());
}

void ZLFormConfirmationViewController::setTotalAnswers(kit::Label *label)
{
    m_totalAnswers = label;
    style(label, fonts().formIndicatorsText(), colors().formConfirmationTotalAnswersColor());
}

void ZLFormConfirmationViewController::setTotalImagesLabel(kit::Label *label)
{
    m_totalImagesLabel = label;
    style(label, fonts().formIndicatorsText(), colors().formConfirmationTotalImagesColor());
}

void ZLFormConfirmationViewController::setTotalImages(kit::Label *label)
{
    m_totalImages = label;
    style(label, fonts().formIndicatorsText(), colors().formConfirmationTotalImagesColor());
}

void ZLFormConfirmationViewController::setSubmitView(QWidget *view)
{
    m_submitView = view;
    if (!view)
        return;
    // One colour for the 1-point border and the fill, corners of 2 points.
    const QColor action = colors().cellGeneralActionColor();
    // Lets Qt paint a style sheet background even on a custom QWidget subclass, which would
    // otherwise skip it.
    view->setAttribute(Qt::WA_StyledBackground, true);
    // arg replaces both %1 marks with the same value. HexArgb writes #AARRGGBB, so a translucent
    // colour keeps its alpha.
    view->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid %1; border-radius: 2px;")
                            .arg(action.name(QColor::HexArgb)));
    kit::view::setBackgroundColor(view, action);
}

void ZLFormConfirmationViewController::setSubmitBtn(QPushButton *button)
{
    m_submitBtn = button;
    if (!button)
        return;
    button->setText(SubmitTitle);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colors().formButtonTextColor());
    button->setPalette(palette);
    if (const std::optional<QFont> font = fonts().formButtonsText())
        button->setFont(*font);
}

void ZLFormConfirmationViewController::setTotalView(QWidget *view)
{
    m_totalView = view;
    setBackground(view, colors().formConfirmationBackgroundColor());
}

void ZLFormConfirmationViewController::setUploadImageView(QWidget *view)
{
    m_uploadImageView = view;
    if (!view)
        return;
    // Starts transparent; submit fades it in when the request goes out, and restore fades it out
    // again if the survey is refused.
    kit::view::setAlpha(view, 0);
    setBackground(view, colors().formConfirmationBackgroundColor());
}

void ZLFormConfirmationViewController::setConfirmationView(QWidget *view)
{
    m_confirmationView = view;
    setBackground(view, colors().formConfirmationBackgroundColor());
}

void ZLFormConfirmationViewController::setThankYouView(QWidget *view)
{
    m_thankYouView = view;
    if (!view)
        return;
    // Stays transparent until finish fades it in.
    kit::view::setAlpha(view, 0);
    setBackground(view, colors().formConfirmationBackgroundColor());
}

void ZLFormConfirmationViewController::setThankYouImageView(kit::ImageView *view)
{
    m_thankYouImageView = view;
    if (!view)
        return;
    // The same appearance flag decides in viewDidLoad whether the illustration is removed.
    const bool isDefault = colors().isDefaultAppearance();
    view->setImage(ZLFormats::imageNamed(isDefault ? QStringLiteral("zl_thank_you") : QStringLiteral("vorn_thank_you")));
}

void ZLFormConfirmationViewController::setThankYouLabel(kit::Label *label)
{
    m_thankYouLabel = label;
    style(label, fonts().formHeadline(), colors().formThankYouColor());
}

void ZLFormConfirmationViewController::setUploadingLabel(kit::Label *label)
{
    m_uploadingLabel = label;
    if (!label)
        return;
    // Shown by submit only when there are photos to send, so a survey without photos does not
    // announce an upload.
    label->setHidden(true);
    style(label, fonts().loginSignningIn(), colors().generalTextColor());
}

void ZLFormConfirmationViewController::setUploadProgressLabel(kit::Label *label)
{
    m_uploadProgressLabel = label;
    style(label, fonts().loginSignningIn(), colors().generalTextColor());
}

// ---- Screen ----

ZLFormConfirmationViewController::Totals ZLFormConfirmationViewController::totalNumbers(const QList<ZLFormAnswer> &answers,
                                                                                      const QList<ZLImageAsset> &images)
{
    // For example, four entries of which one is a "ReportParam" and one of the others has no value
    // give 3 questions and 2 answers.
    Totals totals;
    for (const ZLFormAnswer &answer : answers) {
        // Skipped before either counter moves, so a "ReportParam" that has a value does not count
        // as an answer, and answers can never exceed questions.
        if (answer.questionType() == QLatin1String("ReportParam"))
            continue;
        ++totals.questions;
        if (answer.hasAnswerValue())
            ++totals.answers;
    }
    totals.images = images.size();
    return totals;
}

void ZLFormConfirmationViewController::calculateTotalNumbers(const QList<ZLFormAnswer> &answers, const QList<ZLImageAsset> &images)
{
    // Changes only the labels; the stored answers and photos are not touched. A total whose label
    // is not connected is left out.
    const Totals totals = totalNumbers(answers, images);
    if (m_totalQuestions)
        m_totalQuestions->setText(QString::number(totals.questions));
    if (m_totalAnswers)
        m_totalAnswers->setText(QString::number(totals.answers));
    if (m_totalImages)
        m_totalImages->setText(QString::number(totals.images));
}

void ZLFormConfirmationViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // The name is read once, here. setSurveyName only stores its value, so a call after this point
    // does not reach the label. A missing name shows as empty text.
    if (m_surveyNameLabel)
        m_surveyNameLabel->setText(m_surveyName.value_or(QString()));
    // No photo list at all counts the same as an empty one: 0 images.
    calculateTotalNumbers(m_answers, m_imageAssets.value_or(QList<ZLImageAsset>()));
    kit::view::setBackgroundColor(view(), colors().formConfirmationBackgroundColor());
    if (colors().isDefaultAppearance() && m_vornIllustrationImageView) {
        m_vornIllustrationImageView->setImage(QImage());
        m_vornIllustrationImageView->setHidden(true);
    }
}

void ZLFormConfirmationViewController::cancel(QPushButton *)
{
    // Ignored once a submission runs, also while photos upload or the alert about failed ones is
    // up, so the sheet cannot be closed halfway by this route.
    if (m_state != State::Confirmation)
        return;
    dismiss(true);
}

void ZLFormConfirmationViewController::submit(QPushButton *)
{
    // One submission at a time: the panels block touches while they fade, and this holds
    // for a tap that comes in by other means.
    if (m_state != State::Confirmation)
        return;
    // Set before the request is made, because handleReply drops any reply that arrives in another
    // state.
    m_state = State::Submitting;
    if (m_cancelBtn)
        m_cancelBtn->setEnabled(false);
    // insert replaces an existing value, so a survey sent again after a failure carries the time
    // of the new attempt.
    m_submitJsonSurveyDict.insert(QStringLiteral("SubmitDate"), ZLFormAnswer::stringFromDate(QDateTime::currentDateTime()));
    ViewFade::fadeOut(m_totalView, FadeDuration);
    ViewFade::fadeOut(m_submitView, FadeDuration);
    if (m_imageAssets && !m_imageAssets->isEmpty() && m_uploadingLabel)
        m_uploadingLabel->setHidden(false);
    ViewFade::fadeIn(m_uploadImageView, FadeDuration);
    if (m_indicatorView)
        m_indicatorView->startAnimating();
    // The reply holds the screen until it has run.
    kit::Ref<ZLFormConfirmationViewController> self = std::static_pointer_cast<ZLFormConfirmationViewController>(shared_from_this());
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::SubmitSurvey, m_submitJsonSurveyDict,
        [self](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &, const platform::Error &error) {
            self->handleReply(reply, error);
        });
}

void ZLFormConfirmationViewController::handleReply(const std::optional<QJsonObject> &reply, const platform::Error &error)
{
    // Keeps a reply from acting on a screen that is no longer waiting for one, for instance a
    // second reply after restore.
    if (m_state != State::Submitting)
        return;
    if (error) {
        // A cancel (a sign-out stops every request) ends the wait without a word; the survey
        // can be sent again.
        if (!ServerManager::isCancelled(error))
            showAlert(error.localizedDescription());
        restore();
        return;
    }
    // Without a reply object this is a null value, which is not a number, so the code below
    // becomes 0.
    const QJsonValue status = reply ? reply->value(QLatin1String("Status")) : QJsonValue();
    // Only a whole number is a status; a text or a fraction is none, which refuses.
    const double number = status.isDouble() ? status.toDouble() : 0;
    // The cast drops the fraction and the comparison notices it: 1.0 gives 1, while 1.5 is cut to
    // 1, differs from 1.5 and gives 0.
    const qint64 code = number == double(qint64(number)) ? qint64(number) : 0;
    if (!ServerManager::isStatusSuccess(code)) {
        // The server's own text is preferred; if "Msg" is absent or is not a string, the fixed
        // message is shown.
        const QJsonValue message = reply ? reply->value(QLatin1String("Msg")) : QJsonValue();
        showAlert(message.isString() ? message.toString() : SubmitErrorMessage);
        restore();
        return;
    }
    // Weak from here on, unlike the request: the photo step may wait on the user, and it should
    // not keep a dismissed screen alive.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    submitImages([weak] {
        // Posted to the main queue, so finish runs in a later turn even when there are no photos
        // and submitImages calls its completion at once.
        platform::dispatch::Queue::main()->async([weak] {
            if (auto self = std::static_pointer_cast<ZLFormConfirmationViewController>(weak.lock()))
                self->finish();
        });
    });
}

// Undoes what submit did to the panels, spinner and close button, for a survey that was not
// accepted. The state goes back to Confirmation, which is what lets submit and cancel work again.
// No photo has been sent at this point, so the upload fields need no reset.
void ZLFormConfirmationViewController::restore()
{
    m_state = State::Confirmation;
    if (m_indicatorView)
        m_indicatorView->stopAnimating();
    ViewFade::fadeOut(m_uploadImageView, FadeDuration);
    ViewFade::fadeIn(m_totalView, FadeDuration);
    ViewFade::fadeIn(m_submitView, FadeDuration);
    if (m_cancelBtn)
        m_cancelBtn->setEnabled(true);
}

void ZLFormConfirmationViewController::showAlert(const QString &message)
{
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(QString(), message);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default));
    present(alert, true);
}

void ZLFormConfirmationViewController::submitImages(std::function<void()> completion)
{
    // The full list is copied only the first time. A later call goes on with what is still pending
    // instead of sending photos that have already arrived.
    if (!m_uploadStarted) {
        m_uploadStarted = true;
        m_pendingAssets = m_imageAssets.value_or(QList<ZLImageAsset>());
    }
    // Nothing to send counts as done, and the completion runs before this method returns.
    if (m_pendingAssets.isEmpty()) {
        completion();
        return;
    }
    uploadPending(std::move(completion));
}

void ZLFormConfirmationViewController::showProgress(qint64 uploaded, qint64 total)
{
    if (m_uploadProgressLabel)
        m_uploadProgressLabel->setText(QStringLiteral("%1 Of %2").arg(uploaded).arg(total));
}

void ZLFormConfirmationViewController::uploadPending(std::function<void()> completion)
{
    const qint64 total = qint64(m_imageAssets.value_or(QList<ZLImageAsset>()).size());
    // A second try counts on from the photos that arrived the first time.
    const qint64 arrived = total - qint64(m_pendingAssets.size());
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    ServerManager::defaultManager().uploadImagesAssets(
        m_pendingAssets,
        [weak, arrived, total](qint64 uploaded, qint64) {
            // The label is touched on the main queue only. The callback's own total is ignored,
            // since it is the count over all rounds that is shown.
            platform::dispatch::Queue::main()->async([weak, uploaded, arrived, total] {
                if (auto self = std::static_pointer_cast<ZLFormConfirmationViewController>(weak.lock()))
                    self->showProgress(arrived + uploaded, total);
            });
        },
        [weak, completion = std::move(completion)](const std::optional<QList<ZLImageAsset>> &failed) {
            ZLOG_DEBUG(QStringLiteral("Failed: ") + (failed ? assetNames(*failed).join(QStringLiteral(", ")) : QStringLiteral("none")));
            auto self = std::static_pointer_cast<ZLFormConfirmationViewController>(weak.lock());
            // With the screen gone there is nobody to ask about failed photos, so the step ends
            // here and the completion still runs.
            if (!self) {
                completion();
                return;
            }
            // No list of failures is read as none failed. Both lists are set before the question
            // is asked, because the alert counts m_failedAssets and a further round sends
            // m_pendingAssets.
            self->m_failedAssets = failed.value_or(QList<ZLImageAsset>());
            self->m_pendingAssets = self->m_failedAssets;
            if (self->m_failedAssets.isEmpty()) {
                completion();
                return;
            }
            self->askAboutFailedPhotos(completion);
        });
}

// The answers are with the publisher, the photos that did not arrive are only here: the survey
// starts over (and throws them away) only once the user has chosen to.
void ZLFormConfirmationViewController::askAboutFailedPhotos(std::function<void()> completion)
{
    // The total is that of the whole survey, not of the last round: if 2 of 5 fail and then 1 of
    // those 2 fails again, the second alert reads "1 of 5 photos did not arrive."
    const qsizetype total = m_imageAssets.value_or(QList<ZLImageAsset>()).size();
    const qsizetype failed = m_failedAssets.size();
    const QString message = failed == 1 ? QStringLiteral("1 of %1 photos did not arrive.").arg(total)
                                        : QStringLiteral("%1 of %2 photos did not arrive.").arg(failed).arg(total);
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(QString(), message);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Gives up the remaining photos and moves on to the thank-you view; the answers were accepted
    // before the upload began.
    alert->addAction(kit::AlertAction::create(GoOnTitle, kit::AlertAction::Style::Destructive, [completion](kit::AlertAction &) {
        completion();
    }));
    // Starts another round with only the failed photos. If some fail again this alert returns, so
    // the loop ends when all have arrived or the user continues without them. The state stays
    // Submitting throughout, and the answers are not sent a second time.
    alert->addAction(kit::AlertAction::create(SendAgainTitle, kit::AlertAction::Style::Default, [weak, completion](kit::AlertAction &) {
        if (auto self = std::static_pointer_cast<ZLFormConfirmationViewController>(weak.lock()))
            self->uploadPending(completion);
        else
            completion();
    }));
    present(alert, true);
}

void ZLFormConfirmationViewController::finish()
{
    // A second call would repeat the fades and tell the delegate twice, which would start the
    // survey over again.
    if (m_finished)
        return;
    m_finished = true;
    m_state = State::ThankYou;
    ViewFade::fadeOut(m_confirmationView, FadeDuration);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The delegate is told from the fade's callback, not right away, so the thank-you view is seen
    // before the sheet is taken down. The weak pointer covers a screen that goes away during the
    // 1.5 seconds.
    ViewFade::fadeIn(m_thankYouView, ThankYouFadeDuration, [weak] {
        auto self = std::static_pointer_cast<ZLFormConfirmationViewController>(weak.lock());
        if (!self)
            return;
        // A survey screen rebuilt meanwhile cannot take the sheet down: it goes by itself.
        if (ZLFormConfirmationViewControllerDelegate *delegate = self->delegate())
            delegate->confirmationViewControllerDidSubmit(self.get());
        else
            self->dismiss(true);
    });
}
