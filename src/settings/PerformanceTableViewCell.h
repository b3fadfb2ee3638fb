#pragma once

#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QPointer>
#include <QString>

class QLabel;

// A caption over a value in the performance log viewer: the execution row and the rows of one
// record's details.
class PerformanceTableViewCell : public kit::TableViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("PerformanceTableViewCell");
    static inline const QString CellIdentifier = QStringLiteral("performanceCell");

    explicit PerformanceTableViewCell(QWidget *parent = nullptr);

    QLabel *mainLabel() const { return m_mainLabel; }
    void setMainLabel(QLabel *label) { m_mainLabel = label; }
    QLabel *secondaryLabel() const { return m_secondaryLabel; }
    void setSecondaryLabel(QLabel *label) { m_secondaryLabel = label; }

    void awakeFromNib() override;
    void setSelected(bool selected, bool animated = false) override { kit::TableViewCell::setSelected(selected, animated); }

    // The cell as its interface file lays it out, outlets connected.
    static PerformanceTableViewCell *build();
    static void registerInterfaceFile();

private:
    QPointer<QLabel> m_mainLabel;
    QPointer<QLabel> m_secondaryLabel;
};
