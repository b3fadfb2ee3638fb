/*
 * Keeps a single child label stretched over the whole view, set once at construction and again on
 * each resize.
 */
#include "templates/dashboard/tiles/EmptyDashboardDataView.h"

EmptyDashboardDataView::EmptyDashboardDataView(const QRect &frame, QWidget *parent)
    : QWidget(parent), m_noDataLabel(new kit::Label(NoDataText, this))
{
    setGeometry(frame);
    m_noDataLabel->setGeometry(rect());
}

void EmptyDashboardDataView::resizeEvent(QResizeEvent *)
{
    if (m_noDataLabel)
        m_noDataLabel->setGeometry(rect());
}
