/*
 * Declares a row whose three labels are connected through setters that only store them;
 * awakeFromNib then styles them and layoutSubviews places them.
 */
#pragma once

#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QPointer>

// A row of the performance log: a number, a main label and a secondary label in the skin's
// small and medium cell fonts.
class NumberTableViewCell : public kit::TableViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("NumberTableViewCell");
    static inline const QString CellIdentifier = QStringLiteral("numberCell");

    explicit NumberTableViewCell(QWidget *parent = nullptr);

    kit::Label *numberLabel() const { return m_numberLabel; }
    void setNumberLabel(kit::Label *label) { m_numberLabel = label; }
    kit::Label *mainLabel() const { return m_mainLabel; }
    void setMainLabel(kit::Label *label) { m_mainLabel = label; }
    kit::Label *secondaryLabel() const { return m_secondaryLabel; }
    void setSecondaryLabel(kit::Label *label) { m_secondaryLabel = label; }

    void awakeFromNib() override;
    // Forwards unchanged to the base class; here the animated argument may be left out and is then
    // false.
    void setSelected(bool selected, bool animated = false) override { kit::TableViewCell::setSelected(selected, animated); }

    // Returns a new cell of 320 by 44 with its labels connected but not yet styled.
    static NumberTableViewCell *build();

protected:
    void layoutSubviews() override;

private:
    // Null until connected and again once the label is destroyed, so check before use.
    QPointer<kit::Label> m_numberLabel;
    QPointer<kit::Label> m_mainLabel;
    QPointer<kit::Label> m_secondaryLabel;
};
