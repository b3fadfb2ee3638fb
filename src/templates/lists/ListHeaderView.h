#pragma once

#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QLabel>
#include <QPointer>
#include <QString>

// The section header of the sectioned list: the group's value in the skin's list header font.
class ListHeaderView : public kit::TableViewHeaderFooterView, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ListHeaderView");

    explicit ListHeaderView(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QLabel *headerLabel() const { return m_headerLabel; }
    // Styles the label as it is connected.
    void setHeaderLabel(QLabel *label);
    void awakeFromNib() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QLabel> m_headerLabel;
};
