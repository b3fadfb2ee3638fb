#include "ui/UiRegistration.h"

#include "ui/IconPanItemView.h"
#include "ui/SmartPanItemView.h"
#include "ui/ZLActivityIndicatorViewController.h"
#include "ui/ZLEmptyStateView.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/BlurView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The dark rounded card that carries the wait screen's animation, progress and cancel button,
// so its white frames show over any report.
class WaitCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 14, 14);
        painter.fillPath(path, QColor(0, 0, 0, 150));
    }
};

void buildWaitScreen(kit::ViewController &controller)
{
    auto &wait = static_cast<ZLActivityIndicatorViewController &>(controller);
    const QSize size(375, 667);
    auto *root = new QWidget;
    root->resize(size);

    auto *effect = new kit::BlurView(kit::BlurView::Style::Dark, root);
    effect->setGeometry(root->rect());
    kit::view::setAutoresizingMask(effect, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(effect, QStringLiteral("wait.effect"));

    const int flexibleMargins = kit::view::FlexibleLeftMargin | kit::view::FlexibleRightMargin
                                | kit::view::FlexibleTopMargin | kit::view::FlexibleBottomMargin;
    auto *card = new WaitCard(root);
    const QSize cardSize(170, 172);
    card->setGeometry(QRect(QPoint((size.width() - cardSize.width()) / 2, (size.height() - cardSize.height()) / 2), cardSize));
    kit::view::setAutoresizingMask(card, flexibleMargins);

    auto *animation = new kit::ImageView({}, card);
    animation->setGeometry(QRect((cardSize.width() - 64) / 2, 18, 64, 64));
    animation->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setAccessibilityIdentifier(animation, QStringLiteral("wait.animation"));

    auto *progress = new QProgressBar(card);
    progress->setGeometry(QRect(20, 98, cardSize.width() - 40, 6));
    progress->setTextVisible(false);
    progress->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(255,255,255,60); border: none; border-radius: 3px; }"
                                           "QProgressBar::chunk { background: white; border-radius: 3px; }"));
    kit::view::setAccessibilityIdentifier(progress, QStringLiteral("wait.progress"));

    auto *cancel = new QPushButton(QObject::tr("Cancel"), card);
    cancel->setGeometry(QRect(25, 120, cardSize.width() - 50, 34));
    cancel->setFlat(true);
    cancel->setStyleSheet(QStringLiteral("QPushButton { color: white; border: 1px solid rgba(255,255,255,160);"
                                         " border-radius: 17px; font-size: 15px; }"));
    kit::view::setAccessibilityIdentifier(cancel, QStringLiteral("wait.cancel"));
    std::weak_ptr<kit::ViewController> weak = wait.weak_from_this();
    QObject::connect(cancel, &QPushButton::clicked, cancel, [weak] {
        if (auto self = std::static_pointer_cast<ZLActivityIndicatorViewController>(weak.lock()))
            self->cancelButtonAction();
    });

    wait.setEffectView(effect);
    wait.setAnimationImageView(animation);
    wait.setCancelButton(cancel);
    wait.setProgressView(progress);
    controller.setView(root);
}

QList<QWidget *> buildSmartPanItemView(const kit::NibOwner &)
{
    auto *view = new SmartPanItemView;
    view->resize(80, 70);
    auto *icon = new kit::Label({}, view);
    icon->setGeometry(0, 8, 80, 36);
    icon->setTextAlignment(Qt::AlignCenter);
    kit::view::setAutoresizingMask(icon, kit::view::FlexibleWidth | kit::view::FlexibleTopMargin | kit::view::FlexibleBottomMargin);
    auto *title = new kit::Label({}, view);
    title->setGeometry(2, 44, 76, 18);
    title->setTextAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSizeF(11);
    title->setFont(font);
    kit::view::setAutoresizingMask(title, kit::view::FlexibleWidth | kit::view::FlexibleTopMargin | kit::view::FlexibleBottomMargin);
    view->setIconLabel(icon);
    view->setTitleLabel(title);
    return {view};
}

QList<QWidget *> buildIconPanItemView(const kit::NibOwner &)
{
    auto *view = new IconPanItemView;
    view->resize(50, 45);
    auto *icon = new kit::Label({}, view);
    icon->setGeometry(view->rect());
    icon->setTextAlignment(Qt::AlignCenter);
    kit::view::setAutoresizingMask(icon, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    view->setIconLabel(icon);
    return {view};
}

QList<QWidget *> buildEmptyStateView(const kit::NibOwner &)
{
    auto *view = new ZLEmptyStateView;
    // Any real frame resizes it, which lays out the picture and message.
    view->resize(1, 1);
    auto *image = new kit::ImageView({}, view);
    image->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    auto *message = new kit::Label({}, view);
    message->setNumberOfLines(0);
    message->setTextAlignment(Qt::AlignCenter);
    message->setTextColor(SkinManager::defaultManager().colors().cellGeneralTextColor());
    view->setImageView(image);
    view->setMsgLabel(message);
    return {view};
}

} // namespace

void registerUiInterfaceFiles()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    kit::SceneSpec wait;
    wait.identifier = ZLActivityIndicatorViewController::Identifier;
    wait.create = [] { return std::make_shared<ZLActivityIndicatorViewController>(); };
    wait.buildView = buildWaitScreen;
    kit::Storyboard::registerScene(ZLActivityIndicatorViewController::StoryboardName, std::move(wait));

    kit::Nib::registerNib(QStringLiteral("SmartPanItemView"), buildSmartPanItemView);
    kit::Nib::registerNib(QStringLiteral("IconPanItemView"), buildIconPanItemView);
    kit::Nib::registerNib(QStringLiteral("ZLEmptyStateView"), buildEmptyStateView);
}
