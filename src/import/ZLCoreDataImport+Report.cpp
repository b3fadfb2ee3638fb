// A report's metadata: its fields, shared slicers and tabs, one template each.
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDetailedMap.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "import/ZLImportReader.h"
#include "platform/foundation/Log.h"
#include "platform/store/Context.h"

#include <QMutex>

#include <atomic>
#include <memory>

using R = ZLImportReader;

namespace {

// The pluggable parsers, shared by the setters and the import. The slicer parser starts empty, so
// slicers are skipped until one is set, while actions have a parser from the start.
struct ReportParsers
{
    // Guards the three members below. It is held while a parser is stored or copied, not while one
    // runs: a QMutex is not recursive, so a parser calling one of the setters would otherwise
    // deadlock.
    QMutex mutex;
    // Keyed by the template's type word. A word without a body still gives a template, with just
    // the common fields and actions.
    QHash<QString, ZLCoreDataImport::TemplateBody> bodies;
    ZLCoreDataImport::SlicerParser slicer;
    ZLCoreDataImport::ActionParser action = &ZLCoreDataImport::parseAction;
};

ReportParsers &reportParsers()
{
    // Built on first use, so a setter may be called while other static objects are still being
    // initialised.
    static ReportParsers parsers;
    return parsers;
}

// The entity of each template kind, by its exact type word.
QString templateEntityFor(const QString &typeWord)
{
    // Several words share one entity, so the entity alone does not tell a "Card" from a "Grid";
    // parseTemplate stores the word itself for that. An unlisted word gives an empty name, which
    // makes parseTemplate refuse the template.
    static const QHash<QString, QString> kinds{
        {QStringLiteral("Grid"), QStringLiteral("ZLGrid")},
        {QStringLiteral("ListCollection"), QStringLiteral("ZLGrid")},
        {QStringLiteral("SimpleGrid"), QStringLiteral("ZLGrid")},
        {QStringLiteral("Dashboard"), QStringLiteral("ZLGrid")},
        {QStringLiteral("Card"), QStringLiteral("ZLGrid")},
        {QStringLiteral("Chart"), QStringLiteral("ZLChart")},
        {QStringLiteral("PieChart"), QStringLiteral("ZLChart")},
        {QStringLiteral("ActionCollection"), QStringLiteral("ZLTemplate")},
        {QStringLiteral("CoverFlow"), QStringLiteral("ZLContacts")},
        {QStringLiteral("URL"), QStringLiteral("ZLUrlTemplate")},
        {QStringLiteral("EmployeeDirectory"), QStringLiteral("ZLPersons")},
        {QStringLiteral("Map"), QStringLiteral("ZLMap")},
        {QStringLiteral("DetailedMap"), QStringLiteral("ZLDetailedMap")},
        {QStringLiteral("News"), QStringLiteral("ZLNews")},
        {QStringLiteral("Survey"), QStringLiteral("ZLFormModel")},
        {QStringLiteral("DynamicSurvey"), QStringLiteral("ZLFormModel")},
    };
    return kinds.value(typeWord);
}

// The completion's flag, read on the main context on the main queue.
bool reportIsComplete(const QString &reportID)
{
    const platform::store::Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
    // An identifier of one character does not count: with one tab, "12" is complete and "7" is
    // not.
    return report && report->tabsCount() > 0 && report->reportID().size() > 1;
}

void reportProgress(const ZLCoreDataImport::Progress &progress, float value)
{
    if (progress)
        progress(value);
}

} // namespace

// Replaces any body already set for the word and affects templates parsed from then on. A word
// that templateEntityFor does not list is refused before its body would be looked up.
void ZLCoreDataImport::setTemplateBody(const QString &typeWord, TemplateBody body)
{
    ReportParsers &parsers = reportParsers();
    QMutexLocker lock(&parsers.mutex);
    parsers.bodies.insert(typeWord, std::move(body));
}

// An empty parser turns slicer import off. The slicers a report already has are still deleted by
// its next import.
void ZLCoreDataImport::setSlicerParser(SlicerParser parser)
{
    ReportParsers &parsers = reportParsers();
    QMutexLocker lock(&parsers.mutex);
    parsers.slicer = std::move(parser);
}

void ZLCoreDataImport::setActionParser(ActionParser parser)
{
    ReportParsers &parsers = reportParsers();
    QMutexLocker lock(&parsers.mutex);
    parsers.action = std::move(parser);
}

