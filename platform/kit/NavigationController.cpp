#include "platform/kit/NavigationController.h"

#include "platform/kit/MainTurn.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/TextBounds.h"
#include "platform/kit/View.h"

#include "platform/foundation/Log.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>

namespace kit {

namespace {


// The push and pop slide.
class NavigationAnimator : public AnimatedTransitioning
{
public:
    explicit NavigationAnimator(bool push) : m_push(push) {}
    double transitionDuration(TransitionContext *) override { return 0.35; }
    void animateTransition(TransitionContext &context) override
    {
        QWidget *from = context.view(TransitionKey::From);
        QWidget *to = context.view(TransitionKey::To);
        const QRect bounds = context.finalFrame(context.viewController(TransitionKey::To));
        const int width = bounds.width();
        auto weak = context.weak_from_this();
        const AnimationOptions curve = context.isInteractive() ? AnimationOptionCurveLinear : AnimationOptionCurveEaseInOut;
        if (m_push) {
            view::setFrame(to, bounds.translated(width, 0));
            animate(transitionDuration(&context), 0, curve, [=] {
                view::setFrame(to, bounds);
                view::setFrame(from, bounds.translated(-width * 3 / 10, 0));
            }, [weak](bool) {
                if (auto c = weak.lock())
                    c->completeTransition(!c->transitionWasCancelled());
            });
        } else {
            view::setFrame(to, bounds.translated(-width * 3 / 10, 0));
            animate(transitionDuration(&context), 0, curve, [=] {
                view::setFrame(to, bounds);
                view::setFrame(from, bounds.translated(width, 0));
            }, [weak](bool) {
                if (auto c = weak.lock())
                    c->completeTransition(!c->transitionWasCancelled());
            });
        }
    }

private:
    bool m_push;
};

} // namespace

// The navigation controller's root view: the bar over the content.
class NavigationView : public QWidget
{
public:
    explicit NavigationView(NavigationController *owner) : m_owner(owner)
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_owner->layout();
    }

private:
    NavigationController *m_owner;
};

namespace {

const QColor DefaultBarTint(247, 247, 247);
const QColor DefaultTint(0, 122, 255);

NavigationBarAppearance &sharedAppearance()
{
    static NavigationBarAppearance appearance;
    return appearance;
}

// The bars alive now, so that a new appearance reaches those already shown.
std::vector<NavigationBar *> &liveBars()
{
    static std::vector<NavigationBar *> bars;
    return bars;
}

// The title draws itself elided at the end when the bar gives it less room than it asks for;
// its text stays whole.
class NavigationTitleLabel : public BoundedLabel
{
public:
    explicit NavigationTitleLabel(QWidget *parent) : BoundedLabel(textbounds::Title, parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QString shown = fontMetrics().elidedText(shownText(), Qt::ElideRight, contentsRect().width());
        painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shown);
    }
};

const QString kFramelessBarButton = QStringLiteral("QToolButton { border: none; background: transparent; padding: 0px; }");

// A template image: its shape in one colour.
QImage backIndicatorTinted(const QImage &image, const QColor &colour)
{
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    tinted.setDevicePixelRatio(image.devicePixelRatio());
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), colour);
    return tinted;
}

// A widget's size within its own bounds, as setGeometry will settle it.
QSize boundedSize(const QWidget *w, QSize size)
{
    return size.expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
}

} // namespace

NavigationBar::NavigationBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kit.navigationbar"));
    liveBars().push_back(this);
}

NavigationBar::~NavigationBar()
{
    auto &bars = liveBars();
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
}

const NavigationBarAppearance &NavigationBar::appearance()
{
    return sharedAppearance();
}

void NavigationBar::setAppearance(const NavigationBarAppearance &appearance)
{
    sharedAppearance() = appearance;
    // A bar may be deleted by what a rebuild triggers: walk a copy and check each one.
    std::vector<QPointer<NavigationBar>> bars;
    for (NavigationBar *bar : liveBars())
        bars.emplace_back(bar);
    for (const QPointer<NavigationBar> &bar : bars)
        if (bar)
            bar->appearanceChanged();
}

