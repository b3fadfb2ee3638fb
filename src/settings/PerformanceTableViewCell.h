#pragma once

#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QPointer>
#include <QString>

// A caption over a value in the performance log viewer: the execution row and the rows of one
// record's details.
class PerformanceTableViewCell : public kit::TableViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("PerformanceTableViewCell");
    static inline const QString CellIdentifier = QStringLiteral("performanceCell");

    explicit PerformanceTableViewCell(QWidget *parent = nullptr);

    kit::Label *mainLabel() const { return m_mainLabel; }
    void setMainLabel(kit::Label *label) { m_mainLabel = label; }
    kit::Label *secondaryLabel() const { return m_secondaryLabel; }
    void setSecondaryLabel(kit::Label *label) { m_secondaryLabel = label; }

    void awakeFromNib() override;
    void setSelected(bool selected, bool animated = false) override { kit::TableViewCell::setSelected(selected, animated); }

    // The cell as its interface file lays it out, outlets connected.
    static PerformanceTableViewCell *build();
    static void registerInterfaceFile();

private:
    QPointer<kit::Label> m_mainLabel;
    QPointer<kit::Label> m_secondaryLabel;
};