// Updates a report that is already stored; it does not create one. The work checks the reply's
// identifier, clears old tabs and slicers, then writes slicers, fields and tabs in that order. The
// completion gets true when the save succeeded, neither flag was raised and the stored report is
// complete.
void ZLCoreDataImport::saveReport(const QJsonObject &metadata, const QString &reportID, Progress progressBlock,
                                  Completion completion)
{
    // Empty metadata means nothing new, so the stored report is left alone and the answer is
    // whether it is already complete. This path reads the main context directly, so the call has
    // to come from the main queue.
    if (metadata.isEmpty()) {
        const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
        ZLOG(QStringLiteral("Report name:%1 has no update").arg(report ? report->name() : QString()));
        if (completion) {
            // The reset drops whatever is unsaved in the background context. It goes through
            // perform because that context must be used on its own queue.
            if (const ContextRef background = ZLCoreData::backgroundContext())
                background->perform([background] { background->reset(); });
            completion(reportIsComplete(reportID));
        }
        return;
    }
    reportProgress(progressBlock, 0.1f);
    // Set by the work when the reply is refused, so the completion says no even for a report
    // that was complete before.
    auto refused = std::make_shared<std::atomic_bool>(false);
    // A report that cannot be read fails the import; taken for a missing one, the import would
    // answer as if the report had been imported.
    auto readFailed = std::make_shared<std::atomic_bool>(false);
    // Both flags are shared with the completion below and are atomic, as the two lambdas may run
    // on different threads.
    auto work = [metadata, reportID, progressBlock, refused, readFailed] {
        if (!R::isText(metadata, QLatin1StringView("ReportID"))) {
            ZLOG(QStringLiteral("No Report ID"));
            return;
        }
        // Metadata under another identifier would rename the report asked for into a second
        // copy of that one, and lookups refuse an identifier two reports share.
        if (const QString replied = R::text(metadata, QLatin1StringView("ReportID")); replied != reportID) {
            ZLOG_ERROR(QStringLiteral("The metadata of report %1 was refused: the reply is for report %2").arg(reportID, replied));
            // The work itself cannot report failure, and saving an unchanged context may well
            // succeed, so this flag is what turns the answer to false.
            refused->store(true);
            return;
        }
        reportProgress(progressBlock, 0.2f);
        const ContextRef background = ZLCoreData::backgroundContext();
        Ref<ZLReport> report;
        if (const platform::Error error = ZLCoreData::reportWithIDBack(reportID, report)) {
            readFailed->store(true);
            // Clears the context so that the save that follows has nothing left over from the
            // failed read.
            background->reset();
            return;
        }
        // With no stored report there is nothing to fill. The remaining steps are still reported,
        // so a progress display passes the same marks as in a full import.
        if (!report) {
            for (float value : {0.3f, 0.4f, 0.85f})
                reportProgress(progressBlock, value);
            return;
        }
        // Old tabs must be gone before new ones are counted. With 2 old tabs still counted, the
        // first of 4 new ones would report 0.4 + 0.4 * 3 / 4 = 0.7 instead of 0.5, and they could
        // make a report without new tabs look complete.
        if (report->tabsCount() > 0) {
            for (const Ref<ZLTab> &tab : report->tabs())
                background->deleteObject(tab.get());
            background->processPendingChanges();
        }
        // Whatever the tabs, or a report whose metadata keeps bringing no known tab gathers
        // another copy of each slicer per import.
        for (const Ref<ZLSlicer> &slicer : report->slicers())
            background->deleteObject(slicer.get());
        background->processPendingChanges();
        reportProgress(progressBlock, 0.3f);
        // Copied under the lock and called after it is released, so the parser runs without
        // holding up the setters.
        SlicerParser parseSlicer;
        {
            ReportParsers &parsers = reportParsers();
            QMutexLocker lock(&parsers.mutex);
            parseSlicer = parsers.slicer;
        }
        if (const std::optional<QJsonArray> slicers = R::array(metadata, QLatin1StringView("ReportSharedSlicers")); slicers && parseSlicer)
            for (const QJsonValue &entry : *slicers)
                if (const Ref<ZLSlicer> slicer = parseSlicer(entry.toObject()))
                    report->addSlicersObject(slicer.get());
        reportProgress(progressBlock, 0.4f);
        // The fields are written without testing whether their keys are present, so a stored value
        // does not survive a reply that leaves its key out.
        report->setType(R::text(metadata, QLatin1StringView("ReportType")));
        report->setName(R::text(metadata, QLatin1StringView("ReportName")));
        report->setRequireAnyParamFilled(R::flag(metadata, QLatin1StringView("AtLeastOneParameterIsMandatory")));
        report->setOrdinal(R::integer32(metadata, QLatin1StringView("ReportOrdinal")));
        // Leaves the identifier as it was, since the check above let through just a reply with the
        // same one.
        report->setReportID(R::text(metadata, QLatin1StringView("ReportID")));
        report->setReportUpdateID(R::text(metadata, QLatin1StringView("ReportUpdateID")));
        report->setReportDescription(R::text(metadata, QLatin1StringView("ReportDescription")));
        // Without this array the report ends up with no tabs, as the old ones are already deleted,
        // and the completion then answers false.
        if (const std::optional<QJsonArray> tabs = R::array(metadata, QLatin1StringView("Tabs"))) {
            // Counts the entries, including those dropped below. With 4 entries and one dropped,
            // the loop ends at 0.4 + 0.4 * 3 / 4 = 0.7; with none dropped it ends at 0.8. An empty
            // array does not reach the division.
            const qsizetype count = tabs->size();
            for (const QJsonValue &entry : *tabs) {
                const Ref<ZLTab> tab = parseTab(entry.toObject(), report);
                if (!tab)
                    continue;
                const Ref<ZLTemplate> shown = tab->template_();
                if (shown) {
                    // Links the data item the template draws on to the report itself. An item that
                    // is not found is passed over and the tab is still added.
                    if (const Ref<ZLDataItem> item = dataItemByIDBack(shown->dataItemID()))
                        report->addDataItemsObject(item.get());
                    // A detailed map holds a grid with a data item of its own, which the lookup on
                    // the map's identifier would miss.
                    if (const auto *map = dynamic_cast<const ZLDetailedMap *>(shown.get()))
                        if (const Ref<ZLGrid> grid = map->detailedGrid())
                            if (const Ref<ZLDataItem> item = dataItemByIDBack(grid->dataItemID()))
                                report->addDataItemsObject(item.get());
                }
                report->addTabsObject(tab.get());
                reportProgress(progressBlock, 0.4f + 0.4f * float(report->tabsCount()) / float(count));
            }
        }
        reportProgress(progressBlock, 0.85f);
    };
    auto done = [reportID, progressBlock, refused, readFailed, completion = std::move(completion)](bool saved) {
        // Marks the end of the import, not its success: it is sent after a failed save as well.
        reportProgress(progressBlock, 1.0f);
        if (!saved)
            ZLOG_ERROR(QStringLiteral("Error saving Report"));
        // The completeness check is last, so the report is read back just when the save worked and
        // no flag was raised.
        if (completion)
            completion(saved && !refused->load() && !readFailed->load() && reportIsComplete(reportID));
    };
    ZLCoreData::perfomOnBackContextAndSave(std::move(work), std::move(done), false);
}

