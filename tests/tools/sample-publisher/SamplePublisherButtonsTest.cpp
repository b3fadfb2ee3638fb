// The sample reports offer no button that leads nowhere: what the app does with each kind of
// offer is fixed, so a report that offers one that leads to nothing is the data's fault.

#include "SamplePublisherSupport.h"

#include <QRegularExpression>

#include <map>

namespace {

// Every report of samples/publisher, by its identifier.
std::map<QString, QJsonObject> buttonsSampleReports()
{
    std::map<QString, QJsonObject> reports;
    const QDir folder(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/reports"));
    for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
        reports[report.value(QLatin1String("ReportID")).toString()] = report;
    }
    return reports;
}

// The action `actionID` among the template's own; an empty object when it has none of that name.
QJsonObject buttonsTemplateAction(const QJsonObject &templateObject, const QString &actionID)
{
    for (const QJsonValue &action : templateObject.value(QLatin1String("Actions")).toArray())
        if (action.toObject().value(QLatin1String("ID")).toString() == actionID)
            return action.toObject();
    return {};
}

// The parameters a user fills in: all but the login, device location and device time, which the
// app fills itself.
int buttonsVisibleParameters(const QJsonObject &action)
{
    static const QStringList automatic{QStringLiteral("Login"), QStringLiteral("GPSLocation"), QStringLiteral("MobileDateTime")};
    int count = 0;
    for (const QJsonValue &parameter : action.value(QLatin1String("ActionParameters")).toArray())
        if (!automatic.contains(parameter.toObject().value(QLatin1String("ParameterType")).toString()))
            ++count;
    return count;
}

TEST(SampleReports, EveryInGridActionHasAValueToPick)
{
    // A cell's action edits the cell through a picker for its last visible parameter; without
    // one the tap has nothing to open and nothing is sent.
    int checked = 0;
    for (const auto &[reportID, report] : buttonsSampleReports())
        for (const QJsonValue &tab : report.value(QLatin1String("Tabs")).toArray()) {
            const QJsonObject shown = tab.toObject().value(QLatin1String("Template")).toObject();
            for (const QJsonValue &column : shown.value(QLatin1String("GridColumns")).toArray()) {
                const QString actionID = column.toObject().value(QLatin1String("ActionID")).toString();
                if (actionID.isEmpty())
                    continue;
                ++checked;
                const QJsonObject action = buttonsTemplateAction(shown, actionID);
                const QString where = reportID + QLatin1Char('/') + shown.value(QLatin1String("ID")).toString() + QLatin1Char('/')
                    + column.toObject().value(QLatin1String("ID")).toString();
                ASSERT_FALSE(action.isEmpty()) << qPrintable(where) << ": no action " << qPrintable(actionID);
                EXPECT_GT(buttonsVisibleParameters(action), 0) << qPrintable(where) << ": " << qPrintable(actionID) << " has no value to pick";
            }
        }
    EXPECT_GT(checked, 0);
}

TEST(SampleReports, EveryCardElementsActionIsOneOfItsTemplate)
{
    // A card element runs the action its mapping names among the card template's own actions;
    // one the template does not hold is a tap without effect.
    int checked = 0;
    for (const auto &[reportID, report] : buttonsSampleReports())
        for (const QJsonValue &tab : report.value(QLatin1String("Tabs")).toArray()) {
            const QJsonObject shown = tab.toObject().value(QLatin1String("Template")).toObject();
            for (const QJsonValue &card : shown.value(QLatin1String("CardMappings")).toArray())
                for (const QJsonValue &element : card.toObject().value(QLatin1String("ElementMappings")).toArray()) {
                    const QString actionID = element.toObject().value(QLatin1String("OutGridActionID")).toString();
                    if (actionID.isEmpty())
                        continue;
                    ++checked;
                    EXPECT_FALSE(buttonsTemplateAction(shown, actionID).isEmpty())
                        << qPrintable(reportID) << "/" << qPrintable(shown.value(QLatin1String("ID")).toString()) << ": element "
                        << qPrintable(element.toObject().value(QLatin1String("CardElementID")).toString()) << " names "
                        << qPrintable(actionID) << ", which the template does not hold";
                }
        }
    EXPECT_GT(checked, 0);
}

TEST(SampleReports, NoReportParameterIsATable)
{
    // A report's parameter screen has no editor for a table parameter: its row opens nothing.
    for (const auto &[reportID, report] : buttonsSampleReports())
        for (const QJsonValue &parameter : report.value(QLatin1String("Parameters")).toArray())
            EXPECT_NE(parameter.toObject().value(QLatin1String("ParameterType")).toString(), QStringLiteral("Table"))
                << qPrintable(reportID) << ": " << qPrintable(parameter.toObject().value(QLatin1String("ParameterName")).toString());
}

TEST(SampleReports, EveryBoxFolderLinkNamesItsFolder)
{
    // The app takes a Box folder from the end of its web link: ".../f/<id>/<name>", or
    // ".../f/0" for the root. Another form names no folder, and its Photos and Camera upload
    // nowhere.
    static const QRegularExpression folderLink(QStringLiteral("^https://app\\.box\\.com/.+/f/(0|[0-9]+/[^/ ]+)$"));
    int checked = 0;
    const QDir items(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/dataitems"));
    for (const auto &[reportID, report] : buttonsSampleReports())
        for (const QJsonValue &tab : report.value(QLatin1String("Tabs")).toArray()) {
            const QJsonObject shown = tab.toObject().value(QLatin1String("Template")).toObject();
            for (const QJsonValue &column : shown.value(QLatin1String("GridColumns")).toArray()) {
                if (column.toObject().value(QLatin1String("ColumnType")).toString() != QLatin1String("BoxFolder"))
                    continue;
                QFile file(items.filePath(shown.value(QLatin1String("DataItemID")).toString() + QStringLiteral(".json")));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(reportID);
                const QString cellKey = column.toObject().value(QLatin1String("DataItemColumnID")).toString();
                for (const QJsonValue &row : QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("Rows")).toArray()) {
                    const QString link = row.toObject().value(cellKey).toString();
                    ++checked;
                    EXPECT_TRUE(folderLink.match(link).hasMatch()) << qPrintable(reportID) << ": " << qPrintable(link);
                }
            }
        }
    EXPECT_GT(checked, 0);
}

} // namespace
