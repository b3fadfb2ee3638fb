// The bodies of the grid group ("Grid", "ListCollection", "SimpleGrid", "Dashboard", "Card"),
// of "ActionCollection" and of "CoverFlow", handed to the report metadata import.
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLContacts.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLTemplate.h"
#include "import/ZLImportReader.h"
#include "platform/store/Ref.h"

using R = ZLImportReader;

namespace {

// The type words that share parseGridTemplate as their body. A word added here must belong to a
// template stored as a ZLGrid, or that body refuses it.
const char *const kGridGroupWords[] = {"Grid", "ListCollection", "SimpleGrid", "Dashboard", "Card"};

// Reads a number or boolean as a truth value. An absent key, null or text is false.
bool gridGroupFlag(const QJsonObject &dict, QLatin1StringView key)
{
    const QJsonValue value = dict.value(key);
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0.0;
    return false;
}

} // namespace

// Ties each type word to the function that fills in the template made for it, and hands over the
// slicer parser.
void ZLCoreDataImport::registerGridTemplateImports()
{
    for (const char *word : kGridGroupWords)
        setTemplateBody(QString::fromLatin1(word), &ZLCoreDataImport::parseGridTemplate);
    // An action collection keeps only the frame's fields and its actions.
    setTemplateBody(QStringLiteral("ActionCollection"),
                    [](const Ref<ZLTemplate> &, const QJsonObject &, const Ref<ZLReport> &) { return true; });
    // Kept out of the grid group because its body fills a ZLContacts, not a ZLGrid.
    setTemplateBody(QStringLiteral("CoverFlow"), &ZLCoreDataImport::parseCoverFlowTemplate);
    setSlicerParser(&ZLCoreDataImport::parseSlicer);
}

// Fills a grid made beforehand. It returns false when the template is not a ZLGrid or its
// first-layer card cannot be parsed; refused columns or a missing second-layer card do not fail
// it. The report may be null, as for the grid inside a detailed map.
bool ZLCoreDataImport::parseGridTemplate(const Ref<ZLTemplate> &made, const QJsonObject &dict, const Ref<ZLReport> &report)
{
    const Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(made);
    if (!grid)
        return false;
    const QString type = R::text(dict, QLatin1StringView("Type"));
    const QString dataItemID = R::text(dict, QLatin1StringView("DataItemID"));
    grid->setGroupAllContacts(gridGroupFlag(dict, QLatin1StringView("GroupAllContacts")));
    grid->setSectionSourceColumnID(R::text(dict, QLatin1StringView("SectionSourceColumnID")));
    grid->setDataItemID(dataItemID);
    grid->setDataItem(dataItemByIDBack(dataItemID).get());
    if (const std::optional<QJsonArray> columns = R::array(dict, QLatin1StringView("GridColumns"))) {
        for (const QJsonValue &entry : *columns) {
            if (!entry.isObject())
                continue;
            const Ref<ZLGridColumn> column = parseColumn(entry.toObject());
            if (!column)
                continue;
            // parseColumn takes a column as primary unless told otherwise, so for a simple grid
            // the mark is cleared on every column, even one sent with IsPrimary true.
            if (type == QLatin1String("SimpleGrid"))
                column->setIsPrimary(false);
            grid->addColumnsObject(column.get());
            // The lookup needs the report's slicers to be there already. Without a report or a
            // match, the column keeps just the identifier.
            if (!column->slicerID().isEmpty() && report)
                if (const Ref<ZLSlicer> slicer = report->slicerByID(column->slicerID()))
                    column->setSlicer(slicer);
        }
    }
    parseDashboardLayout(grid, dict, report);
    if (R::isText(dict, QLatin1StringView("FirstLayerCardName"))) {
        const QString name = R::text(dict, QLatin1StringView("FirstLayerCardName"));
        grid->setMainXibID(name);
        // A template that shows its rows in a card it does not have cannot be shown at all.
        if (!parseXibForTemplate(grid, name, dict, report))
            return false;
    }
    // The second layer is optional: when its card cannot be parsed, the name set just before is
    // emptied again, so the grid does not point at a card it lacks, and the import goes on.
    if (R::isText(dict, QLatin1StringView("SecondLayerCardName"))) {
        const QString name = R::text(dict, QLatin1StringView("SecondLayerCardName"));
        grid->setDetailedXibID(name);
        if (!parseXibForTemplate(grid, name, dict, report))
            grid->setDetailedXibID(QStringLiteral(""));
    }
    return true;
}

// Fills a ZLContacts and fails only when the template is of another kind. The report is not used,
// so columns with a slicer identifier get no slicer object here, and their primary marks stay as
// parseColumn set them.
bool ZLCoreDataImport::parseCoverFlowTemplate(const Ref<ZLTemplate> &made, const QJsonObject &dict, const Ref<ZLReport> &)
{
    const Ref<ZLContacts> contacts = platform::store::ref_cast<ZLContacts>(made);
    if (!contacts)
        return false;
    const QString dataItemID = R::text(dict, QLatin1StringView("DataItemID"));
    const QString nameColumn = R::text(dict, QLatin1StringView("SectionSourceColumnID"));
    const QString imageColumn = R::text(dict, QLatin1StringView("HeaderImageColumnID"));
    // Without a source text the header image is taken to come from the data item.
    const QString imageSource = R::text(dict, QLatin1StringView("HeaderImageSource"), QStringLiteral("DataItem"));
    // Entries that are not objects and columns that parseColumn refuses are left out, and the rest
    // are still added.
    if (const std::optional<QJsonArray> columns = R::array(dict, QLatin1StringView("GridColumns")))
        for (const QJsonValue &entry : *columns)
            if (entry.isObject())
                if (const Ref<ZLGridColumn> column = parseColumn(entry.toObject()))
                    contacts->addGridColumnsObject(column.get());
    contacts->setColumnNameDataItemID(nameColumn);
    contacts->setColumnImageDataItemID(imageColumn);
    contacts->setDataItemID(dataItemID);
    contacts->setImageSource(imageSource);
    contacts->setDataItem(dataItemByIDBack(dataItemID).get());
    return true;
}
