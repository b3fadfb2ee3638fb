/*
 * Lays out a bar of flat buttons, one per title, and reports taps to the delegate by title index.
 * If the titles do not fit at the minimum width, the last place goes to a "More" button that
 * reports the index of the first title left out. A new look, new titles or a changed number of
 * places leads to rebuild(), which makes the buttons afresh and ends in layoutButtons().
 */
#include "templates/lists/coverflow/ActionsBarStandIn.h"

#include "platform/foundation/Log.h"

#include <QPainter>
#include <QPushButton>

inline namespace actions_bar_stand_in {

ActionsBarView::ActionsBarView(QWidget *parent)
    : QWidget(parent)
{
    // These colours apply until a delegate supplies a configurator.
    m_look.backgroundColor = Qt::white;
    m_look.separatorColor = QColor(220, 220, 220);
    m_look.foregroundColor = QColor(0, 122, 255);
}

void ActionsBarView::setDelegate(ActionsBarViewDelegate *delegate)
{
    m_delegate = delegate;
    applyConfigurator();
}

void ActionsBarView::applyConfigurator()
{
    // The look is copied, so a configurator changed later has no effect until this runs again.
    // With no delegate or a null configurator the present look stays.
    if (m_delegate)
        if (const std::shared_ptr<ActionBarConfigurator> look = m_delegate->configuratorForActionBar(this))
            m_look = *look;
    rebuild();
}

void ActionsBarView::drawStringArray(const QStringList &titles)
{
    // Unchanged titles skip the rebuild only if the title buttons agree with them: some for a
    // filled list, none for an empty one.
    if (titles == m_titles && !m_buttons.empty() == !titles.isEmpty())
        return;
    m_titles = titles;
    rebuild();
}

QList<QPushButton *> ActionsBarView::buttons() const
{
    QList<QPushButton *> shown;
    for (const QPointer<QPushButton> &button : m_buttons)
        if (button)
            shown.append(button);
    // "More" comes last, and layoutButtons() and paintEvent() take this order as left to right.
    if (m_more)
        shown.append(m_more);
    return shown;
}

int ActionsBarView::fittingCount() const
{
    // Only whole places count, so 2.9 minimum widths give 2. The result is at least 1, even before
    // the bar has a width.
    return std::max(1, width() / MinimumButtonWidth);
}

void ActionsBarView::rebuild()
{
    for (QPointer<QPushButton> &button : m_buttons)
        delete button.data();
    m_buttons.clear();
    // The guarded pointer turns null by itself on deletion, so buttons() no longer lists "More" if
    // the new titles fit.
    delete m_more.data();
    const int available = fittingCount();
    // Has to be recorded before layoutButtons() runs at the end; otherwise that would find a
    // different count and call rebuild() again without end.
    m_builtForCount = available;
    const bool overflow = m_titles.size() > available;
    // Five titles with 3 places show titles 0 and 1 plus "More", and the start index is 2. With 5
    // places all five are shown and there is no "More".
    const int shown = overflow ? std::max(0, available - 1) : int(m_titles.size());
    m_startIndex = shown;
    const auto make = [this](const QString &title) {
        auto *button = new QPushButton(title, this);
        button->setFlat(true);
        button->setFont(m_look.font);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                                  .arg(m_look.foregroundColor.name(QColor::HexArgb)));
        button->show();
        return button;
    };
    for (int i = 0; i < shown; ++i) {
        QPushButton *button = make(m_titles.at(i));
        // The button is also the connection's context, so the connection ends when rebuild()
        // deletes the button.
        QObject::connect(button, &QPushButton::clicked, button, [this, i] { tapped(i); });
        m_buttons.emplace_back(button);
    }
    if (overflow) {
        m_more = make(QStringLiteral("More"));
        QObject::connect(m_more.data(), &QPushButton::clicked, m_more.data(), [this] { tappedMore(); });
    }
    layoutButtons();
}

void ActionsBarView::layoutButtons()
{
    if (m_builtForCount != fittingCount()) {
        // rebuild() finishes by calling this method again with the new buttons, so there is
        // nothing left to place here.
        rebuild();
        return;
    }
    const QList<QPushButton *> all = buttons();
    const int count = int(all.size());
    for (int i = 0; i < count; ++i) {
        // Both edges come from the full width, so rounding leaves no gaps: 3 buttons in 100 pixels
        // get the edges 0, 33, 66 and 100. The buttons start at y 1 to leave the top line
        // uncovered.
        const int left = width() * i / std::max(1, count);
        const int right = width() * (i + 1) / std::max(1, count);
        all[i]->setGeometry(left, 1, right - left, std::max(0, height() - 1));
    }
    // The separators are painted from the buttons' positions, so moving the buttons calls for a
    // repaint.
    update();
}

void ActionsBarView::tapped(int index)
{
    ZLOG(QStringLiteral("Action bar stand-in: button %1 tapped").arg(index));
    if (m_delegate)
        m_delegate->actionBarDidSelectIndex(this, index);
}

void ActionsBarView::tappedMore()
{
    ZLOG(QStringLiteral("Action bar stand-in: overflow tapped from %1").arg(m_startIndex));
    if (m_delegate)
        m_delegate->actionBarDidSelectMoreWithStartIndex(this, m_startIndex, m_more);
}

void ActionsBarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void ActionsBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_look.backgroundColor);
    painter.fillRect(QRect(0, 0, width(), 1), m_look.separatorColor);
    const QList<QPushButton *> all = buttons();
    // Starts at the second button, so there is no line at the bar's left edge. The lines show
    // through because the buttons' background is transparent.
    for (int i = 1; i < all.size(); ++i)
        painter.fillRect(QRect(all[i]->x(), 8, 1, std::max(0, height() - 16)), m_look.separatorColor);
}

} // namespace actions_bar_stand_in
