#pragma once

#include "actions/log/TextPair.h"

#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QPointer>

// The read-only details of one kept action: a "General" section with where it was run from and,
// when it had any, a "Parameters" section with what it was sent with. It only lays out the texts
// it is given; it reads no store and observes nothing.
class ActionDispatchDetailedViewController : public kit::ViewController,
                                             public kit::TableViewDataSource,
                                             public kit::TableViewDelegate
{
public:
    static inline const QString Identifier = QStringLiteral("ActionDispatchDetailedViewController");

    ActionDispatchDetailedViewController();

    kit::TableView *dataTableView() const { return m_dataTableView; }
    // Sets the table up as it is connected.
    void setDataTableView(kit::TableView *table);
    const TextPairs &detailsArray() const { return m_detailsArray; }
    void setDetailsArray(const TextPairs &pairs) { m_detailsArray = pairs; }
    const TextPairs &parametersArray() const { return m_parametersArray; }
    void setParametersArray(const TextPairs &pairs) { m_parametersArray = pairs; }

    int numberOfSectionsInTableView(kit::TableView *table) override;
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int estimatedHeightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    QWidget *viewForHeaderInSection(kit::TableView *table, int section) override;

    static void registerInterfaceFile();

private:
    const TextPairs &pairsOfSection(int section) const { return section == 0 ? m_detailsArray : m_parametersArray; }

    QPointer<kit::TableView> m_dataTableView;
    TextPairs m_detailsArray;
    TextPairs m_parametersArray;
};
