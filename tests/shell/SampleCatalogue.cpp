/*
 * Turns the sample publisher's JSON files into store entities, following the IDs from the user to
 * its applications and from their folders to the reports. The user's entry lists application IDs,
 * and those and the report IDs name the files to read next. Entities are inserted into the main
 * context and linked from child to parent, while icons and appearances are set on their owners. A
 * single save at the end writes the whole tree.
 */
#include "SampleCatalogue.h"

#include "tests/support/TestEnvironment.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportAppearance.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/ZLFormats.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace shelltest {

namespace {

// Reads a file below samples/publisher. If it can't be opened, the failure is recorded and an
// empty object returned, so the caller goes on with empty values. EXPECT is used because ASSERT
// needs a function that returns nothing.
QJsonObject readJson(const QString &relative)
{
    QFile file(tests::sourcePath(QStringLiteral("samples/publisher/") + relative));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

void fillStoreFromSamplePublisher(const QString &userName, const QString &selectedAppID)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    QJsonObject account;
    // The loop runs to the end, so if a name were listed twice the last entry would count.
    for (const QJsonValue &entry : readJson(QStringLiteral("users.json")).value("Users").toArray())
        if (entry.toObject().value("UserName").toString() == userName)
            account = entry.toObject();
    // ASSERT leaves this function but not the calling test, which carries on with nothing
    // inserted.
    ASSERT_FALSE(account.isEmpty()) << userName.toStdString();

    platform::store::Ref<ZLUser> user = main->insert<ZLUser>();
    user->setUserName(userName);
    const QJsonArray applications = account.value("Applications").toArray();
    // Falls back to the first application in the user's list.
    const QString selected = selectedAppID.isEmpty() ? applications.first().toString() : selectedAppID;
    for (const QJsonValue &appID : applications) {
        const QJsonObject json = readJson(QStringLiteral("applications/%1.json").arg(appID.toString()));
        platform::store::Ref<ZLApplication> application = main->insert<ZLApplication>();
        application->setAppID(json.value("ApplicationID").toString());
        application->setName(json.value("ApplicationName").toString());
        application->setAppDescription(json.value("ApplicationDescription").toString());
        application->setIsDefault(json.value("IsDefault").toBool());
        // The comparison uses the ID inside the application's file, so that has to agree with the
        // ID in the user's list or no application ends up selected.
        application->setIsSelected(application->appID() == selected);
        application->setUser(user);
        const QJsonObject iconJson = json.value("ApplicationIcon").toObject();
        platform::store::Ref<ZLAppIcon> icon = main->insert<ZLAppIcon>();
        icon->setValue(iconJson.value("Value").toString());
        icon->setFontName(iconJson.value("FontName").toString());
        icon->setBackgroundColor(ZLFormats::colorWithHexString(iconJson.value("BackgroundColor").toString()));
        application->setAppIcon(icon);
        for (const QJsonValue &folderValue : json.value("Folders").toArray()) {
            const QJsonObject folderJson = folderValue.toObject();
            platform::store::Ref<ZLFolder> folder = main->insert<ZLFolder>();
            folder->setName(folderJson.value("FolderName").toString());
            folder->setOrdinal(folderJson.value("FolderOrdinal").toInt());
            folder->setApplication(application);
            // A folder lists IDs, and each report's details are in a file of its own.
            for (const QJsonValue &reportID : folderJson.value("Reports").toArray()) {
                const QJsonObject reportJson = readJson(QStringLiteral("reports/%1.json").arg(reportID.toString()));
                platform::store::Ref<ZLReport> report = main->insert<ZLReport>();
                report->setReportID(reportJson.value("ReportID").toString());
                report->setName(reportJson.value("ReportName").toString());
                report->setOrdinal(reportJson.value("ReportOrdinal").toInt());
                report->setIsHidden(reportJson.value("IsHidden").toBool());
                report->setFolder(folder);
                // The catalogue import's defaults, then the report's icon.
                const QJsonObject iconOf = reportJson.value("ReportIcon").toObject();
                platform::store::Ref<ZLReportAppearance> appearance = main->insert<ZLReportAppearance>();
                // A missing or unknown shape counts as 0.
                appearance->setShape(iconOf.value("Shape").toString() == QLatin1String("RoundedRect") ? 1 : 0);
                // The defaults here and below stand in when the key is missing or isn't a string;
                // an empty string in the file is kept as it is.
                appearance->setFontName(iconOf.value("FontName").toString(QStringLiteral("IcoMoon-Free")));
                appearance->setFontValue(iconOf.value("Value").toString(QStringLiteral("e92d")));
                appearance->setFontColor(ZLFormats::colorWithHexString(iconOf.value("FontColor").toString(QStringLiteral("#FFFFFF"))));
                appearance->setBackgroundColor(
                    ZLFormats::colorWithHexString(iconOf.value("BackgroundColor").toString(QStringLiteral("#474759"))));
                // Not read from the sample: each report gets the same value.
                appearance->setContentbackgroundColor(ZLFormats::colorWithHexString(QStringLiteral("#00FFFFFF")));
                // There is no default for this one. Without the key the attribute stays as the
                // insert left it.
                if (iconOf.contains("TextColor"))
                    appearance->setTextColor(ZLFormats::colorWithHexString(iconOf.value("TextColor").toString()));
                report->setAppearance(appearance);
            }
        }
    }
    platform::Error error;
    // Saved once, after the links are complete, so no half-built catalogue is written.
    ASSERT_TRUE(main->save(&error)) << error.localizedDescription().toStdString();
}

} // namespace shelltest
