// Web page and news feed templates.
#include "import/ZLTemplateBodies_p.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLNews.h"
#include "Model/CoreData/ZLUrlTemplate.h"
#include "import/ZLImportReader.h"

#include <QVariantMap>

#include <optional>

using R = ZLImportReader;

namespace {

// Answers false only when the frame made for the template is not a ZLUrlTemplate; missing keys
// never reject it. The report argument is unused and stands there to fit the TemplateBody
// signature.
bool parseUrlBody(const platform::store::Ref<ZLTemplate> &made, const QJsonObject &dict, const platform::store::Ref<ZLReport> &)
{
    const platform::store::Ref<ZLUrlTemplate> page = platform::store::ref_cast<ZLUrlTemplate>(made);
    if (!page)
        return false;
    const QString dataItemID = R::text(dict, QLatin1StringView("DataItemID"));
    QString sourceType = QStringLiteral("");
    QString sourceValue = QStringLiteral("");
    bool sendAccessToken = false;
    // Without a "UrlConfig" object the two texts stay empty and the flag false, and these values
    // are still written to the page below.
    if (const std::optional<QJsonObject> config = R::object(dict, QLatin1StringView("UrlConfig"))) {
        sourceType = R::text(*config, QLatin1StringView("URLType"));
        sourceValue = R::text(*config, QLatin1StringView("URLLinkSource"));
        sendAccessToken = R::flag(*config, QLatin1StringView("SendAccessToken"));
    }
    page->setDataItemID(dataItemID);
    // The lookup can give none, so the identifier is stored beside the link and the template still
    // names its data item.
    page->setDataItem(ZLCoreDataImport::dataItemByIDBack(dataItemID));
    // Kept as sent, letter case included: the web page screen compares it lower-cased.
    page->setUrlSourceType(sourceType);
    page->setUrlSourceValue(sourceValue);
    page->setSendAccessToken(sendAccessToken);
    return true;
}

// Category names lower-cased to the icon code of their category; a later style of the same
// lower-cased name wins.
QVariantMap newsCategories(const QJsonArray &styles, const QString &defaultIcon)
{
    QVariantMap categories;
    // Entries that are not objects or have no name are passed over. With "Sport" (icon "a")
    // followed by "SPORT" (icon "b"), the map ends with the one entry "sport" giving "b", so a
    // lookup has to lower-case its name too.
    for (const QJsonValue &entry : styles) {
        if (!entry.isObject())
            continue;
        const QJsonObject style = entry.toObject();
        const QString name = R::text(style, QLatin1StringView("CategoryName"));
        if (name.isEmpty())
            continue;
        // QString's case mapping is Unicode's own, the same on every device whatever its locale.
        categories.insert(name.toLower(), R::text(style, QLatin1StringView("IconUnicode"), defaultIcon));
    }
    return categories;
}

bool parseNewsBody(const platform::store::Ref<ZLTemplate> &made, const QJsonObject &dict, const platform::store::Ref<ZLReport> &)
{
    const platform::store::Ref<ZLNews> news = platform::store::ref_cast<ZLNews>(made);
    if (!news)
        return false;
    const QString dataItemID = R::text(dict, QLatin1StringView("DataItemID"));
    // A missing "NewsStructure" becomes an empty object, so the column reads below still run and
    // the template is accepted.
    const QJsonObject structure = R::object(dict, QLatin1StringView("NewsStructure")).value_or(QJsonObject());
    QString defaultIcon = QStringLiteral("");
    QVariantMap categories;
    // The default icon has to be read before the styles, because newsCategories gives it to each
    // style that brings no icon of its own.
    if (const std::optional<QJsonObject> iconStyle = R::object(dict, QLatin1StringView("NewsIconStyle"))) {
        defaultIcon = R::text(*iconStyle, QLatin1StringView("DefaultIconUnicode"));
        if (const std::optional<QJsonArray> styles = R::array(*iconStyle, QLatin1StringView("Style")))
            categories = newsCategories(*styles, defaultIcon);
    }
    news->setDataItemTitleColumnID(R::text(structure, QLatin1StringView("Title")));
    news->setDataItemLinkTitleColumnID(R::text(structure, QLatin1StringView("UrlTitle")));
    news->setDataItemURLColumnID(R::text(structure, QLatin1StringView("URL")));
    news->setDataItemDescriptionColumnID(R::text(structure, QLatin1StringView("Description")));
    news->setDataItemDateColumnID(R::text(structure, QLatin1StringView("Date")));
    news->setDataItemCategoryColumnID(R::text(structure, QLatin1StringView("Category")));
    // The whole dictionary is set even when no styles came, in which case it is empty.
    news->setCategoryDictionary(categories);
    news->setDataItemID(dataItemID);
    news->setDataitem(ZLCoreDataImport::dataItemByIDBack(dataItemID));
    news->setDefaultIconValue(defaultIcon);
    return true;
}

} // namespace

// Both bodies sit in the unnamed namespace, so this registration is the only way the import
// reaches them; the strings are the type words they are chosen by.
void viewtemplates::registerWebAndNewsBodies()
{
    ZLCoreDataImport::setTemplateBody(QStringLiteral("URL"), parseUrlBody);
    ZLCoreDataImport::setTemplateBody(QStringLiteral("News"), parseNewsBody);
}