void NavigationBar::appearanceChanged()
{
    if (m_rebuild)
        m_rebuild();
    else
        update();
}

QColor NavigationBar::barTintColor() const
{
    if (m_barTint.isValid())
        return m_barTint;
    return sharedAppearance().barTintColor.isValid() ? sharedAppearance().barTintColor : DefaultBarTint;
}

void NavigationBar::setBarTintColor(const QColor &colour)
{
    m_barTint = colour;
    update();
}

QColor NavigationBar::tintColor() const
{
    if (m_tint.isValid())
        return m_tint;
    return sharedAppearance().tintColor.isValid() ? sharedAppearance().tintColor : DefaultTint;
}

void NavigationBar::setTintColor(const QColor &colour)
{
    m_tint = colour;
    if (m_rebuild)
        m_rebuild();
}

bool NavigationBar::isTranslucent() const
{
    return m_translucent.value_or(sharedAppearance().translucent.value_or(true));
}

void NavigationBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    update();
}

QFont NavigationBar::titleFont() const
{
    if (m_titleFont)
        return *m_titleFont;
    if (sharedAppearance().titleFont)
        return *sharedAppearance().titleFont;
    QFont standard = font();
    standard.setPointSizeF(13);
    standard.setBold(true);
    return standard;
}

void NavigationBar::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    if (m_titleLabel)
        m_titleLabel->setFont(font);
    layout();
}

QColor NavigationBar::titleColor() const
{
    if (m_titleColor.isValid())
        return m_titleColor;
    return sharedAppearance().titleColor.isValid() ? sharedAppearance().titleColor : QColor(Qt::black);
}

void NavigationBar::setTitleColor(const QColor &colour)
{
    m_titleColor = colour;
    if (m_titleLabel) {
        QPalette palette = m_titleLabel->palette();
        palette.setColor(QPalette::WindowText, titleColor());
        m_titleLabel->setPalette(palette);
    }
}

QImage NavigationBar::backgroundImage() const
{
    return m_backgroundImage.isNull() ? sharedAppearance().backgroundImage : m_backgroundImage;
}

void NavigationBar::setBackgroundImage(const QImage &image)
{
    m_backgroundImage = image;
    update();
}

bool NavigationBar::showsSeparator() const
{
    if (m_shadowImage)
        return !m_shadowImage->isNull();
    const NavigationBarAppearance &shared = sharedAppearance();
    return shared.backgroundImage.isNull() || !shared.shadowImage || !shared.shadowImage->isNull();
}

QColor NavigationBar::buttonColor(const QColor &itemTint) const
{
    if (itemTint.isValid())
        return itemTint;
    // A tint set on this bar wins over the appearance's button titles.
    if (!m_tint.isValid() && sharedAppearance().buttonTitleColor.isValid())
        return sharedAppearance().buttonTitleColor;
    return tintColor();
}

QFont NavigationBar::buttonFont(bool bold) const
{
    QFont result = font();
    if (sharedAppearance().buttonFont)
        result = *sharedAppearance().buttonFont;
    else
        result.setPointSizeF(12);
    if (bold)
        result.setBold(true);
    return result;
}

QString NavigationBar::backButtonTitle() const
{
    auto *button = qobject_cast<QToolButton *>(m_back.data());
    return button ? button->property("kit.title").toString() : QString();
}

void NavigationBar::clear()
{
    for (auto &entry : m_left)
        if (entry.first)
            entry.first->detach();
    for (auto &entry : m_right)
        if (entry.first)
            entry.first->detach();
    // Custom views and title views belong to their items: take them out before the rest goes.
    auto release = [](QWidget *w) {
        if (w) {
            w->hide();
            w->setParent(nullptr);
        }
    };
    for (auto &entry : m_left)
        if (entry.first && entry.first->customView() == entry.second)
            release(entry.second);
    for (auto &entry : m_right)
        if (entry.first && entry.first->customView() == entry.second)
            release(entry.second);
    release(m_titleView);
    m_left.clear();
    m_right.clear();
    // Deleted later: a tap on one of these buttons may be what rebuilds the bar.
    for (auto &owned : m_owned)
        if (owned) {
            owned->hide();
            owned->setObjectName(QString());
            owned->setParent(nullptr);
            owned->deleteLater();
        }
    m_owned.clear();
    m_back = nullptr;
    m_titleLabel = nullptr;
    m_titleView = nullptr;
}

