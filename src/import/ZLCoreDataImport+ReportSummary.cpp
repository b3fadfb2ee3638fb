// A report summary of the catalogue: what the reports menu needs before the report is requested.
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportAppearance.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/Guid.h"
#include "Model/ZLFormats.h"
#include "import/ZLImportReader.h"

#include <QStringList>

using R = ZLImportReader;

// Looks the report up by ReportID in the store, inserts one into the background context when there
// is none, and rewrites its fields, credentials and appearance from the dictionary. A report that
// is found is updated in place. The result is empty without a ReportID text, after a failed lookup
// or after a failed insert of the report; only the failed lookup fills error, when the caller
// passed one, which tells it apart from the other two.
ZLCoreDataImport::Ref<ZLReport> ZLCoreDataImport::ParseReportInAppResponseBack(const QJsonObject &dict,
                                                                               const Ref<ZLFolder> &forFolder,
                                                                               const Ref<ZLUser> &forUser,
                                                                               platform::Error *error)
{
    Q_UNUSED(forFolder);
    if (!R::isText(dict, QLatin1StringView("ReportID")))
        return {};
    const ContextRef background = ZLCoreData::backgroundContext();
    const QString reportID = R::text(dict, QLatin1StringView("ReportID"));
    Ref<ZLReport> report;
    if (const platform::Error readError = ZLCoreData::reportWithIDBack(reportID, report)) {
        if (error)
            *error = readError;
        return {};
    }
    if (!report) {
        report = background->insert<ZLReport>();
        if (!report)
            return {};
        // Only a new report gets a random update identifier here; one found in the store keeps the
        // identifier it has.
        report->setReportUpdateID(Guid::randomGuid().description());
    }

    // The links are rebuilt from nothing, so a credential the dictionary no longer lists drops
    // off: a report linked to A and B whose CredentialRequirements now hold only B ends with B.
    // Without the array, or without a user, it ends with none.
    for (const Ref<ZLExternalCredential> &credential : report->externalCredentials())
        report->removeExternalCredentialsObject(credential.get());
    if (const std::optional<QJsonArray> requirements = R::array(dict, QLatin1StringView("CredentialRequirements"))) {
        for (const QJsonValue &member : *requirements) {
            if (!member.isString() || !forUser)
                continue;
            // Requirements are resolved among the user's own credentials; an identifier that finds
            // none there is passed over without an error.
            if (const Ref<ZLExternalCredential> credential = forUser->externalCredentialWithID(member.toString()))
                report->addExternalCredentialsObject(credential.get());
        }
    }

    // The names are gathered apart and set as a whole below, so a dictionary without CardsNames
    // clears those of an earlier import. Members that are not strings are dropped: ["A", 3, "B"]
    // gives A and B.
    QStringList cardsNames;
    if (const std::optional<QJsonArray> names = R::array(dict, QLatin1StringView("CardsNames")))
        for (const QJsonValue &name : *names)
            if (name.isString())
                cardsNames << name.toString();

    report->setType(R::text(dict, QLatin1StringView("ReportType")));
    report->setName(R::text(dict, QLatin1StringView("ReportName")));
    report->setOrdinal(R::integer32(dict, QLatin1StringView("ReportOrdinal")));
    report->setReportID(reportID);
    report->setIsDefault(R::flag(dict, QLatin1StringView("IsDefault")));
    report->setIsHidden(R::flag(dict, QLatin1StringView("IsHidden")));
    report->setCardsNames(cardsNames);
    report->setRequireAnyParamFilled(R::flag(dict, QLatin1StringView("AtLeastOneParameterIsMandatory")));

    Ref<ZLReportAppearance> appearance = report->appearance();
    if (!appearance)
        appearance = background->insert<ZLReportAppearance>();
    // The report's own fields are complete by now, so it is returned even when no appearance could
    // be made.
    if (!appearance)
        return report;
    // The defaults go in before the icon is read, on a reused appearance too. An icon that no
    // longer names a font therefore returns to the default font and does not keep the one from an
    // earlier import.
    appearance->setShape(0);
    appearance->setFontName(QStringLiteral("IcoMoon-Free"));
    appearance->setFontValue(QStringLiteral("e92d"));
    appearance->setFontColor(ZLFormats::colorWithHexString(QStringLiteral("#FFFFFF")));
    appearance->setBackgroundColor(ZLFormats::colorWithHexString(QStringLiteral("#474759")));
    appearance->setContentbackgroundColor(ZLFormats::colorWithHexString(QStringLiteral("#00FFFFFF")));
    if (const std::optional<QJsonObject> icon = R::object(dict, QLatin1StringView("ReportIcon"))) {
        // Only the exact word RoundedRect gives 1. Any other text gives 0, and a Shape that is not
        // text leaves the 0 set above.
        if (R::isText(*icon, QLatin1StringView("Shape")))
            appearance->setShape(R::text(*icon, QLatin1StringView("Shape")) == QLatin1String("RoundedRect") ? 1 : 0);
        if (R::isText(*icon, QLatin1StringView("FontName")))
            appearance->setFontName(R::text(*icon, QLatin1StringView("FontName")));
        if (R::isText(*icon, QLatin1StringView("Value")))
            appearance->setFontValue(R::text(*icon, QLatin1StringView("Value")));
        if (const std::optional<QColor> color = R::color(*icon, QLatin1StringView("FontColor")))
            appearance->setFontColor(*color);
        if (const std::optional<QColor> color = R::color(*icon, QLatin1StringView("BackgroundColor")))
            appearance->setBackgroundColor(*color);
        // The text colour has no default above, so without a readable TextColor the appearance
        // keeps whatever it held.
        if (const std::optional<QColor> color = R::color(*icon, QLatin1StringView("TextColor")))
            appearance->setTextColor(*color);
    }
    report->setAppearance(appearance);
    return report;
}
