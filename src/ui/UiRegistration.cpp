/*
 * Builds in code the widget trees of two scenes and four nibs, and registers the builders with the
 * kit under the names they are looked up by. Registering only hands over functions; no widget is
 * made at that point. A scene builder gets a controller, gives it the parts through its setters
 * and sets the root view last; a nib builder returns one finished top view. The wait screen has
 * live layout of its own: its root and its event filter both lead to the card's layOut, which
 * works out the whole frame again from the parts on show.
 */
#include "ui/UiRegistration.h"

#include "platform/kit/Font.h"
#include "ui/IconPanItemView.h"
#include "ui/SharedViewsRegistration.h"
#include "ui/SmartPanItemView.h"
#include "ui/ZLActivityIndicatorViewController.h"
#include "ui/ZLEmptyStateView.h"
#include "ui/ZLSimpleTableViewCell.h"
#include "ui/ZLSimpleTableViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/BlurView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextBounds.h"
#include "platform/kit/View.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The dark rounded card that carries the wait screen's animation, progress bar and cancel
// button, so its white frames show over any report. It fits its height to what it shows (the
// button before a request, the bar while the reply is imported) and stays centred.
class WaitCard : public QWidget
{
public:
    // Fixed; only the height varies with the parts on show.
    static constexpr int Width = 170;

    explicit WaitCard(QWidget *parent) : QWidget(parent) {}

    // The progress bar and button must not be null, as both get the event filter. The animation
    // gets none: it takes its 64 points whether it is shown or not.
    void hold(QWidget *animation, QWidget *progress, QWidget *cancel)
    {
        m_animation = animation;
        m_progress = progress;
        m_cancel = cancel;
        progress->installEventFilter(this);
        cancel->installEventFilter(this);
        layOut();
    }
    // Stacks the parts downward from the padding, then sizes the card around them. With animation
    // and button, y goes 20, 84, 134 and the height is 154; in a 375 by 667 parent the card lands
    // at (102, 256). The bar alone under the animation gives 126, both together 176.
    void layOut()
    {
        constexpr int Padding = 20;
        int y = Padding;
        if (m_animation) {
            m_animation->setGeometry((Width - 64) / 2, y, 64, 64);
            y += 64;
        }
        // isHidden reads the part's own state. isVisible would be false for every part until the
        // whole screen is up, and the card would come out too short.
        if (m_progress && !m_progress->isHidden()) {
            m_progress->setGeometry(20, y + 16, Width - 40, 6);
            y += 16 + 6;
        }
        if (m_cancel && !m_cancel->isHidden()) {
            m_cancel->setGeometry(25, y + 16, Width - 50, 34);
            y += 16 + 34;
        }
        const int height = y + Padding;
        // Without a parent the area equals the card, so it sits at (0, 0).
        const QSize area = parentWidget() ? parentWidget()->size() : QSize(Width, height);
        kit::view::setFrame(this, QRect((area.width() - Width) / 2, (area.height() - height) / 2, Width, height));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends these to a child that is shown or hidden itself, so a plain setVisible on the
        // bar or the button is enough to refit the card.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            layOut();
        // The base filter returns false, so the part still gets the event.
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 14, 14);
        painter.fillPath(path, QColor(0, 0, 0, 170));
    }

private:
    // Owned by the card as their Qt parent. A part deleted early turns null here and layOut closes
    // the gap it leaves.
    QPointer<QWidget> m_animation, m_progress, m_cancel;
};

// Keeps the card centred as the screen turns.
class WaitRoot : public QWidget
{
public:
    // Null until buildWaitScreen sets it; a resize before that moves nothing.
    WaitCard *card = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (card)
            card->layOut();
    }
};

void buildWaitScreen(kit::ViewController &controller)
{
    auto &wait = static_cast<ZLActivityIndicatorViewController &>(controller);
    auto *root = new WaitRoot;
    // Only a starting size: the blur follows the root by its autoresizing mask, the card through
    // WaitRoot's resizeEvent.
    root->resize(375, 667);

    auto *effect = new kit::BlurView(kit::BlurView::Style::Light, root);
    effect->setGeometry(root->rect());
    kit::view::setAutoresizingMask(effect, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(effect, QStringLiteral("wait.effect"));

    // Made after the blur, since Qt stacks later siblings on top.
    auto *card = new WaitCard(root);
    root->card = card;
    auto *animation = new kit::ImageView({}, card);
    animation->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setAccessibilityIdentifier(animation, QStringLiteral("wait.animation"));

    auto *progress = new QProgressBar(card);
    progress->setTextVisible(false);
    progress->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(255,255,255,60); border: none; border-radius: 3px; }"
                                           "QProgressBar::chunk { background: white; border-radius: 3px; }"));
    kit::view::setAccessibilityIdentifier(progress, QStringLiteral("wait.progress"));

    auto *cancel = new QPushButton(QObject::tr("Cancel"), card);
    cancel->setFlat(true);
    cancel->setStyleSheet(QStringLiteral("QPushButton { color: white; border: 1px solid rgba(255,255,255,160);"
                                         " border-radius: 17px; font-size: 15px; }"));
    kit::view::setAccessibilityIdentifier(cancel, QStringLiteral("wait.cancel"));
    // Held weakly, because a strong reference would let a button inside the controller's own view
    // keep that controller alive. It needs a controller already owned by a shared pointer, which
    // the make_shared in the scene's create provides; otherwise the tap would find nothing to
    // call.
    std::weak_ptr<kit::ViewController> weak = wait.weak_from_this();
    QObject::connect(cancel, &QPushButton::clicked, cancel, [weak] {
        if (auto self = std::static_pointer_cast<ZLActivityIndicatorViewController>(weak.lock()))
            self->cancelButtonAction();
    });

    wait.setEffectView(effect);
    wait.setAnimationImageView(animation);
    wait.setCancelButton(cancel);
    // Hides the bar, so the first layOut, run by hold below, counts only the animation and the
    // button.
    wait.setProgressView(progress);
    card->hold(animation, progress, cancel);
    controller.setView(root);
}

