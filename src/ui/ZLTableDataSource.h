#pragma once

#include "platform/kit/TableView.h"

#include <QString>

#include <functional>

// The base of a table's data source: subclasses supply the rows, and the base refuses to, with a
// log line and a failed assertion, so a subclass that forgot one is found at once.
class ZLTableDataSource : public kit::TableViewDataSource
{
public:
    static inline const QString NotImplementedMessage = QStringLiteral("Do not call this implementation!");

    // Receives each failed assertion's description. The default fails like Q_ASSERT (in debug
    // builds); tests observe it through their own.
    using AssertionHandler = std::function<void(const QString &description)>;
    static void setAssertionHandler(AssertionHandler handler);

    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;

private:
    static void refuse(const char *function, int line);
};