QWidget *NavigationBar::widgetFor(const Ref<BarButtonItem> &item)
{
    if (QWidget *custom = item->customView()) {
        custom->setParent(this);
        custom->show();
        return custom;
    }
    if (item->isSpace()) {
        auto *space = new QWidget(this);
        // A negative fixed space pulls its neighbours together, as screens use it.
        const int width = item->systemItem() == BarButtonItem::SystemItem::FixedSpace ? item->width() : 0;
        space->setProperty("kit.space", width);
        space->setFixedSize(std::max(0, width), 1);
        m_owned.push_back(space);
        return space;
    }
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setObjectName(item->accessibilityIdentifier());
    if (!item->image().isNull()) {
        button->setIcon(QIcon(QPixmap::fromImage(item->image())));
        button->setIconSize(item->image().size().boundedTo(QSize(30, 30)));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Bar images stand on the bar itself, in no state inside a button's panel.
        button->setStyleSheet(kFramelessBarButton);
    } else {
        button->setText(item->displayTitle());
    }
    button->setEnabled(item->isEnabled());
    button->setFont(item->titleFont().value_or(buttonFont(item->style() == BarButtonItem::Style::Done)));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, buttonColor(item->tintColor()));
    button->setPalette(palette);
    WeakRef<BarButtonItem> weak = item;
    QObject::connect(button, &QToolButton::clicked, button, [weak] {
        if (auto locked = weak.lock())
            locked->trigger();
    });
    if (item->width() > 0)
        button->setFixedWidth(item->width());
    m_owned.push_back(button);
    return button;
}

void NavigationBar::show(NavigationItem *top, NavigationItem *previous, const QString &previousTitle, bool showsBack,
                         std::function<void()> back)
{
    m_rebuild = [this, top, previous, previousTitle, showsBack, back] { show(top, previous, previousTitle, showsBack, back); };
    clear();
    m_item = top;
    m_backAction = std::move(back);
    if (!top) {
        update();
        return;
    }
    const bool supplement = top->leftItemsSupplementBackButton();
    if (showsBack && !top->hidesBackButton() && (top->leftBarButtonItems().empty() || supplement)) {
        QString title = previousTitle;
        if (previous && previous->backBarButtonItem())
            title = previous->backBarButtonItem()->title();
        if (title.isNull())
            title = QStringLiteral("Back");
        auto *button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setObjectName(QStringLiteral("kit.back"));
        button->setProperty("kit.title", title);
        button->setFont(buttonFont(false));
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, buttonColor(QColor()));
        button->setPalette(palette);
        const QImage &indicator = sharedAppearance().backIndicatorImage;
        if (indicator.isNull()) {
            button->setText(QStringLiteral("\u2039 ") + title);
        } else {
            const QImage tinted = backIndicatorTinted(indicator, buttonColor(QColor()));
            button->setIcon(QIcon(QPixmap::fromImage(tinted)));
            const QSize points = tinted.deviceIndependentSize().toSize();
            button->setIconSize(points.scaled(QSize(30, 30), Qt::KeepAspectRatio).boundedTo(points));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setText(title);
            button->setStyleSheet(kFramelessBarButton);
        }
        QObject::connect(button, &QToolButton::clicked, button, [this] {
            if (m_backAction)
                m_backAction();
        });
        m_owned.push_back(button);
        m_back = button;
        button->show();
    }
    auto rebuild = [this] {
        // Items change while shown: rebuild on the next turn, once the change is complete.
        QPointer<NavigationBar> self = this;
        runLater([self] {
            if (self && self->m_rebuild)
                self->m_rebuild();
        });
    };
    for (const auto &item : top->leftBarButtonItems()) {
        QWidget *w = widgetFor(item);
        item->attach(w, rebuild);
        w->show();
        m_left.emplace_back(item, w);
    }
    for (const auto &item : top->rightBarButtonItems()) {
        QWidget *w = widgetFor(item);
        item->attach(w, rebuild);
        w->show();
        m_right.emplace_back(item, w);
    }
    if (QWidget *titleView = top->titleView()) {
        titleView->setParent(this);
        titleView->show();
        m_titleView = titleView;
    } else {
        auto *label = new NavigationTitleLabel(this);
        label->setObjectName(QStringLiteral("kit.title"));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setText(top->title());
        label->setFont(titleFont());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, titleColor());
        label->setPalette(palette);
        label->show();
        m_owned.push_back(label);
        m_titleLabel = label;
    }
    layout();
    update();
}

