#pragma once

#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QPointer>

class QLabel;

// A row of the dispatch details: a title over its value.
class ActionDetailedTableViewCell : public kit::TableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ActionDetailedTableViewCell");

    explicit ActionDetailedTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    // Each setter gives its label the skin's font as it is connected.
    QLabel *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(QLabel *label);
    QLabel *subTitleLabel() const { return m_subTitleLabel; }
    void setSubTitleLabel(QLabel *label);

    int heightForWidth(int width) const override;

    static ActionDetailedTableViewCell *build();
    static void registerInterfaceFile();

protected:
    void layoutSubviews() override;

private:
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_subTitleLabel;
};
