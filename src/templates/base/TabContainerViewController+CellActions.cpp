#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/ZLGridColumn.h"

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
    ZLOG(QStringLiteral("Cell actions are not available yet (column \"%1\", type \"%2\")")
             .arg(columnNameOf(model), model ? model->columnType() : QString()));
}

void TabContainerViewController::performActionForPanItemType(KOVPanItemType, const CellViewModelRef &model, QWidget *,
                                                             const QRect &)
{
    ZLOG(QStringLiteral("Swipe item actions are not available yet (column \"%1\")").arg(columnNameOf(model)));
}

void TabContainerViewController::openMoreTextForCellModel(const CellViewModelRef &model)
{
    ZLOG(QStringLiteral("The full-text page is not available yet (column \"%1\")").arg(columnNameOf(model)));
}

void TabContainerViewController::openBrowserForurl(const QString &url)
{
    // Only the host: the rest of an address may carry a person's data.
    ZLOG(QStringLiteral("The in-app browser is not available yet (host \"%1\")").arg(QUrl(url).host()));
}
