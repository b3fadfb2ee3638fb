/*
 * Works in two steps: the template type and three flags become a bit mask, and a mask becomes a
 * list of new menu entries. The mask is all that passes between them, so the second step alone
 * decides the order of the menu.
 */
#include "ui/ZLRightMenuDataSource.h"

#include <QStringList>

unsigned ZLRightMenuDataSource::optionsForTemplateType(const QString &type, bool isParameterized, bool hasDesc, bool hasHome)
{
    static const QStringList rawDataTypes{QStringLiteral("ListCollection"), QStringLiteral("Dashboard"), QStringLiteral("CoverFlow"),
                                          QStringLiteral("EmployeeDirectory"), QStringLiteral("Card"), QStringLiteral("Chart"),
                                          QStringLiteral("PieChart")};
    // Refresh and Export are in the mask whatever the type, so an unknown type still gets 0x21.
    unsigned options = Refresh | Export;
    if (type == QLatin1String("ActionCollection"))
        options |= ActivityLog;
    else if (type == QLatin1String("Grid") || type == QLatin1String("SimpleGrid"))
        ;
    else if (rawDataTypes.contains(type))
        options |= GridView;
    // Tested apart from the chain above, which leaves both map types unchanged. "Map" with only a
    // description gives 0x21 | 0x02 | 0x10 = 0x33.
    if (type == QLatin1String("Map") || type == QLatin1String("DetailedMap"))
        options |= GridView;
    if (isParameterized)
        options |= EditParameters;
    if (hasDesc)
        options |= Description;
    if (hasHome)
        options |= Home;
    return options;
}

QList<RightMenuItemRef> ZLRightMenuDataSource::menuItemsWithOptions(unsigned options)
{
    QList<RightMenuItemRef> items;
    // The order of these tests is the order of the menu: Home has the highest bit, yet comes
    // first.
    if (options & Home)
        items << std::make_shared<HomeMenuItem>();
    if (options & Refresh)
        items << std::make_shared<RefreshMenuItem>();
    if (options & GridView)
        items << std::make_shared<GridViewMenuItem>();
    if (options & ActivityLog)
        items << std::make_shared<ActivityLogMenuItem>();
    if (options & EditParameters)
        items << std::make_shared<EditParametersMenuItem>();
    if (options & Description)
        items << std::make_shared<DescriptionMenuItem>();
    if (options & Export)
        items << std::make_shared<ExportMenuItem>();
    return items;
}
