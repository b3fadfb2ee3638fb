// The scene of the survey confirmation sheet: a bar with the title and the close button; under
// it the survey's name and the totals with the submit panel, the upload panel in the same place,
// and the thank-you panel over all of it.
#include "forms/ZLFormConfirmationScene.h"

#include "forms/ZLFormConfirmationViewController.h"

#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QPushButton>

namespace {

// The sheet's design size. Positions below are worked out for it, and the autoresizing masks adapt
// them when the view gets another size.
constexpr int kWidth = 540;
constexpr int kHeight = 620;
constexpr int kStatusHeight = 20;
constexpr int kBarHeight = 44;
constexpr int kPanelWidth = 360;

// Makes a label whose frame is relative to its parent. By default it is centred text that
// stretches with the parent's width; callers with a fixed-width label pass another mask.
kit::Label *label(QWidget *parent, const QString &identifier, const QString &text, const QRect &frame,
                  Qt::Alignment alignment = Qt::AlignCenter, int mask = kit::view::FlexibleWidth)
{
    auto *result = new kit::Label(text, parent);
    result->setGeometry(frame);
    result->setTextAlignment(alignment);
    kit::view::setAccessibilityIdentifier(result, identifier);
    kit::view::setAutoresizingMask(result, mask);
    return result;
}

QWidget *panel(QWidget *parent, const QString &identifier, const QRect &frame, int mask)
{
    auto *result = new QWidget(parent);
    result->setGeometry(frame);
    kit::view::setAccessibilityIdentifier(result, identifier);
    kit::view::setAutoresizingMask(result, mask);
    return result;
}

} // namespace

