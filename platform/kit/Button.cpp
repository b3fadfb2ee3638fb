/*
 * Draws a button's title at its own size and, when the title reaches past the button, hands the
 * drawing to a sibling widget, because Qt clips a widget's painting to its own rectangle. The
 * setters and event() call placeOverflow() after whatever moves or restyles the title, and it
 * makes, moves or deletes that sibling. While the sibling is visible the button paints nothing, so
 * the title is not drawn twice.
 */
#include "platform/kit/Button.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace kit {

namespace {

void drawButtonTitle(QPainter &painter, const Button &button, const QRect &rect)
{
    const QPalette::ColorGroup group = button.isEnabled() ? QPalette::Normal : QPalette::Disabled;
    painter.setFont(button.font());
    painter.setPen(button.palette().color(group, QPalette::ButtonText));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, button.text());
}

} // namespace

// The part of a title that reaches past its button, drawn over the button's parent.
class ButtonTitleOverflow : public QWidget
{
public:
    ButtonTitleOverflow(Button *button, QWidget *parent) : QWidget(parent), m_button(button)
    {
        setObjectName(QStringLiteral("kit.buttontitle"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_button)
            return;
        QPainter painter(this);
        drawButtonTitle(painter, *m_button, rect());
    }

private:
    QPointer<Button> m_button;
};

Button::Button(const QString &title, QWidget *parent) : QPushButton(title, parent)
{
    setFlat(true);
}

Button::~Button()
{
    // The overflow is a child of the button's parent, so it would outlive the button. If the
    // parent deleted it already, the QPointer is null and this does nothing.
    delete m_overflow.data();
}

void Button::setTitle(const QString &title)
{
    setText(title);
    placeOverflow();
    update();
}

void Button::setTitleEdgeInsets(const QMargins &insets)
{
    m_titleEdgeInsets = insets;
    placeOverflow();
    update();
}

QRect Button::titleRect() const
{
    const QRect room(rect().left() + m_titleEdgeInsets.left(), rect().top() + m_titleEdgeInsets.top(),
                     width() - m_titleEdgeInsets.left() - m_titleEdgeInsets.right(),
                     height() - m_titleEdgeInsets.top() - m_titleEdgeInsets.bottom());
    const QFontMetrics metrics(font());
    const QSize size(metrics.horizontalAdvance(text()), metrics.height());
    return QRect(room.left() + (room.width() - size.width()) / 2, room.top() + (room.height() - size.height()) / 2,
                 size.width(), size.height());
}

bool Button::event(QEvent *event)
{
    const bool handled = QPushButton::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::ZOrderChange:
        placeOverflow();
        break;
    default:
        break;
    }
    return handled;
}

void Button::paintEvent(QPaintEvent *)
{
    if (m_overflow && m_overflow->isVisible())
        return;
    QPainter painter(this);
    drawButtonTitle(painter, *this, titleRect());
}

void Button::placeOverflow()
{
    QWidget *parent = parentWidget();
    const QRect title = titleRect();
    const bool overflows = parent && !rect().contains(title);
    if (!overflows) {
        delete m_overflow.data();
        return;
    }
    // After a change of parent the overflow still sits in the old one. Deleting it clears the
    // QPointer, so the next test makes a new one.
    if (m_overflow && m_overflow->parentWidget() != parent)
        delete m_overflow.data();
    if (!m_overflow)
        m_overflow = new ButtonTitleOverflow(this, parent);
    // titleRect() is in the button's coordinates and the overflow's geometry in the parent's;
    // adding pos() converts.
    m_overflow->setGeometry(title.translated(pos()));
    // isVisibleTo() ignores whether the parent itself is shown yet, so the overflow is ready to
    // appear along with it.
    m_overflow->setVisible(isVisibleTo(parent));
    m_overflow->raise();
    m_overflow->update();
    update();
}

} // namespace kit
