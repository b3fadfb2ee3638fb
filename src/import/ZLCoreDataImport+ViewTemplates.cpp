// Registration of the chart, web page, news, directory, map and survey template bodies, and the
// column and navigation imports those bodies borrow from the grid column import.
#include "import/ZLTemplateBodies_p.h"

#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNavigation.h"

#include <QMutex>

namespace {

struct BorrowedParsers
{
    QMutex mutex;
    ZLCoreDataImport::ColumnParser column;
    ZLCoreDataImport::NavigationParser navigation;
};

BorrowedParsers &borrowedParsers()
{
    static BorrowedParsers parsers;
    return parsers;
}

} // namespace

void ZLCoreDataImport::registerViewTemplateBodies()
{
    viewtemplates::registerChartBodies();
    viewtemplates::registerWebAndNewsBodies();
    viewtemplates::registerDirectoryBody();
    viewtemplates::registerMapBodies();
    viewtemplates::registerSurveyBodies();
}

void ZLCoreDataImport::setColumnParser(ColumnParser parser)
{
    BorrowedParsers &parsers = borrowedParsers();
    QMutexLocker lock(&parsers.mutex);
    parsers.column = std::move(parser);
}

void ZLCoreDataImport::setNavigationParser(NavigationParser parser)
{
    BorrowedParsers &parsers = borrowedParsers();
    QMutexLocker lock(&parsers.mutex);
    parsers.navigation = std::move(parser);
}

platform::store::Ref<ZLGridColumn> viewtemplates::parseColumn(const QJsonObject &dict)
{
    ZLCoreDataImport::ColumnParser parser;
    {
        BorrowedParsers &parsers = borrowedParsers();
        QMutexLocker lock(&parsers.mutex);
        parser = parsers.column;
    }
    return parser ? parser(dict) : platform::store::Ref<ZLGridColumn>();
}

platform::store::Ref<ZLNavigation> viewtemplates::parseNavigation(const QJsonObject &dict)
{
    ZLCoreDataImport::NavigationParser parser;
    {
        BorrowedParsers &parsers = borrowedParsers();
        QMutexLocker lock(&parsers.mutex);
        parser = parsers.navigation;
    }
    return parser ? parser(dict) : platform::store::Ref<ZLNavigation>();
}