void NavigationBar::layout()
{
    const int h = height();
    // The size a widget asks for, within its own bounds: what setGeometry will give it, so
    // that it is centred on what it really gets.
    auto sizeOf = [h](QWidget *w) {
        const bool hinted = w->sizeHint().isValid();
        QSize size = hinted ? w->sizeHint() : w->size();
        if (w->minimumWidth() > 0 && w->maximumWidth() == w->minimumWidth())
            size.setWidth(w->minimumWidth());
        size = boundedSize(w, size);
        size.setHeight(std::min(h, std::max(size.height(), 1)));
        return QSize(std::max(0, size.width()), size.height());
    };
    // One side's widgets from the outside in. Fixed spaces (negative ones too) widen or narrow
    // the gaps, but never pull a widget past the margin or onto its neighbour.
    struct Slot
    {
        QWidget *widget;
        int space;
    };
    auto side = [this](bool leading) {
        std::vector<Slot> entries;
        if (leading && m_back)
            entries.push_back({m_back, 0});
        for (auto &entry : leading ? m_left : m_right) {
            if (!entry.second)
                continue;
            const QVariant space = entry.second->property("kit.space");
            entries.push_back(space.isValid() ? Slot{nullptr, space.toInt()} : Slot{entry.second, 0});
        }
        return entries;
    };
    // Returns the inner edge of the side's last widget (the margin when there is none).
    auto lay = [&](bool leading) {
        int edge = Margin;
        int gap = 0;
        bool first = true;
        for (const Slot &slot : side(leading)) {
            if (!slot.widget) {
                gap += slot.space;
                continue;
            }
            const QSize size = sizeOf(slot.widget);
            edge += std::max(0, gap + (first ? 0 : Spacing));
            const int x = leading ? edge : width() - edge - size.width();
            slot.widget->setGeometry(x, (h - size.height()) / 2, size.width(), size.height());
            edge += size.width();
            gap = 0;
            first = false;
        }
        return edge;
    };
    const int leftEdge = lay(true);
    const int rightEdge = width() - lay(false);

    QWidget *title = m_titleView ? m_titleView.data() : m_titleLabel.data();
    if (!title)
        return;
    QSize hint = title->sizeHint();
    if (m_titleView && !hint.isValid())
        hint = title->size();
    // The title keeps a gap to the items on either side: centred on the bar when that leaves
    // the gap, else as near the centre as the room between the items allows, else as wide as
    // that room (the label elides).
    const int low = leftEdge + Spacing;
    const int high = std::max(low, rightEdge - Spacing);
    const int room = high - low;
    const int w = std::min(std::max(0, hint.width()), room);
    const int x = std::clamp((width() - w) / 2, low, high - w);
    const int th = std::min(h, std::max(hint.height(), 1));
    title->setGeometry(x, (h - th) / 2, w, th);
}

void NavigationBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!m_backgroundImage.isNull()) {
        painter.drawImage(rect(), m_backgroundImage);
    } else {
        const QImage &background = sharedAppearance().backgroundImage;
        if (!background.isNull() && !m_barTint.isValid())
            painter.drawImage(rect(), background);
        else
            painter.fillRect(event->rect(), barTintColor());
    }
    if (m_shadowImage && !m_shadowImage->isNull()) {
        painter.drawImage(QRect(0, height() - 1, width(), 1), *m_shadowImage);
    } else if (showsSeparator()) {
        painter.setPen(QColor(0, 0, 0, 60));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
}

void NavigationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layout();
}

NavigationController::NavigationController()
{
    m_popGesture = std::make_shared<ScreenEdgePanGestureRecognizer>([this](GestureRecognizer &r) { popGesture(r); });
    m_popGesture->setEdges(RectEdgeLeft);
}

NavigationController::NavigationController(const Ref<ViewController> &root) : NavigationController()
{
    if (root) {
        m_stack.push_back(root);
        m_rootAwaitsAdoption = true;
    }
}

NavigationController::~NavigationController() = default;

void NavigationController::adoptRoot()
{
    if (!m_rootAwaitsAdoption || weak_from_this().expired())
        return;
    m_rootAwaitsAdoption = false;
    std::vector<Ref<ViewController>> stack = std::move(m_stack);
    m_stack.clear();
    setViewControllers(std::move(stack), false);
}

void NavigationController::loadView()
{
    auto *root = new NavigationView(this);
    root->setObjectName(QStringLiteral("kit.navigation"));
    m_content = new QWidget(root);
    m_content->setObjectName(QStringLiteral("kit.navigation.content"));
    m_bar = new NavigationBar(root);
    setView(root);
    addGestureRecognizer(root, m_popGesture);
    adoptRoot();
    showTopAtOnce(nullptr);
    layout();
}

NavigationBar *NavigationController::navigationBar()
{
    view();
    return m_bar;
}

ViewController *NavigationController::visibleViewController() const
{
    ViewController *top = topViewController();
    if (!top)
        return nullptr;
    if (ViewController *presented = top->presentedViewController())
        return presented;
    return top;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    m_barHidden = hidden;
    layout();
}

bool NavigationController::forwardsAppearanceTo(const ViewController *child) const
{
    return child && child == topViewController() && !m_transitioning;
}

bool NavigationController::isOnScreen() const
{
    return appearance() == Appearance::Appeared && isViewLoaded();
}

void NavigationController::layout()
{
    QWidget *root = viewIfLoaded();
    if (!root || !m_bar || !m_content)
        return;
    const int barHeight = m_barHidden ? 0 : NavigationBar::Height;
    m_bar->setVisible(!m_barHidden);
    m_bar->setGeometry(0, 0, root->width(), NavigationBar::Height);
    m_content->setGeometry(0, barHeight, root->width(), std::max(0, root->height() - barHeight));
    if (!m_transitioning)
        if (ViewController *top = topViewController(); top && top->viewIfLoaded())
            top->viewIfLoaded()->setGeometry(m_content->rect());
}

void NavigationController::attachItem(ViewController *controller)
{
    std::weak_ptr<ViewController> weak = weak_from_this();
    std::weak_ptr<ViewController> child = controller->weak_from_this();
    controller->navigationItem().setChangedCallback([weak, child] {
        auto self = std::static_pointer_cast<NavigationController>(weak.lock());
        auto item = child.lock();
        if (!self || !item)
            return;
        const auto &stack = self->m_stack;
        // Only the top item and the one whose back button it shows are on the bar.
        const bool onBar = !stack.empty() && (stack.back() == item || (stack.size() > 1 && stack[stack.size() - 2] == item));
        if (onBar)
            self->updateNavigationBar();
    });
}