void buildFormConfirmationScene(kit::ViewController &controller)
{
    using namespace kit::view;
    // The cast is to a reference, so a controller of another class throws std::bad_cast here,
    // before any widget is created.
    auto &screen = dynamic_cast<ZLFormConfirmationViewController &>(controller);
    auto *root = new QWidget;
    root->resize(kWidth, kHeight);
    // Flexible margins on both sides keep a fixed-width panel in the middle as the sheet widens.
    // At the design width a 360 panel starts at (540 - 360) / 2 = 90.
    const int centred = FlexibleLeftMargin | FlexibleRightMargin;
    const int panelLeft = (kWidth - kPanelWidth) / 2;

    screen.setTopBarView(panel(root, QStringLiteral("topBarView"), QRect(0, 0, kWidth, kStatusHeight), FlexibleWidth));
    QWidget *bar = panel(root, QStringLiteral("confirmationBarView"), QRect(0, kStatusHeight, kWidth, kBarHeight), FlexibleWidth);
    screen.setConfirmationBarView(bar);
    screen.setConfirmationLabel(label(bar, QStringLiteral("confirmationLabel"), QStringLiteral("Confirmation"),
                                      QRect(60, 0, kWidth - 120, kBarHeight)));
    // The label and the button below share one 44 by 44 frame. The label carries the glyph, and
    // the button, created later and so on top, is transparent and takes the clicks.
    screen.setCancelLabel(label(bar, QStringLiteral("cancelLabel"), QString(), QRect(6, 0, kBarHeight, kBarHeight),
                                Qt::AlignCenter, FlexibleRightMargin));
    auto *cancel = new QPushButton(bar);
    cancel->setFlat(true);
    cancel->setGeometry(6, 0, kBarHeight, kBarHeight);
    cancel->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    // The button has no text of its own, so a screen reader needs this name.
    cancel->setAccessibleName(QStringLiteral("Close"));
    setAccessibilityIdentifier(cancel, QStringLiteral("cancelBtn"));
    screen.setCancelBtn(cancel);

    // Content starts below both bars at 20 + 44 = 64, which leaves 620 - 64 = 556 for it.
    const int top = kStatusHeight + kBarHeight;
    QWidget *confirmation = panel(root, QStringLiteral("confirmationView"), QRect(0, top, kWidth, kHeight - top),
                                  FlexibleWidth | FlexibleHeight);
    screen.setConfirmationView(confirmation);
    // The image starts empty; only the frame and scaling are fixed here.
    auto *illustration = new kit::ImageView(QImage(), confirmation);
    illustration->setGeometry(panelLeft, 16, kPanelWidth, 90);
    illustration->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    setAccessibilityIdentifier(illustration, QStringLiteral("vornIllustrationImageView"));
    setAutoresizingMask(illustration, centred);
    screen.setVornIllustrationImageView(illustration);
    screen.setAboutToSubmitLabel(label(confirmation, QStringLiteral("aboutToSubmitLabel"), QStringLiteral("You are about to submit"),
                                       QRect(20, 116, kWidth - 40, 30)));
    kit::Label *name = label(confirmation, QStringLiteral("surveyNameLabel"), QString(), QRect(20, 150, kWidth - 40, 60));
    name->setNumberOfLines(2);
    screen.setSurveyNameLabel(name);

    QWidget *totals = panel(confirmation, QStringLiteral("totalView"), QRect(panelLeft, 226, kPanelWidth, 132), centred);
    screen.setTotalView(totals);
    // Adds one caption and number pair and hands each to the controller through the setter passed
    // as a member pointer. The caption spans x 16 to 264 and the number 264 to 344, leaving 16 on
    // the right. If the panel widened, the caption would stretch and the number would keep to the
    // right edge.
    const auto row = [&](int y, const char *captionID, const QString &caption, const char *numberID,
                         void (ZLFormConfirmationViewController::*setCaption)(kit::Label *),
                         void (ZLFormConfirmationViewController::*setNumber)(kit::Label *)) {
        (screen.*setCaption)(label(totals, QString::fromLatin1(captionID), caption, QRect(16, y, kPanelWidth - 112, 36),
                                   Qt::AlignLeft | Qt::AlignVCenter));
        (screen.*setNumber)(label(totals, QString::fromLatin1(numberID), QStringLiteral("0"), QRect(kPanelWidth - 96, y, 80, 36),
                                  Qt::AlignRight | Qt::AlignVCenter, FlexibleLeftMargin));
    };
    // Rows are 36 high and 40 apart, so the last one ends at 88 + 36 = 124 within the panel's 132.
    // A fourth row would need a taller panel, and the submit and upload frames would have to move
    // with it.
    row(8, "totalQuestionsLabel", QStringLiteral("Questions"), "totalQuestions",
        &ZLFormConfirmationViewController::setTotalQuestionsLabel, &ZLFormConfirmationViewController::setTotalQuestions);
    row(48, "totalAnswersLabel", QStringLiteral("Answered"), "totalAnswers",
        &ZLFormConfirmationViewController::setTotalAnswersLabel, &ZLFormConfirmationViewController::setTotalAnswers);
    row(88, "totalImagesLabel", QStringLiteral("Photos"), "totalImages",
        &ZLFormConfirmationViewController::setTotalImagesLabel, &ZLFormConfirmationViewController::setTotalImages);

    // Starts 24 below the totals, which end at 226 + 132 = 358.
    QWidget *submitPanel = panel(confirmation, QStringLiteral("submitView"), QRect(panelLeft, 382, kPanelWidth, 50), centred);
    screen.setSubmitView(submitPanel);
    auto *submit = new QPushButton(submitPanel);
    submit->setFlat(true);
    submit->setGeometry(0, 0, kPanelWidth, 50);
    submit->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    setAccessibilityIdentifier(submit, QStringLiteral("submitBtn"));
    // The button follows its panel in both directions, so the whole panel stays clickable.
    setAutoresizingMask(submit, FlexibleWidth | FlexibleHeight);
    screen.setSubmitBtn(submit);

    // Covers the totals and the submit panel exactly: from 226 to 226 + 206 = 432, where the
    // submit panel ends (382 + 50). A change to either of those frames has to be repeated here. It
    // is created after them and so stacks above.
    QWidget *upload = panel(confirmation, QStringLiteral("uploadImageView"), QRect(panelLeft, 226, kPanelWidth, 206), centred);
    // The upload and thank-you panels lie over the submit panel and take no taps of their own.
    upload->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    screen.setUploadImageView(upload);
    auto *indicator = new kit::ActivityIndicatorView(kit::ActivityIndicatorView::Style::Gray, upload);
    indicator->setGeometry(kPanelWidth / 2 - 20, 30, 40, 40);
    setAccessibilityIdentifier(indicator, QStringLiteral("indicatorView"));
    setAutoresizingMask(indicator, centred);
    screen.setIndicatorView(indicator);
    screen.setUploadingLabel(label(upload, QStringLiteral("uploadingLabel"), QStringLiteral("Uploading photos"),
                                   QRect(0, 90, kPanelWidth, 30)));
    screen.setUploadProgressLabel(label(upload, QStringLiteral("uploadProgressLabel"), QString(), QRect(0, 124, kPanelWidth, 30)));

    // A child of the root with the same frame as the confirmation panel, created later so that it
    // lies over it. It starts below the bar, which leaves the close button uncovered.
    QWidget *thanks = panel(root, QStringLiteral("thankYouView"), QRect(0, top, kWidth, kHeight - top), FlexibleWidth | FlexibleHeight);
    thanks->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    screen.setThankYouView(thanks);
    auto *image = new kit::ImageView(QImage(), thanks);
    image->setGeometry(panelLeft, 90, kPanelWidth, 220);
    image->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    setAccessibilityIdentifier(image, QStringLiteral("thankYouImageView"));
    setAutoresizingMask(image, centred);
    screen.setThankYouImageView(image);
    screen.setThankYouLabel(label(thanks, QStringLiteral("thankYouLabel"), QStringLiteral("Thank you!"),
                                  QRect(20, 330, kWidth - 40, 50)));

    // The click handlers hold the controller weakly, since a strong reference stored in a button's
    // connection would keep the controller alive for as long as the button. The controller has to
    // be owned by a shared pointer already; otherwise this reference is empty and clicks do
    // nothing.
    std::weak_ptr<kit::ViewController> weak = controller.weak_from_this();
    // The button is also the context object, so the connection ends with it and the captured raw
    // pointer cannot outlive it.
    QObject::connect(submit, &QPushButton::clicked, submit, [weak, submit] {
        if (auto self = std::dynamic_pointer_cast<ZLFormConfirmationViewController>(weak.lock()))
            self->submit(submit);
    });
    QObject::connect(cancel, &QPushButton::clicked, cancel, [weak, cancel] {
        // Locking gives a strong reference for the length of the call, so the controller survives
        // even if closing the sheet drops its other owners.
        if (auto self = std::dynamic_pointer_cast<ZLFormConfirmationViewController>(weak.lock()))
            self->cancel(cancel);
    });
    // The root is handed over last, when the controller's views are set and the buttons connected.
    controller.setView(root);
}
