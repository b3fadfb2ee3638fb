#pragma once

#include "platform/kit/TableView.h"

#include <QPointer>
#include <QString>

class QPushButton;

// The section header of the multi-select list pickers: a panel with a one-pixel line along its
// top edge and one button whose title ("Select All" or "Deselect All") and action its user sets.
// It holds no state and sends nothing.
class PickerTableHeaderView : public kit::TableViewHeaderFooterView
{
public:
    static inline const QString NibName = QStringLiteral("PickerTableHeaderView");
    static inline const QString SelectAllTitle = QStringLiteral("Select All");
    static inline const QString DeselectAllTitle = QStringLiteral("Deselect All");

    explicit PickerTableHeaderView(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QWidget *backView() const { return m_backView; }
    // Colours the panel and puts the hairline along its top.
    void setBackView(QWidget *view);
    QPushButton *selectAllButton() const { return m_selectAllButton; }
    // The skin's action colour and font, titled "Select All".
    void setSelectAllButton(QPushButton *button);

    // The line along the top of the panel; its height is one device pixel in points.
    QWidget *hairline() const { return m_hairline; }
    double hairlineHeight() const;

    // The interface file's content: the panel filling the header, the button across it.
    static PickerTableHeaderView *build();

private:
    QPointer<QWidget> m_backView;
    QPointer<QPushButton> m_selectAllButton;
    QPointer<QWidget> m_hairline;
};
