#pragma once

#include "platform/kit/Nib.h"

#include "platform/kit/Label.h"

#include <QPointer>
#include <QWidget>


// A large thin title over a table, for interface files that name it; its background is theirs.
class ItemTableViewHeader : public QWidget, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ItemTableViewHeader");

    explicit ItemTableViewHeader(QWidget *parent = nullptr);

    kit::Label *headerText() const { return m_headerText; }
    void setHeaderText(kit::Label *label) { m_headerText = label; }

    void awakeFromNib() override;

    static ItemTableViewHeader *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::Label> m_headerText;
};
