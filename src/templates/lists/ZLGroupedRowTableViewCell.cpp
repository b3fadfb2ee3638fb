/*
 * Lays out a grouped card row in two steps, driven by the frame root: the card is placed first,
 * then the row's own views inside the container that this has just sized. layoutSubviews gives the
 * frame root the content view's rectangle, while a fill can either ask for a later pass or run one
 * at once.
 */
#include "templates/lists/ZLGroupedRowTableViewCell.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QFontMetrics>

ZLGroupedRowTableViewCell::ZLGroupedRowTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ZLTemplatesBaseTableViewCell(reuseIdentifier, parent)
{
}

void ZLGroupedRowTableViewCell::setFrameRoot(RowFrameRootView *root)
{
    m_frameRoot = root;
    if (root)
        root->setLayout([this](const QSize &size) { layOutContent(size); });
}

void ZLGroupedRowTableViewCell::configureForList()
{
    m_frame.configureForList(*this, listLook());
}

void ZLGroupedRowTableViewCell::setNeedsContentLayout()
{
    if (m_frameRoot)
        m_frameRoot->setNeedsLayout();
}

void ZLGroupedRowTableViewCell::layOutNow()
{
    if (!m_frameRoot)
        return;
    // The content view takes the cell's size on the cell's next layout pass; these rows have no
    // accessory, so it is the cell's rectangle.
    kit::view::setFrame(m_frameRoot, QRect(QPoint(0, 0), size()));
    // The frame may be the same as before, so a pass is asked for explicitly; layoutIfNeeded could
    // otherwise find nothing to do.
    m_frameRoot->setNeedsLayout();
    m_frameRoot->layoutIfNeeded();
}

int ZLGroupedRowTableViewCell::titleHeight() const
{
    const kit::Label *title = titleLabel();
    return title ? QFontMetrics(title->font()).lineSpacing() : 0;
}

void ZLGroupedRowTableViewCell::layoutSubviews()
{
    ZLTemplatesBaseTableViewCell::layoutSubviews();
    if (m_frameRoot)
        kit::view::setFrame(m_frameRoot, contentView()->rect());
}

void ZLGroupedRowTableViewCell::layOutContent(const QSize &size)
{
    m_frame.layOut(size);
    if (QWidget *container = containerView())
        layOutContainer(container->size());
}
