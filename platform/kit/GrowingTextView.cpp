#include "platform/kit/GrowingTextView.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace kit {

GrowingTextView::GrowingTextView(QWidget *parent) : TextView(parent)
{
    // Scrolled by the finger, the wheel and the cursor, as a phone's text view is: no bars.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(document(), &QTextDocument::contentsChanged, this, [this] { updateHeight(); });
}

void GrowingTextView::setMinHeight(double height)
{
    m_minHeight = std::max(0.0, height);
    updateHeight();
}

void GrowingTextView::setMaxHeight(double height)
{
    m_maxHeight = std::max(0.0, height);
    updateHeight();
}

void GrowingTextView::setHeightConstraint(Ref<LayoutConstraint> constraint)
{
    m_heightConstraint = std::move(constraint);
    updateHeight();
}

double GrowingTextView::contentHeight() const
{
    double lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += blockBoundingRect(block).height();
    if (lines <= 0)
        lines = fontMetrics().lineSpacing();
    const QMargins frame = contentsMargins();
    return std::ceil(lines + 2 * document()->documentMargin() + frame.top() + frame.bottom());
}

double GrowingTextView::fittingHeight() const
{
    double height = contentHeight();
    if (m_minHeight > 0)
        height = std::max(height, m_minHeight);
    if (m_maxHeight > 0)
        height = std::min(height, m_maxHeight);
    return height;
}

QSize GrowingTextView::sizeHint() const
{
    return QSize(TextView::sizeHint().width(), int(fittingHeight()));
}

QSize GrowingTextView::minimumSizeHint() const
{
    return QSize(TextView::minimumSizeHint().width(), int(fittingHeight()));
}

// The constraint follows the content; a change of less than a point is no change, so the
// owner's layout pass that resizes the view does not start another.
void GrowingTextView::updateHeight()
{
    const double height = fittingHeight();
    if (m_heightConstraint && std::abs(m_heightConstraint->constant() - height) >= 0.5)
        m_heightConstraint->setConstant(height);
    updateGeometry();
    centreContent();
}

// Short content sits in the middle of a taller view (a minimum height, or an owner that gives
// more room than asked); content that fills the view starts at its top and scrolls.
void GrowingTextView::centreContent()
{
    int margin = 0;
    if (width() > 0) {
        const double spare = height() - contentHeight();
        if (spare > 1)
            margin = int(spare / 2);
    }
    if (margin == m_centringMargin)
        return;
    m_centringMargin = margin;
    setViewportMargins(0, margin, 0, 0);
}

void GrowingTextView::resizeEvent(QResizeEvent *event)
{
    TextView::resizeEvent(event);
    // The lines wrap anew at another width.
    if (event->size().width() != event->oldSize().width() || event->size().height() != event->oldSize().height())
        updateHeight();
}

void GrowingTextView::changeEvent(QEvent *event)
{
    TextView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateHeight();
}

} // namespace kit