// Builds a tab around its template and returns it unlinked; saveReport adds it to the report. A
// tab without a text name, or whose template is missing or refused, gives null and is left out.
ZLCoreDataImport::Ref<ZLTab> ZLCoreDataImport::parseTab(const QJsonObject &dict, const Ref<ZLReport> &report)
{
    if (!R::isText(dict, QLatin1StringView("TabName")))
        return {};
    const QString title = R::text(dict, QLatin1StringView("TabTitle"));
    const int ordinal = R::integer32(dict, QLatin1StringView("TabOrdinal"));
    const std::optional<QJsonObject> templateObject = R::object(dict, QLatin1StringView("Template"));
    if (!templateObject)
        return {};
    const Ref<ZLTemplate> shown = parseTemplate(*templateObject, report);
    if (!shown)
        return {};
    // A template without a title takes the tab's: with no TemplateTitle and a TabTitle of "Sales",
    // both end up as "Sales".
    if (shown->title().isEmpty())
        shown->setTitle(title);
    // Inserted after the template is accepted, so a refused template does not leave an empty tab
    // row.
    Ref<ZLTab> tab = ZLCoreData::backgroundContext()->insert<ZLTab>();
    if (!tab)
        return {};
    tab->setTemplate_(shown);
    tab->setName(R::text(dict, QLatin1StringView("TabName")));
    tab->setTitle(title);
    tab->setOrdinal(ordinal);
    return tab;
}

// Makes the entity for the type word, lets the registered body fill in what is special to that
// kind, then sets the common fields and actions. A missing ID or an unlisted type is refused
// before anything is inserted.
ZLCoreDataImport::Ref<ZLTemplate> ZLCoreDataImport::parseTemplate(const QJsonObject &dict, const Ref<ZLReport> &report)
{
    if (!R::isText(dict, QLatin1StringView("ID")))
        return {};
    const QString type = R::text(dict, QLatin1StringView("Type"));
    const QString title = R::text(dict, QLatin1StringView("TemplateTitle"));
    const QString entity = templateEntityFor(type);
    if (entity.isEmpty())
        return {};
    const ContextRef background = ZLCoreData::backgroundContext();
    const Ref<ZLTemplate> made = platform::store::ref_cast<ZLTemplate>(background->insertNewObject(entity));
    if (!made)
        return {};
    // Both parsers are copied under one lock. With no body for the type, value gives an empty
    // function, and the template is accepted without that step.
    TemplateBody body;
    ActionParser parseAction;
    {
        ReportParsers &parsers = reportParsers();
        QMutexLocker lock(&parsers.mutex);
        body = parsers.bodies.value(type);
        parseAction = parsers.action;
    }
    // The body runs before the ID, type and title are set, so it has to take them from the
    // dictionary and not from the template; whatever it writes to those three is overwritten
    // below.
    if (body && !body(made, dict, report)) {
        // A rejected template must not stay behind as a row that no tab shows.
        background->deleteObject(made.get());
        background->processPendingChanges();
        return {};
    }
    made->setTemplateID(R::text(dict, QLatin1StringView("ID")));
    made->setType(type);
    made->setTitle(title);
    // Actions are parsed after the body has accepted the template, so a rejected one has none to
    // clean up. An entry whose parser returns null is skipped.
    if (const std::optional<QJsonArray> actions = R::array(dict, QLatin1StringView("Actions")); actions && parseAction)
        for (const QJsonValue &entry : *actions)
            if (const Ref<ZLAction> action = parseAction(entry.toObject(), report))
                made->addActionsObject(action.get());
    return made;
}