void NavigationController::updateNavigationBar()
{
    if (!m_bar)
        return;
    ViewController *top = topViewController();
    ViewController *previous = m_stack.size() > 1 ? m_stack[m_stack.size() - 2].get() : nullptr;
    std::weak_ptr<ViewController> weak = weak_from_this();
    m_bar->show(top ? &top->navigationItem() : nullptr, previous ? &previous->navigationItem() : nullptr,
                previous ? (previous->navigationItem().title().isNull() ? previous->title() : previous->navigationItem().title())
                         : QString(),
                previous != nullptr, [weak] {
                    if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
                        self->popViewControllerAnimated(true);
                });
    m_popGesture->setEnabled(m_popGesture->isEnabled());
}

void NavigationController::showTopAtOnce(ViewController *previousTop)
{
    if (!m_content)
        return;
    ViewController *top = topViewController();
    for (const auto &controller : m_stack)
        if (controller.get() != top && controller->viewIfLoaded() && controller->viewIfLoaded()->parentWidget() == m_content)
            view::removeFromSuperview(controller->viewIfLoaded());
    if (previousTop && previousTop != top && previousTop->viewIfLoaded()
        && previousTop->viewIfLoaded()->parentWidget() == m_content)
        view::removeFromSuperview(previousTop->viewIfLoaded());
    if (top) {
        QWidget *topView = top->view();
        view::addSubview(m_content, topView);
        view::setFrame(topView, m_content->rect());
    }
    updateNavigationBar();
}

void NavigationController::setViewControllers(std::vector<Ref<ViewController>> controllers, bool animated)
{
    adoptRoot();
    std::erase(controllers, nullptr);
    if (m_transitioning) {
        m_pending.push_back([this, controllers, animated] { setViewControllers(controllers, animated); });
        return;
    }
    if (!isViewLoaded()) {
        // Kept until the view loads, as the first screens of a navigation controller usually are.
        for (const auto &old : std::vector<Ref<ViewController>>(m_stack))
            if (std::find(controllers.begin(), controllers.end(), old) == controllers.end())
                old->removeFromParentViewController();
        for (const auto &controller : controllers)
            if (controller->parentViewController() != this) {
                addChildViewController(controller);
                attachItem(controller.get());
                controller->didMoveToParentViewController(this);
            }
        m_stack = std::move(controllers);
        return;
    }
    Ref<ViewController> oldTop = m_stack.empty() ? nullptr : m_stack.back();
    Ref<ViewController> newTop = controllers.empty() ? nullptr : controllers.back();
    const bool wasInStack = newTop && std::find(m_stack.begin(), m_stack.end(), newTop) != m_stack.end();
    for (const auto &old : std::vector<Ref<ViewController>>(m_stack)) {
        if (old == oldTop || std::find(controllers.begin(), controllers.end(), old) != controllers.end())
            continue;
        old->willMoveToParentViewController(nullptr);
        if (old->viewIfLoaded())
            view::removeFromSuperview(old->viewIfLoaded());
        old->removeFromParentViewController();
    }
    std::vector<Ref<ViewController>> added;
    for (const auto &controller : controllers)
        if (controller->parentViewController() != this) {
            addChildViewController(controller);
            attachItem(controller.get());
            added.push_back(controller);
        }
    m_stack = controllers;
    const bool oldTopLeaves = oldTop && std::find(controllers.begin(), controllers.end(), oldTop) == controllers.end();
    if (oldTop != newTop && isOnScreen() && oldTop && newTop) {
        for (const auto &controller : added)
            if (controller != newTop)
                controller->didMoveToParentViewController(this);
        if (oldTopLeaves)
            oldTop->willMoveToParentViewController(nullptr);
        // The old top leaves the stack only when the transition ends; hold it there until then.
        transition(oldTop, newTop, !wasInStack, animated, nullptr);
        return;
    }
    const bool onScreen = isOnScreen();
    // Arriving on screen now: the top that was told it will appear hands that over.
    if (oldTop != newTop && appearance() == Appearance::Appearing) {
        if (oldTop && oldTop->appearance() == Appearance::Appearing) {
            oldTop->beginAppearanceTransition(false, false);
            oldTop->endAppearanceTransition();
        }
        if (newTop)
            newTop->beginAppearanceTransition(true, m_appearanceAnimated);
    }
    if (oldTop != newTop && onScreen && newTop) {
        newTop->beginAppearanceTransition(true, false);
    }
    if (oldTop != newTop && oldTop && onScreen) {
        oldTop->beginAppearanceTransition(false, false);
    }
    showTopAtOnce(oldTop.get());
    if (oldTop != newTop && oldTop && onScreen)
        oldTop->endAppearanceTransition();
    if (oldTopLeaves)
        oldTop->removeFromParentViewController();
    if (oldTop != newTop && onScreen && newTop)
        newTop->endAppearanceTransition();
    for (const auto &controller : added)
        controller->didMoveToParentViewController(this);
}

