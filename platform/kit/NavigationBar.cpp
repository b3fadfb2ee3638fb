#include "platform/kit/NavigationController.h"

#include "platform/kit/Font.h"
#include "platform/kit/MainTurn.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/TextBounds.h"
#include "platform/kit/View.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

const QColor DefaultBarTint(247, 247, 247);
// A blue whose titles read at 4.5:1 on the light bar.
const QColor DefaultTint(0, 102, 214);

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

// The title draws itself a little smaller (down to three quarters of its size) when the bar gives
// it less room than it asks for, as a phone's bar between two items does, and elided at the end
// when even that is too wide; its text stays whole.
class NavigationTitleLabel : public BoundedLabel
{
public:
    explicit NavigationTitleLabel(QWidget *parent) : BoundedLabel(textbounds::Title, parent) {}

    static constexpr qreal MinimumScale = 0.75;

    QString shownTitle() const
    {
        return QFontMetrics(shownFont()).elidedText(shownText(), Qt::ElideRight, contentsRect().width());
    }

    // The font the title is drawn in for the room it has.
    QFont shownFont() const
    {
        const QString text = shownText();
        const int room = contentsRect().width();
        QFont shown = font();
        if (QFontMetrics(shown).horizontalAdvance(text) <= room)
            return shown;
        const qreal size = fontSize(shown);
        const qreal smallest = std::ceil(size * MinimumScale - 1e-6);
        for (qreal points = size - 1; points >= smallest; --points) {
            shown = fontWithSize(font(), points);
            if (QFontMetrics(shown).horizontalAdvance(text) <= room)
                break;
        }
        return shown;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QFont font = shownFont();
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownTitle());
    }
};

const QString kFramelessBarButton = QStringLiteral("QToolButton { border: none; background: transparent; padding: 0px; }");
// A title item is its text on the bar in every state: the desktop style's raised panel, which it
// draws under a hovered or pressed tool button, would be a light box around a light title. The
// padding keeps the room the style gave the title.
const QString kFramelessTitleBarButton =
    QStringLiteral("QToolButton { border: none; background: transparent; padding: 1px 4px; }");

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
    if (m_rebuild) {
        // show() replaces m_rebuild first: call a copy, whose captures it still reads.
        const std::function<void()> again = m_rebuild;
        again();
    }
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
    if (m_rebuild) {
        // show() replaces m_rebuild first: call a copy, whose captures it still reads.
        const std::function<void()> again = m_rebuild;
        again();
    }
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
    setFontSize(standard, 17);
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
        setFontSize(result, 16);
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
        button->setStyleSheet(kFramelessTitleBarButton);
        button->setProperty("kit.titled", true);
    }
    button->setEnabled(item->isEnabled());
    button->setFont(item->titleFont().value_or(buttonFont(item->style() == BarButtonItem::Style::Done)));
    QPalette palette = button->palette();
    const QColor colour = buttonColor(item->tintColor());
    palette.setColor(QPalette::ButtonText, colour);
    // A disabled item reads as dimmed, as it does on the device, unless it has a colour of its own.
    QColor dimmed = colour;
    dimmed.setAlphaF(colour.alphaF() * 0.35f);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     item->disabledTitleColor().isValid() ? item->disabledTitleColor() : dimmed);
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
        // The back button's chevron stands near the edge, as a titled item's text does.
        button->setProperty("kit.titled", true);
        button->setFont(buttonFont(false));
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, buttonColor(QColor()));
        button->setPalette(palette);
        const QImage &indicator = sharedAppearance().backIndicatorImage;
        if (indicator.isNull()) {
            button->setText(QStringLiteral("\u2039 ") + title);
            button->setStyleSheet(kFramelessTitleBarButton);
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
            if (self && self->m_rebuild) {
                const std::function<void()> again = self->m_rebuild;
                again();
            }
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

QFont NavigationBar::displayedTitleFont() const
{
    auto *label = dynamic_cast<NavigationTitleLabel *>(m_titleLabel.data());
    return label ? label->shownFont() : titleFont();
}

QString NavigationBar::displayedTitle() const
{
    auto *label = dynamic_cast<NavigationTitleLabel *>(m_titleLabel.data());
    return label ? label->shownTitle() : QString();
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
    // the gaps: before the outermost widget down to the bar's edge, as screens use a negative
    // space to bring an item nearer the edge than the margin; between widgets never onto the
    // neighbour.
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
        int edge = 0;
        int gap = 0;
        bool first = true;
        for (const Slot &slot : side(leading)) {
            if (!slot.widget) {
                gap += slot.space;
                continue;
            }
            const QSize size = sizeOf(slot.widget);
            if (first) {
                const int inset = slot.widget->property("kit.titled").toBool() ? TitledItemInset : Margin;
                edge = std::max(0, inset + gap);
            } else {
                edge += std::max(0, gap + Spacing);
            }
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

} // namespace kit
