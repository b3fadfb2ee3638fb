/*
 * Shows one picture above a toolbar and opens the share sheet for it. initWithImage registers the
 * scene, creates the screen and stores the picture; loadView builds the widgets and viewDidLoad
 * hands the picture to the image view. From then on layout places the widgets, called by the root
 * view and by the appear and disappear methods, which show and hide the toolbar. The widgets are
 * held in guarded pointers, so the methods test them before use.
 */
#include "browser/ZLShareViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/ActivityViewController.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/Toolbar.h"
#include "platform/kit/View.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>

#include <functional>

namespace {

constexpr int kShareToolbarHeight = 44;
constexpr int kShareImageMargin = 20;

class ShareRootView : public kit::LayoutView
{
public:
    // Lets the root view call back into the controller without knowing its class; while it is
    // empty, a layout pass does nothing.
    std::function<void()> onLayout;

protected:
    void layoutSubviews() override
    {
        if (onLayout)
            onLayout();
    }
};

} // namespace

ZLShareViewController::ZLShareViewController() = default;

ZLShareViewController::~ZLShareViewController() = default;

// Registers the scene first, so callers need no setup of their own. The picture is set before the
// result is handed out, since viewDidLoad reads it. Null when the scene creates some other class.
kit::Ref<ZLShareViewController> ZLShareViewController::initWithImage(const QImage &image)
{
    registerInterfaceFile();
    auto screen = std::dynamic_pointer_cast<ZLShareViewController>(
        kit::Storyboard::storyboardWithName(StoryboardName)->instantiateViewControllerWithIdentifier(Identifier));
    if (screen)
        screen->setImage(image);
    return screen;
}

void ZLShareViewController::registerInterfaceFile()
{
    // Calling this again is harmless: a scene already registered under this name is kept.
    if (kit::Storyboard::hasScene(StoryboardName, Identifier))
        return;
    kit::SceneSpec scene;
    scene.identifier = Identifier;
    scene.create = [] { return std::make_shared<ZLShareViewController>(); };
    kit::Storyboard::registerScene(StoryboardName, std::move(scene));
}

const QStringList &ZLShareViewController::excludedActivityTypes()
{
    static const QStringList types{
        kit::ActivityType::PostToFacebook,   kit::ActivityType::PostToTwitter, kit::ActivityType::PostToWeibo,
        kit::ActivityType::AssignToContact,  kit::ActivityType::AddToReadingList, kit::ActivityType::PostToFlickr,
        kit::ActivityType::PostToVimeo,      kit::ActivityType::PostToTencentWeibo,
    };
    return types;
}

void ZLShareViewController::loadView()
{
    auto *root = new ShareRootView;
    root->setObjectName(QStringLiteral("share.view"));
    root->setAutoFillBackground(true);
    m_imageView = new kit::ImageView(QImage(), root);
    m_imageView->setObjectName(QStringLiteral("share.image"));
    m_imageView->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);

    m_toolbar = new QWidget(root);
    m_toolbar->setObjectName(QStringLiteral("share.toolbar"));
    m_toolbar->setAutoFillBackground(true);
    QPalette bar = m_toolbar->palette();
    bar.setColor(QPalette::Window, QColor(247, 247, 247));
    m_toolbar->setPalette(bar);
    auto *row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(12, 0, 12, 0);
    m_editButton = new QPushButton(QStringLiteral("Edit"), m_toolbar);
    m_editButton->setObjectName(QStringLiteral("share.edit"));
    m_editButton->setFlat(true);
    m_shareButton = new QPushButton(QStringLiteral("Share"), m_toolbar);
    m_shareButton->setObjectName(QStringLiteral("share.share"));
    m_shareButton->setFlat(true);
    row->addWidget(m_editButton);
    row->addStretch(1);
    row->addWidget(m_shareButton);
    kit::toolbar::applyAppearance(m_toolbar);
    m_toolbar->hide();

    // Taken from the shared pointer that owns the screen, so the screen must be made through one.
    // The closures hold it weakly, because the screen has the view and a strong hold would keep
    // both alive.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    QObject::connect(m_shareButton, &QPushButton::clicked, root, [weak] {
        if (auto screen = std::static_pointer_cast<ZLShareViewController>(weak.lock()))
            screen->showActivitySheet();
    });
    QObject::connect(m_editButton, &QPushButton::clicked, root, [weak] {
        if (auto screen = std::static_pointer_cast<ZLShareViewController>(weak.lock()))
            screen->editImage();
    });
    // Set before setView, so that a layout pass of the installed view already finds it.
    root->onLayout = [weak] {
        if (auto screen = std::static_pointer_cast<ZLShareViewController>(weak.lock()))
            screen->layout();
    };
    setView(root);
}