void NavigationController::pushViewController(const Ref<ViewController> &controller, bool animated)
{
    if (!controller)
        return;
    if (std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end()) {
        ZLOG_WARNING(QStringLiteral("Refused to push a screen that is already on the navigation stack"));
        return;
    }
    if (m_transitioning) {
        m_pending.push_back([this, controller, animated] { pushViewController(controller, animated); });
        return;
    }
    std::vector<Ref<ViewController>> stack = m_stack;
    stack.push_back(controller);
    if (!isViewLoaded() || m_stack.empty()) {
        setViewControllers(stack, false);
        return;
    }
    setViewControllers(stack, animated);
}

Ref<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    if (m_transitioning) {
        m_pending.push_back([this, animated] { popViewControllerAnimated(animated); });
        return nullptr;
    }
    if (m_stack.size() < 2)
        return nullptr;
    auto popped = popToViewController(m_stack[m_stack.size() - 2].get(), animated);
    return popped.empty() ? nullptr : popped.back();
}

std::vector<Ref<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    if (m_transitioning) {
        m_pending.push_back([this, animated] { popToRootViewControllerAnimated(animated); });
        return {};
    }
    if (m_stack.size() < 2)
        return {};
    return popToViewController(m_stack.front().get(), animated);
}

std::vector<Ref<ViewController>> NavigationController::popToViewController(ViewController *controller, bool animated)
{
    if (m_transitioning) {
        WeakRef<ViewController> weak = controller ? controller->weak_from_this() : WeakRef<ViewController>();
        m_pending.push_back([this, weak, animated] {
            if (auto target = weak.lock())
                popToViewController(target.get(), animated);
        });
        return {};
    }
    auto it = std::find_if(m_stack.begin(), m_stack.end(), [controller](const Ref<ViewController> &c) { return c.get() == controller; });
    if (it == m_stack.end() || it + 1 == m_stack.end())
        return {};
    std::vector<Ref<ViewController>> popped(it + 1, m_stack.end());
    std::vector<Ref<ViewController>> stack(m_stack.begin(), it + 1);
    setViewControllers(stack, animated);
    return popped;
}

void NavigationController::transition(const Ref<ViewController> &from, const Ref<ViewController> &to, bool push,
                                      bool animated, Ref<InteractiveTransitioning> interaction)
{
    m_transitioning = true;
    QWidget *toView = to->view();
    QWidget *fromView = from->view();
    view::addSubview(m_content, toView);
    if (!push)
        toView->stackUnder(fromView);
    const QRect bounds = m_content->rect();
    view::setFrame(toView, bounds);

    from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
    if (auto d = m_delegate.lock())
        d->willShowViewController(this, to.get(), animated);
    updateNavigationBar();

    auto animator = std::make_shared<NavigationAnimator>(push);
    auto context = std::make_shared<TransitionContext>();
    const double duration = animated ? animator->transitionDuration(context.get()) : 0.0;
    auto coordinator = std::make_shared<TransitionCoordinator>(context, duration, animated);
    m_coordinator = coordinator;

    TransitionContext::Setup setup;
    setup.container = m_content;
    setup.from = from;
    setup.to = to;
    setup.fromView = fromView;
    setup.toView = toView;
    setup.fromInitial = bounds;
    setup.toFinal = bounds;
    setup.animated = animated;
    setup.animator = animated ? animator : nullptr;
    setup.interaction = animated ? std::move(interaction) : nullptr;
    setup.alongside = [weak = std::weak_ptr<TransitionCoordinator>(coordinator)] {
        if (auto c = weak.lock())
            c->runAlongside();
    };
    std::weak_ptr<ViewController> weak = weak_from_this();
    setup.onComplete = [weak, from, to, push, animated, coordinator](bool completed) {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
            self->finishTransition(from, to, push, animated, completed);
        coordinator->runCompletions();
    };
    context->setUp(std::move(setup));
    if (!animated) {
        context->completeTransition(true);
        return;
    }
    context->start();
}

