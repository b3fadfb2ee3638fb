#pragma once

#include "platform/kit/TableView.h"

#include <QPointer>

namespace kit {
class Label;
}

// The header of one letter section of the directory: the section's key on the skin's header
// colour. Its views come from the interface file "PersonsHeaderView" and are styled when
// connected.
class PersonsHeaderView : public kit::TableViewHeaderFooterView
{
public:
    static inline const QString NibName = QStringLiteral("PersonsHeaderView");
    static inline const QString ReuseIdentifier = QStringLiteral("header");

    explicit PersonsHeaderView(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    QWidget *backView() const { return m_backView; }
    void setBackView(QWidget *view);
    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);

private:
    QPointer<QWidget> m_backView;
    QPointer<kit::Label> m_titleLabel;
};
