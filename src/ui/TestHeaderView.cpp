/*
 * Builds a 320 by 30 header and keeps its label on the content view's bounds at every resize, less
 * 15 at the left and right.
 */
#include "ui/TestHeaderView.h"

#include "platform/kit/Label.h"

TestHeaderView::TestHeaderView(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewHeaderFooterView(reuseIdentifier, parent)
{
}

TestHeaderView *TestHeaderView::build()
{
    auto *header = new TestHeaderView;
    header->resize(320, 30);
    header->setMyLabel(new kit::Label(QString(), header->contentView()));
    return header;
}

void TestHeaderView::resizeEvent(QResizeEvent *event)
{
    kit::TableViewHeaderFooterView::resizeEvent(event);
    // A header made through the constructor has no label until setMyLabel.
    if (m_myLabel)
        m_myLabel->setGeometry(contentView()->rect().adjusted(15, 0, -15, 0));
}
