/*
 * Titles become a row of buttons that together fill the bar's width, with a hairline on top. New
 * titles and each layout pass both lead to draw(), which measures the titles, decides where the
 * overflow starts, shares out the space left and then drops subviews it no longer uses. Buttons
 * are kept from one pass to the next, so whatever a pass sets on a button must be set or reset
 * again in the next. A tap goes through actionSelected(), which reads the button's tag to choose
 * the delegate call, so tags and m_moreButtonIndex must match the latest pass.
 */
#include "actions/ActionsBarView.h"

#include "platform/kit/Label.h"

#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The line along the bar's top edge, `thickness` points thick (never thinner than one pixel of
// what it is drawn on).
class ActionsBarHairline : public QWidget
{
public:
    ActionsBarHairline(QWidget *parent, double thickness, const QColor &color)
        : QWidget(parent), m_thickness(thickness), m_color(color)
    {
        // The line lies over the buttons, so taps on it must reach them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    double thickness() const { return m_thickness; }
    QColor color() const { return m_color; }
    void setLook(double thickness, const QColor &color)
    {
        if (thickness == m_thickness && color == m_color)
            return;
        m_thickness = thickness;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A thickness of 1/3 drawn at a pixel ratio of 2 becomes 0.5, one whole pixel there.
        const double thickness = std::max(m_thickness, 1.0 / std::max(1.0, devicePixelRatioF()));
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), thickness), m_color);
    }

private:
    double m_thickness;
    QColor m_color;
};

std::optional<QColor> colorIn(const QVariantMap &attributes, const QString &name)
{
    const QVariant value = attributes.value(name);
    // The stored type must be QColor itself; a colour given as text counts as absent and is not
    // converted.
    if (value.metaType().id() != QMetaType::QColor)
        return std::nullopt;
    return value.value<QColor>();
}

} // namespace

// --- Button ---

ActionsBarButton::ActionsBarButton(QWidget *parent) : QAbstractButton(parent)
{
    // Tapping a button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    kit::view::setBackgroundColor(this, Qt::transparent);
}

void ActionsBarButton::setTag(qint64 tag)
{
    m_tag = tag;
    // The kit's tag is narrower: the overflow tag shows there as the largest it holds.
    kit::view::setTag(this, int(std::min<qint64>(tag, std::numeric_limits<int>::max())));
}

void ActionsBarButton::setPlainTitle(const QString &title)
{
    setText(title);
    // A reused button may still hold the font and colour of its last title; empty optionals make
    // measuring and painting fall back to the widget's own.
    m_font.reset();
    m_color.reset();
    update();
}

void ActionsBarButton::setAttributedTitle(const QString &title, const QVariantMap &attributes)
{
    setText(title);
    const QVariant font = attributes.value(ActionBarConfigurator::FontAttributeName);
    // A missing font, or a value of another type, clears the former one instead of keeping it.
    m_font = font.metaType().id() == QMetaType::QFont ? std::optional<QFont>(font.value<QFont>()) : std::nullopt;
    m_color = colorIn(attributes, ActionBarConfigurator::ForegroundColorAttributeName);
    update();
}

double ActionsBarButton::fittedWidth() const
{
    // Rounded up to a whole point so that the title is not elided for a fraction: a text of 40.3
    // takes 41.
    return std::ceil(kit::textAdvance(text(), m_font.value_or(font())));
}

void ActionsBarButton::setExactFrame(const QRectF &frame)
{
    m_exactFrame = frame;
    // Edges rounded alone, so buttons that meet in points meet on screen.
    const int left = int(std::lround(frame.left()));
    // The width follows from the two rounded edges: a frame from 10.4 to 30.7 covers 10 to 31, and
    // a neighbour starting at 30.7 also starts at 31. Rounding the width of 20.3 by itself would
    // leave a gap of one point.
    const int right = int(std::lround(frame.right()));
    kit::view::setFrame(this, QRect(left, int(std::lround(frame.top())), std::max(0, right - left),
                                    std::max(0, int(std::lround(frame.height())))));
}

void ActionsBarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor background = kit::view::backgroundColor(this);
    if (background.isValid() && background.alpha() > 0)
        painter.fillRect(rect(), background);
    const QFont titleFont = m_font.value_or(font());
    painter.setFont(titleFont);
    QColor color = m_color.value_or(palette().color(QPalette::ButtonText));
    // A pressed button shows its title at 40% of its usual opacity; the background stays as it is.
    if (isDown())
        color.setAlphaF(color.alphaF() * 0.4f);
    painter.setPen(color);
    // A title that fits is shown whole, as the metrics would leave it; the bar is rebuilt at
    // every layout, so its titles are measured and drawn from the lines the labels keep.
    const QString title = text();
    const QString shown = kit::textAdvance(title, titleFont) <= width()
                              ? title
                              : QFontMetricsF(titleFont).elidedText(title, Qt::ElideRight, width());
    kit::drawTextLine(painter, rect(), Qt::AlignCenter | Qt::TextSingleLine, shown);
}

// --- Bar ---

ActionsBarView::ActionsBarView(QWidget *parent) : kit::LayoutView(parent)
{
}

void ActionsBarView::setDelegate(ActionsBarViewDelegate *delegate)
{
    m_delegate.set(delegate);
    // configurator() asks the stored delegate, so the new one has to be set first.
    const ActionBarConfiguratorRef look = configurator();
    kit::view::setBackgroundColor(this, look && look->backgroundColor() ? *look->backgroundColor() : QColor(Qt::white));
}

void ActionsBarView::setDelegate(const kit::Ref<ActionsBarViewDelegate> &delegate)
{
    m_delegate.set(delegate);
    const ActionBarConfiguratorRef look = configurator();
    kit::view::setBackgroundColor(this, look && look->backgroundColor() ? *look->backgroundColor() : QColor(Qt::white));
}

ActionBarConfiguratorRef ActionsBarView::configurator() const
{
    const kit::DelegateLock<ActionsBarViewDelegate> delegate = m_delegate.lock();
    if (!delegate || !delegate->answers(ActionsBarViewDelegate::Operation::ConfiguratorForActionBar))
        return nullptr;
    return delegate->configuratorForActionBar();
}

QRectF ActionsBarView::moreButtonFrame() const
{
    const QRect bar = kit::view::frame(this);
    // The frame lies flush with the right edge: a bar 320 wide gives x = 275. draw() uses its
    // width, then moves and widens the button with the others.
    return QRectF(bar.width() - moreButtonWidth, 0, moreButtonWidth, bar.height());
}

void ActionsBarView::setDrawStringArray(const std::optional<QVariantList> &titles)
{
    if (!titles || titles->isEmpty())
        return;
    QStringList names;
    names.reserve(titles->size());
    for (const QVariant &title : *titles) {
        // Names are collected first and handed over only once each entry has passed, so one wrong
        // entry leaves both the titles and the buttons untouched.
        if (title.metaType().id() != QMetaType::QString)
            return;
        names.append(title.toString());
    }
    setActionNames(names);
}

void ActionsBarView::setDrawStringArray(const QStringList &titles)
{
    if (titles.isEmpty())
        return;
    setActionNames(titles);
}

void ActionsBarView::setActionNames(const QStringList &names)
{
    m_actionNames = names;
    // The buttons are rebuilt at once, without waiting for a layout pass, so buttons() and
    // moreButtonIndex() answer for the new names on return.
    draw();
}

void ActionsBarView::layoutSubviews()
{
    draw();
}

void ActionsBarView::clear(const QList<QWidget *> &keep)
{
    // The search returns a list of its own, so taking children out of the bar inside the loop does
    // not disturb it.
    const QList<QWidget *> subviews = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *subview : subviews) {
        if (keep.contains(subview))
            continue;
        subview->hide();
        // Deletion comes later, so the widget is detached now; otherwise buttons() and
        // moreButton() would still find it.
        subview->setParent(nullptr);
        // A button may be the sender of the tap that led here.
        subview->deleteLater();
    }
}

