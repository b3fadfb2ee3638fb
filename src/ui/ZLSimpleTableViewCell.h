#pragma once

#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QPointer>

class QLabel;

// One row of the simple list: its text, and the mark that shows on the current row only.
class ZLSimpleTableViewCell : public kit::TableViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ZLSimpleTableViewCell");

    explicit ZLSimpleTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QLabel *valueLabel() const { return m_valueLabel; }
    // Outlets, connected by the row's interface file.
    void setValueLabel(QLabel *label);
    QWidget *selectionView() const { return m_selectionView; }
    void setSelectionView(QWidget *view);

    void showSelection();
    void hideSelection();

    void awakeFromNib() override;
    void prepareForReuse() override;

private:
    QPointer<QLabel> m_valueLabel;
    QPointer<QWidget> m_selectionView;
};
