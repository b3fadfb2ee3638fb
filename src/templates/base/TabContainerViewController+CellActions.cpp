#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNavigation.h"

#include "platform/foundation/Log.h"

#include <QUrl>

namespace {

QString columnNameOf(const CellViewModelRef &model)
{
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    return column ? column->columnFriendlyName() : QString();
}

} // namespace

void TabContainerViewController::performActionForCellModel(const CellViewModelRef &model, QWidget *, const QRect &)
{
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    // Navigation comes first. A column whose content is "true" navigates only from a cell that
    // holds a value: an empty cell has nothing to take the user to.
    if (column && column->navigation()) {
        if (column->content().toLower() == QLatin1String("true")) {
            const ZLDICell *cell = model->diCell().get();
            if (!cell || cell->value().isEmpty())
                return;
        }
        navigateCellModel(*model);
        return;
    }
    ZLOG(QStringLiteral("Cell actions are not available yet (column \"%1\", type \"%2\")")
             .arg(columnNameOf(model), model ? model->columnType() : QString()));
}

void TabContainerViewController::performActionForPanItemType(KOVPanItemType, const CellViewModelRef &model, QWidget *,
                                                             const QRect &)
{
    ZLOG(QStringLiteral("Swipe item actions are not available yet (column \"%1\")").arg(columnNameOf(model)));
}

void TabContainerViewController::openBrowserForurl(const QString &url)
{
    // Only the host: the rest of an address may carry a person's data.
    ZLOG(QStringLiteral("The in-app browser is not available yet (host \"%1\")").arg(QUrl(url).host()));
}