ActionsBarButton *ActionsBarView::takeButton(QList<ActionsBarButton *> &spare)
{
    if (!spare.isEmpty()) {
        ActionsBarButton *button = spare.takeFirst();
        // As a new one: no press carried over to what may now be another action.
        button->setDown(false);
        return button;
    }
    auto *button = new ActionsBarButton;
    // Connected once, when the button is made. A reused button keeps this connection, and
    // connecting it again would report each tap twice. The tag is read at the time of the tap, so
    // it may change between layouts.
    QObject::connect(button, &QAbstractButton::clicked, this, [this, button] { actionSelected(button); });
    return button;
}

void ActionsBarView::draw()
{
    // The buttons and the line the last layout made are set up again in place rather than made
    // anew: a list sets its bars as their rows come into view, and making and showing a bar's
    // widgets cost more than the rest of its row.
    QList<ActionsBarButton *> spare;
    for (const QPointer<ActionsBarButton> &button : std::as_const(m_made))
        if (button && button->parentWidget() == this)
            spare.append(button);
    const QRect bar = kit::view::frame(this);
    const double barWidth = bar.width();
    const double barHeight = bar.height();
    double offset = 0;
    double usedWidth = 0;
    QList<ActionsBarButton *> made;
    auto place = [this, &made](ActionsBarButton *button) {
        made.append(button);
        if (button->parentWidget() != this)
            kit::view::addSubview(this, button);
        else if (button->isHidden())
            button->show();
    };
    // Cleared first, so that no index remains from an earlier layout when the titles now fit.
    m_moreButtonIndex.reset();
    for (qint64 i = 0; i < m_actionNames.size(); ++i) {
        ActionsBarButton *button = takeButton(spare);
        // Set even when attributes follow, because without a configurator this is what removes the
        // look of the last layout.
        button->setPlainTitle(m_actionNames.at(int(i)));
        const ActionBarConfiguratorRef look = configurator();
        if (look && look->buttonsAttributes())
            button->setAttributedTitle(m_actionNames.at(int(i)), *look->buttonsAttributes());
        // The padding is the total for both sides, 10 points each around the centred title.
        const double width = button->fittedWidth() + buttonsPedding;
        QRectF frame(offset, 0, width, barHeight);
        offset += width;
        button->setTag(i);
        kit::view::setAccessibilityIdentifier(button, QStringLiteral("actionsBar.button.%1").arg(i));
        // With a bar of 320 the limit is 275. Widths of 100, 90 and 95 give offsets of 100, 190
        // and 285, so the third title turns into the overflow button with index 2. The last title
        // is tested in the same way, although 285 would still fit into 320. If the first title is
        // too wide, the overflow button stands alone with index 0.
        if (barWidth - moreButtonWidth < offset) {
            m_moreButtonIndex = i;
            button->setTag(moreButtonTag);
            const ActionBarConfiguratorRef moreLook = configurator();
            if (moreLook && moreLook->buttonsAttributes()) {
                const std::optional<QColor> color =
                    colorIn(*moreLook->buttonsAttributes(), ActionBarConfigurator::ForegroundColorAttributeName);
                // Only the colour is passed on; the bullets keep the button's default font
                // whatever font the titles have.
                button->setAttributedTitle(moreTitle, color ? QVariantMap{{ActionBarConfigurator::ForegroundColorAttributeName, QVariant::fromValue(*color)}}
                                                            : QVariantMap());
            } else {
                button->setPlainTitle(moreTitle);
            }
            kit::view::setAccessibilityIdentifier(button, QStringLiteral("actionsBar.more"));
            // The title's measured width is dropped here, so usedWidth counts the overflow button
            // at its fixed width.
            frame = moreButtonFrame();
            button->setExactFrame(frame);
            usedWidth += frame.width();
            place(button);
            break;
        }
        button->setExactFrame(frame);
        usedWidth += frame.width();
        place(button);
    }
    if (!made.isEmpty()) {
        // The rest is shared equally: in a bar of 320, widths of 100, 90 and 45 leave 85, so each
        // button grows by about 28.3 and the last ends at 320. In a bar narrower than the overflow
        // button the share is negative and shrinks it to fit. The check above avoids dividing by
        // zero when there are no titles.
        const double spacing = (barWidth - usedWidth) / double(made.size());
        double x = 0;
        for (ActionsBarButton *button : made) {
            QRectF frame = button->exactFrame();
            frame.moveLeft(x);
            frame.setWidth(frame.width() + spacing);
            button->setExactFrame(frame);
            // The next button starts at the unrounded edge, so rounding errors do not add up along
            // the bar.
            x = frame.right();
        }
    }
    const ActionBarConfiguratorRef look = configurator();
    const double scale = kit::Screen::main().scale();
    // A screen scale of 3 gives a line of 1/3 point; a scale of 0 or less falls back to 1 point.
    const double thickness = scale > 0 ? 1.0 / scale : 1.0;
    const QColor separator = look && look->separatorColor() ? *look->separatorColor() : QColor(Qt::black);
    auto *line = dynamic_cast<ActionsBarHairline *>(m_hairline.data());
    if (line && line->parentWidget() == this) {
        line->setLook(thickness, separator);
        // Widget geometry is in whole numbers, so the line's widget is 1 high and its painting
        // fills only the thickness.
        kit::view::setFrame(line, QRect(0, 0, bar.width(), 1));
        // Over the buttons, as a line added after them lies.
        if (children().constLast() != line)
            line->raise();
    } else {
        line = new ActionsBarHairline(nullptr, thickness, separator);
        kit::view::setFrame(line, QRect(0, 0, bar.width(), 1));
        kit::view::setAutoresizingMask(line, kit::view::FlexibleWidth);
        kit::view::addSubview(this, line);
        m_hairline = line;
    }
    // What the last layout made and this one did not use goes, as does anything else.
    QList<QWidget *> kept(made.begin(), made.end());
    kept.append(line);
    // Runs last, once the buttons and the line in use are known; a widget missing from `kept`
    // would be detached and deleted while m_made or m_hairline still refers to it.
    clear(kept);
    m_made = QList<QPointer<ActionsBarButton>>(made.begin(), made.end());
}

