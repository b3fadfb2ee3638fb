#pragma once

#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QPointer>

class QLabel;

// A row of the performance log: a number, a main label and a secondary label in the skin's
// small and medium cell fonts.
class NumberTableViewCell : public kit::TableViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("NumberTableViewCell");
    static inline const QString CellIdentifier = QStringLiteral("numberCell");

    explicit NumberTableViewCell(QWidget *parent = nullptr);

    QLabel *numberLabel() const { return m_numberLabel; }
    void setNumberLabel(QLabel *label) { m_numberLabel = label; }
    QLabel *mainLabel() const { return m_mainLabel; }
    void setMainLabel(QLabel *label) { m_mainLabel = label; }
    QLabel *secondaryLabel() const { return m_secondaryLabel; }
    void setSecondaryLabel(QLabel *label) { m_secondaryLabel = label; }

    void awakeFromNib() override;
    void setSelected(bool selected, bool animated = false) override { kit::TableViewCell::setSelected(selected, animated); }

    static NumberTableViewCell *build();

protected:
    void layoutSubviews() override;

private:
    QPointer<QLabel> m_numberLabel;
    QPointer<QLabel> m_mainLabel;
    QPointer<QLabel> m_secondaryLabel;
};
