#pragma once

#include "platform/kit/Label.h"

#include <QPointer>
#include <QWidget>

// What a mini-chart tile shows for a value it cannot draw: "No Data" filling the view, in the
// label's own font and colour, on no background of its own.
class EmptyDashboardDataView : public QWidget
{
public:
    static inline const QString NoDataText = QStringLiteral("No Data");

    explicit EmptyDashboardDataView(const QRect &frame, QWidget *parent = nullptr);

    kit::Label *noDataLabel() const { return m_noDataLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::Label> m_noDataLabel;
};
