#pragma once

#include "platform/kit/TableView.h"

#include <QPointer>

class QLabel;
class QPushButton;

// The section header of the right-hand menus: a title at the left and a "DONE" button at the
// right edge, hidden unless a menu shows it.
class ZLMenuTableHeaderFooterView : public kit::TableViewHeaderFooterView
{
public:
    static constexpr int DoneButtonWidth = 70;

    explicit ZLMenuTableHeaderFooterView(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_textLabel; }
    // Made on first read, from the header's frame at that moment; it then keeps to the right
    // edge and the full height.
    QPushButton *doneButton();
    void showDoneButton(bool show);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_textLabel = nullptr;
    QPointer<QPushButton> m_doneButton;
};