void ZLShareViewController::layout()
{
    QWidget *root = view();
    if (!root)
        return;
    // Asks isHidden, not isVisible: a toolbar that was told to show counts even while its parent
    // is not on screen yet, as in viewWillAppear.
    const int toolbarHeight = m_toolbar && !m_toolbar->isHidden() ? kShareToolbarHeight : 0;
    // Placed even while hidden, so it is in position when shown. The picture gets the rest: in a
    // root of 500 by 600 it is 460 wide and 600 - 44 - 40 = 516 high, or 560 without the toolbar.
    if (m_toolbar)
        m_toolbar->setGeometry(0, root->height() - kShareToolbarHeight, root->width(), kShareToolbarHeight);
    if (m_imageView)
        m_imageView->setGeometry(kShareImageMargin, kShareImageMargin, std::max(0, root->width() - 2 * kShareImageMargin),
                                 std::max(0, root->height() - toolbarHeight - 2 * kShareImageMargin));
}

void ZLShareViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (m_imageView) {
        // The only place where the stored picture reaches the image view: a setImage after this
        // changes image() but not what is shown or shared.
        m_imageView->setImage(m_image);
        // The image view takes ownership of the effect. The alpha is 0.4 of 255, which is 102.
        auto *shadow = new QGraphicsDropShadowEffect(m_imageView);
        shadow->setColor(QColor(0, 0, 0, int(0.4 * 255)));
        shadow->setOffset(1, 1);
        shadow->setBlurRadius(3);
        m_imageView->setGraphicsEffect(shadow);
    }
    if (QWidget *root = view()) {
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window, SkinManager::defaultManager().colors().cellBackgroundColor());
        root->setPalette(palette);
    }
}

void ZLShareViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    if (m_toolbar)
        m_toolbar->show();
    // The height left for the picture depends on the toolbar's state, so the layout follows the
    // show here and the hide in viewWillDisappear.
    layout();
}

void ZLShareViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    if (m_toolbar)
        m_toolbar->hide();
    layout();
}

// Shares the picture the image view holds, not the stored one. Without a picture no sheet opens.
void ZLShareViewController::showActivitySheet()
{
    const QImage current = m_imageView ? m_imageView->image() : QImage();
    if (current.isNull())
        return;
    auto sheet = std::make_shared<kit::ActivityViewController>(QVariantList{QVariant(current)},
                                                               std::vector<std::shared_ptr<kit::Activity>>{});
    sheet->setExcludedActivityTypes(excludedActivityTypes());
    // A popover from the share button on a tablet; on a phone the sheet rises from the bottom.
    if (kit::PopoverPresentationController *popover = sheet->popoverPresentationController()) {
        popover->setPermittedArrowDirections(kit::PopoverArrowDirectionAny);
        // Anchors the popover to the button, which is a guarded pointer and may be null.
        if (m_shareButton)
            popover->setSourceView(m_shareButton);
        popover->setPopoverDelegate(static_cast<kit::PopoverPresentationControllerDelegate *>(this));
    }
    present(sheet, true);
}

void ZLShareViewController::editImage()
{
    displayEditorForImage(m_imageView ? m_imageView->image() : QImage());
}

void ZLShareViewController::displayEditorForImage(const QImage &) {}
