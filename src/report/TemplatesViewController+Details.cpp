/*
 * Pushes the detail screen for one row of a list. A template that is not a ZLGrid, or a grid with
 * a card layout, ends with a log line; otherwise ZLTemplateDispatch makes the page, which goes
 * onto the navigation stack.
 */
#include "report/TemplatesViewController.h"

#include "report/ZLTemplateDispatch.h"

#include "Model/CoreData/ZLGrid.h"

#include "platform/foundation/Log.h"
#include "platform/kit/NavigationController.h"

void TemplatesViewController::moveToDetailedViewWithGrid(const platform::store::Ref<ZLTemplate> &grid,
                                                         const platform::store::Ref<ZLDIRow> &row)
{
    const auto list = platform::store::ref_cast<ZLGrid>(grid);
    if (!list) {
        ZLOG(QStringLiteral("The detail screen of this template kind is not available yet"));
        return;
    }
    if (!list->detailedXibID().isEmpty()) {
        ZLOG(QStringLiteral("Row details in a card layout are not available yet"));
        return;
    }
    const Page details = ZLTemplateDispatch::detailForGridAndRow(grid, row);
    kit::NavigationController *navigation = navigationController();
    if (!details || !navigation)
        return;
    // The delegate is set before the push, so the page has it by the time it appears.
    details->setTemplateDelegate(this);
    navigation->pushViewController(details, true);
}
