// Employee directory templates: which columns describe a person, their social links and the
// colour of each department.
#include "import/ZLTemplateBodies_p.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDepartment.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLPersons.h"
#include "Model/CoreData/ZLSocialNetwork.h"
#include "Model/ZLFormats.h"
#include "import/ZLImportReader.h"
#include "platform/store/Context.h"

#include <optional>

using R = ZLImportReader;

namespace {

bool parseDirectoryBody(const platform::store::Ref<ZLTemplate> &made, const QJsonObject &dict, const platform::store::Ref<ZLReport> &)
{
    const platform::store::Ref<ZLPersons> persons = platform::store::ref_cast<ZLPersons>(made);
    if (!persons)
        return false;
    const QString dataItemID = R::text(dict, QLatin1StringView("DataItemID"));

    // Columns keep their own primary flag, and no slicer is linked to them.
    if (const std::optional<QJsonArray> columns = R::array(dict, QLatin1StringView("GridColumns")))
        for (const QJsonValue &entry : *columns)
            if (entry.isObject())
                if (const platform::store::Ref<ZLGridColumn> column = ZLCoreDataImport::parseColumn(entry.toObject()))
                    persons->addColumnsObject(column.get());

    const QJsonObject structure = R::object(dict, QLatin1StringView("EmployeeStructure")).value_or(QJsonObject());
    if (const std::optional<QJsonArray> networks = R::array(structure, QLatin1StringView("SocialNetworks")))
        for (const QJsonValue &entry : *networks)
            if (entry.isObject())
                if (const platform::store::Ref<ZLSocialNetwork> network = ZLCoreDataImport::parseNetwork(entry.toObject()))
                    persons->addSocialNetworksObject(network.get());

    QString defaultColor = QStringLiteral("#FFFFFF");
    if (const std::optional<QJsonObject> style = R::object(dict, QLatin1StringView("DepartmentsStyle"))) {
        defaultColor = R::text(*style, QLatin1StringView("DefaultColor"), defaultColor);
        if (const std::optional<QJsonArray> departments = R::array(*style, QLatin1StringView("Configurations")))
            for (const QJsonValue &entry : *departments)
                if (entry.isObject())
                    if (const platform::store::Ref<ZLDepartment> department = ZLCoreDataImport::parseDepartment(entry.toObject()))
                        persons->addDepartmentsObject(department.get());
    }

    persons->setDataItemID(dataItemID);
    persons->setDataItem(ZLCoreDataImport::dataItemByIDBack(dataItemID));
    persons->setFirstNameColumnID(R::text(structure, QLatin1StringView("FirstName")));
    persons->setMiddleNameColumnID(R::text(structure, QLatin1StringView("MiddleName")));
    persons->setLastNameColumnID(R::text(structure, QLatin1StringView("LastName")));
    persons->setJobTitleColumnID(R::text(structure, QLatin1StringView("JobTitle")));
    persons->setDepartmentTitleColumnID(R::text(structure, QLatin1StringView("Department")));
    persons->setPhoneGridColumnID(R::text(structure, QLatin1StringView("Phone")));
    persons->setEmailGridColumnID(R::text(structure, QLatin1StringView("Email")));
    persons->setImageSourceColumnID(R::text(structure, QLatin1StringView("ImageSource")));
    // Kept as sent: the directory compares it lower-cased with "none".
    persons->setImageType(R::text(structure, QLatin1StringView("ImageType")));
    persons->setDepartmentDefaultColor(ZLFormats::colorWithHexString(defaultColor));
    return true;
}

} // namespace

void viewtemplates::registerDirectoryBody()
{
    ZLCoreDataImport::setTemplateBody(QStringLiteral("EmployeeDirectory"), parseDirectoryBody);
}

ZLCoreDataImport::Ref<ZLSocialNetwork> ZLCoreDataImport::parseNetwork(const QJsonObject &dict)
{
    Ref<ZLSocialNetwork> network = ZLCoreData::backgroundContext()->insert<ZLSocialNetwork>();
    if (!network)
        return {};
    network->setType(R::text(dict, QLatin1StringView("Type")));
    network->setLinkColumnID(R::text(dict, QLatin1StringView("Link")));
    return network;
}

ZLCoreDataImport::Ref<ZLDepartment> ZLCoreDataImport::parseDepartment(const QJsonObject &dict)
{
    Ref<ZLDepartment> department = ZLCoreData::backgroundContext()->insert<ZLDepartment>();
    if (!department)
        return {};
    department->setTitle(R::text(dict, QLatin1StringView("Name")));
    // An absent colour reads as the empty text, which the colour reading turns into white.
    department->setColor(ZLFormats::colorWithHexString(R::text(dict, QLatin1StringView("HexColor"))));
    return department;
}