// Returns a top view without a parent, which the receiver has to take over. The labels are its
// children, so Qt deletes them with it.
QList<QWidget *> buildSmartPanItemView(const kit::NibOwner &)
{
    auto *view = new SmartPanItemView;
    view->resize(80, 70);
    auto *icon = new kit::Label({}, view);
    // The icon covers 8 to 44, where the title starts; the title ends at 62 of the item's 70.
    icon->setGeometry(0, 8, 80, 36);
    icon->setTextAlignment(Qt::AlignCenter);
    // The item lays its two labels out itself at every size.
    auto *title = new kit::Label({}, view);
    title->setGeometry(0, 44, 80, 18);
    title->setTextAlignment(Qt::AlignCenter);
    // font() gives a copy, so the new size counts only once setFont hands it back.
    QFont font = title->font();
    // Small enough for "Google maps" in one 80-point item.
    kit::setFontSize(font, 12);
    title->setFont(font);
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
    // The single label fills the item and grows with it by this mask, so it needs no layout code.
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
    // Read from the skin when the view is built; this builder does not follow a later change of
    // skin.
    message->setTextColor(SkinManager::defaultManager().colors().cellGeneralTextColor());
    view->setImageView(image);
    view->setMsgLabel(message);
    return {view};
}

// The simple list's scene: one plain table filling it, its prototype row the nib below.
void buildSimpleList(kit::ViewController &controller)
{
    // The table is both the controller's root view and its values table, so no container lies
    // between them.
    auto &list = static_cast<ZLSimpleTableViewController &>(controller);
    auto *table = new kit::TableView(kit::TableView::Style::Plain);
    table->resize(320, 480);
    kit::view::setBackgroundColor(table, SkinManager::defaultManager().colors().cellBackgroundColor());
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("simpleList.table"));
    // The identifier has to stay the one buildSimpleListCell gives its cells, and the nib name the
    // one registerUiInterfaceFiles registers.
    table->registerNib(ZLSimpleTableViewCell::NibName, ZLSimpleTableViewController::CellIdentifier);
    list.setValuesTableView(table);
    controller.setView(table);
}

// The row: the name inset from the left, and a slim bar in the selected colour along the left
// edge as the mark of the current row.
QList<QWidget *> buildSimpleListCell(const kit::NibOwner &)
{
    auto *cell = new ZLSimpleTableViewCell(ZLSimpleTableViewController::CellIdentifier);
    cell->resize(320, 45);
    QWidget *content = cell->contentView();
    // Sized by hand first, because the frames of the mark and the label are taken from it: at 320
    // by 45 the label is 288 wide, with 16 free on each side.
    content->resize(cell->size());
    auto *mark = new QWidget(content);
    mark->setGeometry(0, 0, 4, content->height());
    // The free right margin keeps the bar 4 wide at the left edge while its height follows the
    // row.
    kit::view::setAutoresizingMask(mark, kit::view::FlexibleHeight | kit::view::FlexibleRightMargin);
    kit::view::setAccessibilityIdentifier(mark, QStringLiteral("simpleList.mark"));
    auto *label = new kit::BoundedLabel(kit::textbounds::CellText, content);
    label->setGeometry(16, 0, content->width() - 32, content->height());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = label->font();
    kit::setFontSize(font, 16);
    label->setFont(font);
    kit::view::setAutoresizingMask(label, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    cell->setSelectionView(mark);
    cell->setValueLabel(label);
    return {cell};
}

} // namespace

void registerUiInterfaceFiles()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the registrations, so a call made from within them would return at once.
    registered = true;

    kit::SceneSpec wait;
    wait.identifier = ZLActivityIndicatorViewController::Identifier;
    // The create and buildView of one spec belong together: the builder casts the controller,
    // unchecked, to the type made here.
    wait.create = [] { return std::make_shared<ZLActivityIndicatorViewController>(); };
    wait.buildView = buildWaitScreen;
    kit::Storyboard::registerScene(ZLActivityIndicatorViewController::StoryboardName, std::move(wait));

    kit::SceneSpec simpleList;
    simpleList.identifier = ZLSimpleTableViewController::Identifier;
    simpleList.create = [] { return std::make_shared<ZLSimpleTableViewController>(); };
    simpleList.buildView = buildSimpleList;
    // The spec is moved from and must not be used after this.
    kit::Storyboard::registerScene(ZLSimpleTableViewController::StoryboardName, std::move(simpleList));
    kit::Nib::registerNib(ZLSimpleTableViewCell::NibName, buildSimpleListCell);

    // These three go by literal names, which a lookup has to spell in the same way.
    kit::Nib::registerNib(QStringLiteral("SmartPanItemView"), buildSmartPanItemView);
    kit::Nib::registerNib(QStringLiteral("IconPanItemView"), buildIconPanItemView);
    kit::Nib::registerNib(QStringLiteral("ZLEmptyStateView"), buildEmptyStateView);
    registerSharedViewInterfaceFiles();
}
