#pragma once

#include "platform/kit/TableView.h"

#include "platform/kit/Label.h"

#include <QPointer>


// A plain table section header with one label, for interface files that name it.
class TestHeaderView : public kit::TableViewHeaderFooterView
{
public:
    static inline const QString NibName = QStringLiteral("TestHeaderView");

    explicit TestHeaderView(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    kit::Label *myLabel() const { return m_myLabel; }
    void setMyLabel(kit::Label *label) { m_myLabel = label; }

    static TestHeaderView *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::Label> m_myLabel;
};
