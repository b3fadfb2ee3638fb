#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QPointer>
#include <QStringList>

// The survey's embedded table controller. Its own data source answers no rows; the survey
// screen makes itself the table's data source and delegate before anything shows. When its view
// loads it turns the separators off and registers the question cells.
class ZLFormTableViewController : public kit::ViewController, public kit::TableViewDataSource
{
public:
    static inline const QString Identifier = QStringLiteral("ZLFormTableViewController");

    // Interface file and reuse identifier of each question cell.
    struct CellRegistration
    {
        QString nibName;
        QString reuseIdentifier;
    };
    static const std::vector<CellRegistration> &cellRegistrations();
    // Interface file and reuse identifier of each header and footer view.
    static const std::vector<CellRegistration> &headerFooterRegistrations();

    kit::TableView *tableView() const { return m_tableView; }

    void loadView() override;
    void viewDidLoad() override;

    int numberOfSectionsInTableView(kit::TableView *) override { return 0; }
    int numberOfRowsInSection(kit::TableView *, int) override { return 0; }
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *, const kit::IndexPath &) override { return nullptr; }

private:
    QPointer<kit::TableView> m_tableView;
};
