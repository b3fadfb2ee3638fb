#include "settings/FeedbackViewController.h"

#include "shell/MainScreenViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "Model/ZLService.h"
#include "server/ReplyOnce.h"
#include "server/ServerPurpose.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Layout.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QJsonObject>

namespace {

constexpr int kMargin = 16;
constexpr int kLineHeight = 24;
constexpr double kCommentMinHeight = 36;

std::shared_ptr<FeedbackViewController> feedbackOf(const std::weak_ptr<kit::ViewController> &weak)
{
    return std::dynamic_pointer_cast<FeedbackViewController>(weak.lock());
}

// The form's view: lays the lines and the growing comment out again on every change.
class FeedbackRootView : public kit::LayoutView
{
public:
    std::function<void()> layout;

protected:
    void layoutSubviews() override
    {
        if (layout)
            layout();
    }
};

void style(QLabel *label, const std::optional<QFont> &font, const QColor &color)
{
    if (!label)
        return;
    if (font)
        label->setFont(*font);
    if (!color.isValid())
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

void FeedbackViewController::registerInterfaceFile()
{
    const QString board = MainScreenViewController::SettingsStoryboardName;
    if (kit::Storyboard::hasScene(board, Identifier))
        return;
    kit::SceneSpec scene;
    scene.identifier = Identifier;
    scene.create = [] { return std::make_shared<FeedbackViewController>(); };
    kit::Storyboard::registerScene(board, std::move(scene));
}

QString FeedbackViewController::counterText(int length)
{
    if (length == 0)
        return QStringLiteral("COMMENT");
    return QStringLiteral("COMMENT   %1/%2").arg(length).arg(CommentLimit);
}

void FeedbackViewController::loadView()
{
    auto *root = new FeedbackRootView;
    root->setAutoFillBackground(true);
    auto label = [root](const QString &text, const QString &identifier) {
        auto *made = new QLabel(text, root);
        made->setTextFormat(Qt::PlainText);
        kit::view::setAccessibilityIdentifier(made, identifier);
        return made;
    };
    m_dviceLabel = label(QStringLiteral("DEVICE"), QStringLiteral("feedback.deviceCaption"));
    m_deviceModelLabel = label(QString(), QStringLiteral("feedback.device"));
    m_osLabel = label(QStringLiteral("OS"), QStringLiteral("feedback.osCaption"));
    m_iosLabel = label(QString(), QStringLiteral("feedback.os"));
    m_versionLabel = label(QStringLiteral("VERSION"), QStringLiteral("feedback.versionCaption"));
    m_versionNumberLabel = label(QString(), QStringLiteral("feedback.version"));
    m_comentLabel = new MorphingLabel(root);
    m_comentLabel->setText(counterText(0));
    kit::view::setAccessibilityIdentifier(m_comentLabel, QStringLiteral("feedback.counter"));
    m_commentTextview = new kit::GrowingTextView(root);
    m_commentTextview->setMinHeight(kCommentMinHeight);
    kit::view::setAccessibilityIdentifier(m_commentTextview, QStringLiteral("feedback.comment"));
    root->layout = [this] { layoutForm(); };
    setView(root);

    setTitle(QStringLiteral("Feedback"));
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    navigationItem().setLeftBarButtonItem(kit::BarButtonItem::withTitle(QStringLiteral("Cancel"), kit::BarButtonItem::Style::Plain,
                                                                        [weak](kit::BarButtonItem &) {
                                                                            if (auto form = feedbackOf(weak))
                                                                                form->Cancel();
                                                                        }));
    navigationItem().setRightBarButtonItem(kit::BarButtonItem::withTitle(QStringLiteral("Send"), kit::BarButtonItem::Style::Done,
                                                                         [weak](kit::BarButtonItem &) {
                                                                             if (auto form = feedbackOf(weak))
                                                                                 form->sendButtonAction();
                                                                         }));
}

void FeedbackViewController::layoutForm()
{
    QWidget *root = viewIfLoaded();
    if (!root)
        return;
    const int width = root->width() - 2 * kMargin;
    const int captionWidth = std::min(120, width / 3);
    int y = kMargin;
    const std::pair<QLabel *, QLabel *> lines[] = {{m_dviceLabel, m_deviceModelLabel}, {m_osLabel, m_iosLabel}, {m_versionLabel, m_versionNumberLabel}};
    for (const auto &[caption, value] : lines) {
        if (caption)
            caption->setGeometry(kMargin, y, captionWidth, kLineHeight);
        if (value)
            value->setGeometry(kMargin + captionWidth, y, width - captionWidth, kLineHeight);
        y += kLineHeight + 8;
    }
    y += 8;
    if (m_comentLabel)
        m_comentLabel->setGeometry(kMargin, y, width, kLineHeight);
    y += kLineHeight + 4;
    if (m_commentTextview) {
        m_commentTextview->setGeometry(kMargin, y, width, m_commentTextview->height());
        m_commentTextview->setGeometry(kMargin, y, width, int(m_commentTextview->fittingHeight()));
    }
}

void FeedbackViewController::viewDidLoad()
{
    SkinManager &skin = SkinManager::defaultManager();
    const std::optional<QFont> small = skin.fonts().feedSmall();
    const QColor text = skin.colors().cellGeneralTextColor();
    if (m_commentTextview) {
        m_commentTextview->setPlaceholder(QStringLiteral("%1 characters max").arg(CommentLimit));
        m_commentTextview->setMaxHeight(CommentMaxHeight);
    }
    if (QWidget *root = view())
        kit::view::setBackgroundColor(root, skin.colors().containerBackgroundColor());
    for (QLabel *caption : {m_dviceLabel.data(), m_osLabel.data(), m_versionLabel.data()})
        style(caption, small, text);
    if (m_commentTextview) {
        m_commentTextview->setDelegate(static_cast<kit::TextViewDelegate *>(this));
        m_commentTextview->setText(QStringLiteral(""));
        if (small)
            m_commentTextview->setFont(*small);
        // Rounded corners that clip the content, on the cell background.
        const QColor background = skin.colors().cellBackgroundColor();
        m_commentTextview->setStyleSheet(QStringLiteral("QPlainTextEdit { border: none; border-radius: %1px; background: %2; }")
                                             .arg(CommentCornerRadius)
                                             .arg(background.isValid() ? background.name(QColor::HexArgb) : QStringLiteral("white")));
        if (text.isValid())
            m_commentTextview->setTextColor(text);
    }
    if (m_comentLabel && text.isValid())
        m_comentLabel->setTextColor(text);
    if (m_deviceModelLabel) {
        m_deviceModelLabel->setText(ZLService::deviceModel());
        style(m_deviceModelLabel, small, text);
    }
    if (m_iosLabel) {
        m_iosLabel->setText(QStringLiteral("iOS %1").arg(kit::Screen::main().profile().systemVersion));
        style(m_iosLabel, small, text);
    }
    if (m_versionNumberLabel) {
        m_versionNumberLabel->setText(platform::Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString());
        style(m_versionNumberLabel, small, text);
    }
    layoutForm();
}

void FeedbackViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    kit::ViewController::viewWillTransitionToSize(size, coordinator);
    if (m_commentTextview)
        kit::keyboard::resignFirstResponder(m_commentTextview);
}

bool FeedbackViewController::textViewShouldChangeTextInRange(kit::TextView *textView, kit::TextRange range, const QString &replacement)
{
    const QString current = textView->text();
    const int location = std::clamp(range.location, 0, int(current.size()));
    const int length = std::clamp(range.length, 0, int(current.size()) - location);
    const QString proposed = QString(current).replace(location, length, replacement);
    // Over the limit the whole change is refused: nothing of a paste goes in.
    if (proposed.size() > CommentLimit)
        return false;
    if (replacement == QLatin1String("\n")) {
        kit::keyboard::resignFirstResponder(textView);
        return false;
    }
    if (m_comentLabel)
        m_comentLabel->setText(counterText(int(proposed.size())));
    if (QWidget *root = viewIfLoaded())
        if (auto *layout = dynamic_cast<kit::LayoutView *>(root))
            layout->setNeedsLayout();
    return true;
}

kit::Ref<ZLActivityIndicatorViewController> FeedbackViewController::indicationViewController()
{
    if (!m_indicationViewController) {
        m_indicationViewController = ZLActivityIndicatorViewController::createFromStoryBoard();
        if (m_indicationViewController) {
            // The cancel acts at the tap, on this request alone.
            m_indicationViewController->setDismissesOnCancel(false);
            const std::weak_ptr<kit::ViewController> weak = weak_from_this();
            m_indicationViewController->setCancelActionClosure([weak] {
                if (auto form = feedbackOf(weak))
                    form->cancelSending();
            });
        }
    }
    return m_indicationViewController;
}

void FeedbackViewController::cancelSending()
{
    if (const ServerCallRef call = std::exchange(m_call, nullptr))
        call->cancel();
    if (m_indicationViewController && m_indicationViewController->presentingViewController())
        m_indicationViewController->dismiss(true);
}

void FeedbackViewController::Cancel()
{
    if (QWidget *root = viewIfLoaded())
        kit::keyboard::endEditing(root);
    dismiss(true);
}

void FeedbackViewController::sendButtonAction()
{
    if (m_commentTextview)
        kit::keyboard::resignFirstResponder(m_commentTextview);
    const kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto send = [weak] {
        if (auto form = feedbackOf(weak))
            form->sendData();
    };
    if (!wait) {
        send();
        return;
    }
    wait->presentFrom(this, true, send);
}

void FeedbackViewController::sendData()
{
    const QJsonObject body{
        {QStringLiteral("Version"), ZLFormats::getFormatedVersion(m_versionNumberLabel ? m_versionNumberLabel->text() : QString())},
        {QStringLiteral("OS"), m_iosLabel ? m_iosLabel->text() : QString()},
        {QStringLiteral("Device"), m_deviceModelLabel ? m_deviceModelLabel->text() : QString()},
        {QStringLiteral("Comment"), m_commentTextview ? m_commentTextview->text() : QString()},
    };
    if (m_indicationViewController)
        m_indicationViewController->setIsCancelable(true);
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    m_call = ServerManager::defaultManager().startRequestForPurpose(
        ServerPurpose::Feedback, body,
        [weak](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &, const platform::Error &error) {
            auto form = feedbackOf(weak);
            if (!form)
                return;
            form->m_call.reset();
            const bool sent = !error && reply && replyStatusCode(*reply) == SuccessStatus;
            // The user's own cancel: the wait goes (cancelSending took it away already), and
            // nothing is told.
            const bool cancelled = ServerManager::isCancelled(error);
            auto then = [weak, sent, cancelled, error] {
                auto shown = feedbackOf(weak);
                if (!shown || cancelled)
                    return;
                if (sent) {
                    shown->Cancel();
                    return;
                }
                if (error)
                    ZLOG(QStringLiteral("Cant send feedback error:%1").arg(error.localizedDescription()));
                shown->showErrorAlert();
            };
            const kit::Ref<ZLActivityIndicatorViewController> wait = form->m_indicationViewController;
            if (wait && wait->presentingViewController())
                wait->dismiss(true, then);
            else
                then();
        });
}

void FeedbackViewController::showErrorAlert()
{
    auto alert = kit::AlertController::create(FailureTitle, FailureMessage);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Cancel));
    present(alert, true);
}