void ActionsBarView::actionSelected(ActionsBarButton *sender)
{
    if (!sender)
        return;
    const kit::DelegateLock<ActionsBarViewDelegate> delegate = m_delegate.lock();
    // Tested before the index call, because the overflow tag is a marker and not an index into the
    // titles.
    if (sender->tag() == moreButtonTag) {
        if (delegate && delegate->answers(ActionsBarViewDelegate::Operation::ActionBarDidSelectMoreWithStartIndex))
            delegate->actionBarDidSelectMoreWithStartIndex(this, m_moreButtonIndex.value_or(0), moreButton());
        return;
    }
    if (delegate && delegate->answers(ActionsBarViewDelegate::Operation::ActionBarDidSelectIndex))
        delegate->actionBarDidSelectIndex(this, sender->tag());
}

QList<ActionsBarButton *> ActionsBarView::buttons() const
{
    // ActionsBarButton has no Q_OBJECT, so the search matches any direct child that is a
    // QAbstractButton. The cast holds because draw() clears out children it did not place; a
    // button of another class must not be added to the bar.
    return findChildren<ActionsBarButton *>(QString(), Qt::FindDirectChildrenOnly);
}

ActionsBarButton *ActionsBarView::moreButton() const
{
    // Found by its tag, so the result is null when the titles all fit or nothing has been laid
    // out.
    for (ActionsBarButton *button : buttons())
        if (button->tag() == moreButtonTag)
            return button;
    return nullptr;
}

double ActionsBarView::hairlineThickness() const
{
    const auto *line = dynamic_cast<const ActionsBarHairline *>(m_hairline.data());
    // Zero until a layout has made the line, or once it has been deleted.
    return line ? line->thickness() : 0;
}

QColor ActionsBarView::hairlineColor() const
{
    const auto *line = dynamic_cast<const ActionsBarHairline *>(m_hairline.data());
    return line ? line->color() : QColor();
}
