// The parameters of a navigated parameterized report: the values a navigation brought put into
// the stored parameters, the lists that depend on them refiltered, and the decision between
// sending the report at once and asking the user on the parameter screen.

// Complete types for the guarded view pointers of the headers below.
#include "platform/kit/BlurView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "ui/EmptyDataView.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"
#include "ui/ZLEmptyStateView.h"
#include <QProgressBar>

#include "report/TemplatesViewController.h"

#include "import/ZLCoreDataImport.h"
#include "parameters/ParameterTable.h"

#include "templates/base/ParametrizedScreenInput.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLDIRowColor.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLDataItemColor.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportColorParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionSource.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportSimleListParameter.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "Model/ZLLocationHandler.h"

#include "platform/foundation/Log.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/store/Context.h"

#include <QJsonArray>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

using platform::store::Ref;
using platform::store::ref_cast;

namespace {

const QString kNoParameters = QStringLiteral("No Parameters for selected Report.");
const QString kNoData = QStringLiteral(
    "This report has no data.\nProbably you don't have permission to see them.\nPlease contact your administrator.");
const QString kNoLocationAccess =
    QStringLiteral("Zenlark does not have access to your location.\nYou can enable access in Privacy Settings.");
const QString kNoLocation = QStringLiteral("Your location is not available.\nPlease try again later.");
const QString kDateTimeFormat = QStringLiteral("MMM-dd-yyyy HH:mm:ss");

// The rows of a collection under one parent, as the data item's own lookup answers them (a row
// counts only with a single parent cell), found through the parent column's cells: a lookup by
// row would index every row's cells again after each change to the store.
QList<Ref<ZLDIRowDC>> rowsUnderParent(const Ref<ZLDataItemDC> &item, const QString &parentID)
{
    // A null parent or a missing item gives an empty list. The walk goes from the cells of column
    // C1 to their rows, so its cost follows the number of those cells.
    QList<Ref<ZLDIRowDC>> result;
    if (!item || parentID.isNull())
        return result;
    // A row reached through two C1 cells of the same value is examined once. The set keeps bare
    // addresses for comparison and does not own the rows.
    QSet<const ZLDIRow *> seen;
    std::vector<std::pair<int, Ref<ZLDIRowDC>>> keyed;
    for (const Ref<ZLDIColumn> &column : item->columns()) {
        if (column->columnID() != QLatin1String("C1"))
            continue;
        for (const Ref<ZLDICell> &cell : column->cells()) {
            if (cell->value() != parentID)
                continue;
            // The cast gives null when the cell has no row or its row is of another kind, and such
            // cells are passed over.
            Ref<ZLDIRowDC> row = ref_cast<ZLDIRowDC>(cell->row());
            if (!row || seen.contains(row.get()))
                continue;
            seen.insert(row.get());
            // The cell's match only nominates the row. The row must also belong to this very item
            // and name the same parent itself. The move empties the reference only inside
            // emplace_back, after rowID() has been read, so the order of the two arguments does
            // not matter.
            if (row->dataItem().get() == item.get() && row->parentID() == parentID)
                keyed.emplace_back(row->rowID(), std::move(row));
        }
    }
    // Rows come out by ascending row ID, and rows with equal IDs keep the order in which they were
    // found: 7, 3, 7 becomes 3, 7, 7 with the first 7 still ahead.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &[rowID, row] : keyed)
        result.append(std::move(row));
    return result;
}

// The value a dependent list is filtered by when it comes from the device or the user.
QString automaticValue(const QString &sourceType)
{
    if (sourceType == QLatin1String("Login"))
        return ZLParameter::loginValue();
    // No permission or no fix yet gives no value: a made-up "0,0" would filter by a place in
    // the ocean.
    if (sourceType == QLatin1String("GPSLocation"))
        return ZLParameter::locationValue();
    if (sourceType == QLatin1String("MobileDateTime")) {
        // The formatter is held by reference rather than created here, so the format is set before
        // each use instead of trusting whatever it was left with.
        ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
        formatter.setDateFormat(kDateTimeFormat);
        return formatter.stringFromDate(QDateTime::currentDateTime());
    }
    // Any other source type gives a null string, which sourceValueOf turns into an empty one.
    return QString();
}

// Finds the text that a dependent list is filtered by. A source of type "Parameter" is read from
// another parameter of the same report, and any other type is passed to automaticValue. Login,
// location and date-time parameters are tested before the plain types, so for them the current
// automatic value wins over whatever the parameter has stored.
QString sourceValueOf(const Ref<ZLReportDynamicCollectionSource> &source, const Ref<ZLReport> &report)
{
    QString value;
    if (source->sourceType() == QLatin1String("Parameter")) {
        const Ref<ZLReportParameter> from = report ? report->parameterWithID(source->sourceID()) : Ref<ZLReportParameter>();
        if (!from)
            value = QString();
        else if (from->isLoginParameter())
            value = automaticValue(QStringLiteral("Login"));
        else if (from->isGPSLocationParameter())
            value = automaticValue(QStringLiteral("GPSLocation"));
        else if (from->isMobileDateTime())
            value = automaticValue(QStringLiteral("MobileDateTime"));
        else if (from->type() == QLatin1String("FreeText"))
            value = from->selectedValue();
        else if (from->type() == QLatin1String("List"))
            value = from->selectedIDsString();
        else if (QStringList{QStringLiteral("DataItemSimpleList"), QStringLiteral("DataItemColorSimpleList"),
                             QStringLiteral("DynamicCollection"), QStringLiteral("ParameterizedList")}
                     .contains(from->type()))
            value = from->selectedItemIDsString();
    } else {
        value = automaticValue(source->sourceType());
    }
    // An unknown source parameter, a missing location and an unlisted type all end as the same
    // empty string, which fillDefaultValueForParameter reads as nothing to filter by.
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

// --- Prefilled values ---

void TemplatesViewController::fillValue(const QString &value, const Ref<ZLReportParameter> &parameter)
{
    // The same value filling as the parameter screen's, so a date and time keeps its time here
    // too.
    (void)fillCarriedValue(value, parameter);
}

// Refilters the lists that take this parameter as their source. It must run after the source's new
// value has been stored, because sourceValueOf reads that value back from the report. It goes one
// level deep: a list depending on a refiltered list is not visited from here.
void TemplatesViewController::fillParametersforSourceParameter(const Ref<ZLReportParameter> &source, const Ref<ZLReport> &report)
{
    if (!source || !report)
        return;
    const QString sourceID = source->parameterID();
    for (const Ref<ZLReportParameter> &parameter : report->parametersArrayWithSourceType()) {
        // Both the class and the type text must match before the source is compared; a parameter
        // of another class gives a null pointer and is skipped.
        auto *collection = dynamic_cast<ZLReportDynamicCollectionParameter *>(parameter.get());
        if (collection && parameter->type() == QLatin1String("DynamicCollection") && collection->isSourceParameter(sourceID))
            fillDefaultValueForParameter(parameter, report);
    }
}

// Works in two stages: first the offered rows are rebuilt from the source's value, then the
// defaults among them are selected. The early returns between the stages are the cases where an
// existing selection is left as it is. Parameters that are not dynamic collections are ignored.
void TemplatesViewController::fillDefaultValueForParameter(const Ref<ZLReportParameter> &parameter, const Ref<ZLReport> &report)
{
    auto *collection = dynamic_cast<ZLReportDynamicCollectionParameter *>(parameter.get());
    if (!collection)
        return;
    // Read before anything is changed, since the refiltering below may clear the selected value.
    const bool hadValue = !collection->selectedValue().isEmpty();
    if (const Ref<ZLReportDynamicCollectionSource> source = collection->source()) {
        const QString value = sourceValueOf(source, report);
        if (value.isEmpty()) {
            // Nothing to filter by: the list keeps what it had.
            if (hadValue)
                return;
            collection->setIsEnabled(false);
        } else {
            const Ref<ZLDataItemDC> item = collection->dataItem();
            const QList<Ref<ZLDIRowDC>> rows = rowsUnderParent(item, value);
            for (const Ref<ZLDIRowDC> &row : collection->filteredRows())
                collection->removeFilteredRowsObject(row.get());
            // The addresses in this set stay valid because the rows list above holds the
            // references until the end of the block.
            QSet<const ZLDIRowDC *> offered;
            for (const Ref<ZLDIRowDC> &row : rows) {
                collection->addFilteredRowsObject(row.get());
                offered.insert(row.get());
            }
            if (hadValue) {
                // A selection made under the old source would be sent with the new one: it stays
                // only while every chosen row is still offered.
                bool kept = collection->selectedRowsCount() > 0;
                // One missing row is enough to drop the whole selection. With A and B selected and
                // B and C now offered, A is not found, so both A and B are removed and the
                // defaults below are chosen afresh.
                for (const Ref<ZLDIRowDC> &row : collection->selectedRows())
                    kept = kept && offered.contains(row.get());
                if (kept)
                    return;
                for (const Ref<ZLDIRowDC> &row : collection->selectedRows())
                    collection->removeSelectedRowsObject(row.get());
                // The text is cleared together with the rows, so that no old names remain if the
                // new filter offers no rows or no defaults.
                collection->setSelectedValue(QStringLiteral(""));
            }
        }
    } else if (hadValue) {
        // A list without a source was not refiltered, so its present value still stands and only
        // an empty one goes on to the defaults.
        return;
    }
    // With no rows to offer the list is disabled and left without a new selection.
    if (collection->filteredRowsCount() == 0) {
        collection->setIsEnabled(false);
        return;
    }
    collection->setIsEnabled(true);
    const QList<Ref<ZLDIRowDC>> defaults = collection->defaultfilteredRows();
    if (defaults.isEmpty())
        return;
    // A multi-select list takes every default row, a single-select one only the first: of three
    // defaults it selects one and stops.
    for (const Ref<ZLDIRowDC> &row : defaults) {
        collection->addSelectedRowsObject(row.get());
        if (!collection->isMultiSelect())
            break;
    }
    // Built from the selected rows, so it has to follow the loop that adds them.
    collection->setSelectedValue(collection->selectedItemNamesString());
}

// --- Resolution ---

void TemplatesViewController::saveNavigationParameters(const QJsonArray &parameters, const Ref<ZLReport> &report,
                                                       std::function<void(bool)> completion)
{
    // The report must not be null here. Only its object ID is handed to the import, along with the
    // completion.
    ZLCoreDataImport::saveParameters(parameters, report->objectID(), std::move(completion));
}

// Takes over once the reply has arrived and the storing has been tried. Failures end in a message
// and an error; otherwise the report is either sent without asking or handed to the parameter
// screen. The checks run from the reply to the stored data to the device's location, and the first
// that fails decides the message.
void TemplatesViewController::continueWithStoredParameters(const Ref<ZLReport> &report, const QJsonObject &reply, bool stored,
                                                           const QDateTime &storeStart, const QString &templateID, bool isNavBack,
                                                           const QVariantMap &prefilledParameters, ActionCompletion completion)
{
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    // The caller gets the error even when the screen has gone; only the alert is skipped. The
    // screen is locked a second time inside the callback because it may disappear while the wait
    // screen is closing.
    auto endWith = [weak, completion](const QString &message) {
        auto screen = weak.lock();
        if (!screen) {
            completion(platform::Error(QStringLiteral("Zenlark"), 555, message));
            return;
        }
        screen->afterWaitScreen([weak, message, completion] {
            if (auto screen = weak.lock())
                screen->showPlainAlert(QString(), message);
            completion(platform::Error(QStringLiteral("Zenlark"), 555, message));
        });
    };
    // Done before the first read of the report's parameters below, so that they are read after the
    // refresh.
    if (report)
        if (const auto context = ZLCoreData::mainContext())
            context->refreshObject(report.get(), true);
    const QJsonValue listed = reply.value(QLatin1String("Parameters"));
    // Tested before the storing result, so a reply without parameters is reported as such even if
    // nothing was stored.
    if (!listed.isArray() || listed.toArray().isEmpty()) {
        endWith(kNoParameters);
        return;
    }
    ZLCoreData::createPerformance(storeStart, QStringLiteral("Report Parameters"), 3, report ? report->name() : QString(),
                                  report ? report->reportID() : QString(), false, 0.0f, false, QString(), QStringLiteral("Report"));
    if (!stored || !report) {
        endWith(kNoData);
        return;
    }
    const QList<Ref<ZLReportParameter>> visible = report->parametersArray();
    // No visible parameters can mean two things: none at all, which ends here, or only hidden
    // ones, which can be resolved without the user.
    if (visible.isEmpty()) {
        // Stored, yet none arrived: nothing to send and nothing to ask, so the wait screen goes.
        if (report->fullParametersArray().isEmpty()) {
            endWith(kNoParameters);
            return;
        }
        if (const QString refusal = locationRefusal(report); !refusal.isEmpty()) {
            endWith(refusal);
            return;
        }
        // No navigation values are passed, so nothing is filled in and the stored values alone
        // decide whether the report can be sent.
        resolveHiddenParameters(report, isNavBack, templateID, {}, completion);
        return;
    }
    // Every visible parameter must have been named by the navigation: one it did not name
    // would be sent with the server's default behind the user's back.
    bool everyNamed = true;
    bool anyParameterizedList = false;
    for (const Ref<ZLReportParameter> &parameter : visible) {
        // Only the presence of an entry counts here, not its content; resolveHiddenParameters
        // looks at the value later. With P1 and P2 visible and only P1 named, this turns false and
        // the parameter screen opens.
        everyNamed = everyNamed && prefilledParameters.contains(parameter->parameterID());
        // One visible parameter with a priority of 3 or more is enough to open the parameter
        // screen, even if every parameter was named.
        anyParameterizedList = anyParameterizedList || parameter->typePriority() > 2;
    }
    if (everyNamed && !anyParameterizedList) {
        if (const QString refusal = locationRefusal(report); !refusal.isEmpty()) {
            endWith(refusal);
            return;
        }
        resolveHiddenParameters(report, isNavBack, templateID, prefilledParameters, completion);
        return;
    }
    // The reference to the report is captured so that it lives until the wait screen has gone. The
    // completion runs without an error whether or not the screen still exists.
    afterWaitScreen([weak, report, templateID, isNavBack, prefilledParameters, completion] {
        if (auto screen = weak.lock())
            screen->openParameterScreen(report, templateID, isNavBack, prefilledParameters);
        completion({});
    });
}

// An empty answer means the report may go on, either because it needs no location or because one
// is available.
QString TemplatesViewController::locationRefusal(const Ref<ZLReport> &report)
{
    if (!report || !report->needsGPS())
        return {};
    // Permission is tested before the location itself, so a user who has denied access is pointed
    // to the settings instead of being told to try later.
    if (!ZLLocationHandler::hasPerrmition())
        return kNoLocationAccess;
    if (!ZLLocationHandler::defaultHandler().getCurrentLocation())
        return kNoLocation;
    return {};
}

// Fills and encodes each parameter, hidden ones included, and sends them only if all of them
// resolve. The first that does not abandons the collected list and opens the parameter screen with
// the same navigation values.
void TemplatesViewController::resolveHiddenParameters(const Ref<ZLReport> &report, bool isNavBack, const QString &templateID,
                                                      const QVariantMap &prefilledParameters, ActionCompletion completion)
{
    QVariantList parameters;
    for (const Ref<ZLReportParameter> &parameter : report->fullParametersArrayByType()) {
        // A missing key gives an invalid variant, which keeps "not named" apart from "named with
        // an unusable value".
        const QVariant entryValue = prefilledParameters.value(parameter->parameterID());
        const bool hasEntry = entryValue.isValid();
        // A value of another type than text is no value the user could have seen.
        const QVariant given = entryValue.toMap().value(QStringLiteral("value"));
        // A number such as 5 becomes an empty string here. It is not filled in, and since the
        // entry exists, any label the parameter already has differs from it and the parameter
        // screen opens.
        const QString value = given.typeId() == QMetaType::QString ? given.toString() : QString();
        if (hasEntry && !value.isEmpty()) {
            // The value is stored first and the dependent lists are refiltered after it, because
            // their filter is read from this parameter.
            fillValue(value, parameter);
            fillParametersforSourceParameter(parameter, report);
        }
        const QVariantMap encoding = parameter->parameterValuesAndIds();
        const QString label = encoding.value(QStringLiteral("ValueLabel")).toString();
        // A carried value must come back as the label unchanged. "North" giving "North" is
        // accepted; "North" giving "South" or an empty label opens the screen. Without an entry
        // any non-empty label will do.
        if (label.isEmpty() || (hasEntry && label != value)) {
            std::weak_ptr<TemplatesViewController> weak = weakSelf();
            afterWaitScreen([weak, report, templateID, isNavBack, prefilledParameters, completion] {
                if (auto screen = weak.lock())
                    screen->openParameterScreen(report, templateID, isNavBack, prefilledParameters);
                completion({});
            });
            return;
        }
        parameters.append(encoding);
    }
    // The hidden request ends the navigation itself, through the screen's navigation ending.
    sendHiddenParameterizedReportRequest(report, isNavBack, templateID, parameters);
}

void TemplatesViewController::openParameterScreen(const Ref<ZLReport> &report, const QString &templateID, bool isNavBack,
                                                  const QVariantMap &prefilledParameters)
{
    const QString board = QStringLiteral("Parameters");
    const QString identifier = QStringLiteral("ParametrizedScreenViewController");
    // The scene is looked up before it is created. If it is missing, a warning is logged and
    // nothing is presented, while the callers still run their completion.
    if (!report || !kit::Storyboard::hasScene(board, identifier)) {
        ZLOG_WARNING(QStringLiteral("the parameter screen is not available"));
        return;
    }
    kit::Ref<kit::ViewController> parameters =
        kit::Storyboard::storyboardWithName(board)->instantiateViewControllerWithIdentifier(identifier);
    // The screen is reached only through this interface, so a scene whose controller does not
    // implement it is refused as well.
    auto *input = dynamic_cast<ParametrizedScreenInput *>(parameters.get());
    if (!parameters || !input) {
        ZLOG_WARNING(QStringLiteral("the parameter screen is not available"));
        return;
    }
    const QString reportID = report->reportID();
    input->setReportID(reportID);
    input->setIsNavBack(isNavBack);
    input->setPreFilledParameters(prefilledParameters);
    input->setClearParametersValues(true);
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    // The callback holds the report's ID as text and the report screen weakly, so an open
    // parameter screen does not keep the report screen alive.
    input->setSubmitCompletion([weak, reportID, templateID] {
        if (auto screen = weak.lock())
            screen->navigationRequestDidFinishWithReportID(reportID, {}, templateID, false);
    });
    auto navigation = std::make_shared<kit::NavigationController>(parameters);
    navigation->navigationBar()->setTranslucent(false);
    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    // The navigation controller presents when there is one, otherwise this screen does. The cast
    // gives both branches of the conditional the same pointer type.
    kit::ViewController *presenter = navigationController() ? static_cast<kit::ViewController *>(navigationController()) : this;
    presenter->present(navigation, true);
}