void NavigationController::finishTransition(const Ref<ViewController> &from, const Ref<ViewController> &to, bool push,
                                            bool animated, bool completed)
{
    m_coordinator.reset();
    const QRect bounds = m_content ? m_content->rect() : QRect();
    if (completed) {
        if (QWidget *fromView = from->viewIfLoaded()) {
            view::removeFromSuperview(fromView);
            view::setFrame(fromView, bounds);
        }
        view::setFrame(to->view(), bounds);
        m_transitioning = false;
        from->endAppearanceTransition();
        to->endAppearanceTransition();
        if (push)
            to->didMoveToParentViewController(this);
        if (std::find(m_stack.begin(), m_stack.end(), from) == m_stack.end())
            from->removeFromParentViewController();
    } else {
        // The finger let go early: the old top stays.
        if (!push) {
            auto it = std::find(m_stack.begin(), m_stack.end(), to);
            m_stack.erase(it == m_stack.end() ? m_stack.end() : it + 1, m_stack.end());
            m_stack.push_back(from);
        }
        if (QWidget *toView = to->viewIfLoaded()) {
            view::removeFromSuperview(toView);
            view::setFrame(toView, bounds);
        }
        view::setFrame(from->view(), bounds);
        m_transitioning = false;
        to->beginAppearanceTransition(false, animated);
        to->endAppearanceTransition();
        from->beginAppearanceTransition(true, animated);
        from->endAppearanceTransition();
        updateNavigationBar();
    }
    if (auto d = m_delegate.lock())
        d->didShowViewController(this, topViewController(), animated);
    runPending();
}

void NavigationController::popGesture(GestureRecognizer &recognizer)
{
    auto *pan = static_cast<PanGestureRecognizer *>(&recognizer);
    const double width = m_content ? std::max(1, m_content->width()) : 1.0;
    switch (recognizer.state()) {
    case GestureRecognizer::State::Began: {
        if (m_transitioning || m_stack.size() < 2 || !isOnScreen())
            return;
        m_interactivePop = std::make_shared<PercentDrivenInteractiveTransition>();
        Ref<ViewController> from = m_stack.back();
        Ref<ViewController> to = m_stack[m_stack.size() - 2];
        m_stack.pop_back();
        from->willMoveToParentViewController(nullptr);
        transition(from, to, false, true, m_interactivePop);
        break;
    }
    case GestureRecognizer::State::Changed:
        if (m_interactivePop)
            m_interactivePop->updateInteractiveTransition(pan->translationInView().x() / width);
        break;
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
        if (m_interactivePop) {
            const double progress = pan->translationInView().x() / width;
            const bool finish = recognizer.state() == GestureRecognizer::State::Ended
                                && (pan->velocityInView().x() > 300 || (progress >= 0.5 && pan->velocityInView().x() >= -300));
            if (finish)
                m_interactivePop->finishInteractiveTransition();
            else
                m_interactivePop->cancelInteractiveTransition();
            m_interactivePop.reset();
        }
        break;
    default:
        break;
    }
}

void NavigationController::runPending()
{
    if (m_pending.empty())
        return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    runLater([weak] {
        auto self = std::static_pointer_cast<NavigationController>(weak.lock());
        if (!self || self->m_transitioning || self->m_pending.empty())
            return;
        auto next = std::move(self->m_pending.front());
        self->m_pending.pop_front();
        next();
        self->runPending();
    });
}

} // namespace kit
