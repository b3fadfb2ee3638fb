/*
 * Supplies the icons a grid cell draws, tinted in the skin's colours. An element name is first
 * mapped to an image name, and that image name is the key in two process-wide caches, one for
 * normal icons and one for their disabled look. The disabled picture is made from the normal one,
 * so asking for it can fill both caches. KPI pictures take a separate path that uses neither
 * cache.
 */
#include "templates/base/GridItemView.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

const QString actionIcon = QStringLiteral("action_icon");
const QString addressIcon = QStringLiteral("grid_address_icon");
const QString navigationIcon = QStringLiteral("arrow_icon");
const QString urlIcon = QStringLiteral("grid_url_icon");
const QString emailIcon = QStringLiteral("grid_email_icon");
const QString mobilePhoneIcon = QStringLiteral("grid_phone_icon");
const QString landPhoneIcon = QStringLiteral("grid_land_phone_icon");
const QString actionIconOrange = QStringLiteral("action_icon_orange");
const QString actionIconGreen = QStringLiteral("action_icon_green");
const QString actionIconRed = QStringLiteral("action_icon_red");
const QString actionIconSent = QStringLiteral("action_icon_sent");

namespace griditemicons {

// The process's icons, shared by every grid of every page: each is tinted once.
class IconCache
{
public:
    std::optional<QImage> object(const QString &key) const
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_images.constFind(key);
        if (it == m_images.cend())
            return std::nullopt;
        // The copy is made while the lock is held; QImage shares its pixels, so this is cheap.
        return *it;
    }
    void setObject(const QString &key, const QImage &image)
    {
        QMutexLocker lock(&m_mutex);
        // An existing key is overwritten. Lookup and insert lock separately, so two threads that
        // both miss each make the icon and the later one stays.
        m_images.insert(key, image);
    }

private:
    mutable QMutex m_mutex;
    QHash<QString, QImage> m_images;
};

IconCache &imageCache()
{
    static IconCache cache;
    return cache;
}

IconCache &emptyImageCache()
{
    static IconCache cache;
    return cache;
}

// Counts tints that went into a cache, normal and disabled alike; KPI pictures are not counted.
std::atomic<int> g_tints{0};

const QString salesforceImage = QStringLiteral("salesforce");

bool isStatusIcon(const QString &name)
{
    return name == actionIconRed || name == actionIconGreen || name == actionIconOrange || name == actionIconSent;
}

} // namespace griditemicons

using namespace griditemicons;

int GridItemView::iconTintCount()
{
    return g_tints.load();
}

QString GridItemView::imageNameForElement(const QString &element) const
{
    if (element == QLatin1String("Action"))
        return actionIcon;
    if (element == QLatin1String("Address"))
        return addressIcon;
    if (element == QLatin1String("Navigation"))
        return navigationIcon;
    if (element == QLatin1String("URL"))
        return urlIcon;
    if (element == QLatin1String("Salesforce"))
        return salesforceImage;
    if (element == QLatin1String("EmailColumn"))
        return emailIcon;
    if (element == QLatin1String("PhoneColumn")) {
        // A phone type of "Mobile" or "MOBILE" gives the mobile icon; any other type, or a cell
        // without model or column, gives the landline one.
        const ZLGridColumn *column = m_cellModel ? m_cellModel->metaDataColumn().get() : nullptr;
        const bool mobile = column && column->phoneType().toLower() == QLatin1String("mobile");
        return mobile ? mobilePhoneIcon : landPhoneIcon;
    }
    // Action icon names map to themselves, so a caller can ask directly for a status such as
    // "action_icon_red" where an element name is expected.
    if (element == actionIcon || element == actionIconSent || element == actionIconOrange || element == actionIconRed
        || element == actionIconGreen)
        return element;
    return {};
}

QImage GridItemView::imageForElement(const QString &element) const
{
    const QString name = imageNameForElement(element);
    if (name.isEmpty())
        return {};
    // The service's logo keeps its own colours and is not kept.
    if (name == salesforceImage)
        return ZLFormats::imageNamed(salesforceImage);
    return cachedIconImageForKey(name);
}

QImage GridItemView::cachedIconImageForKey(const QString &imageName) const
{
    if (std::optional<QImage> cached = imageCache().object(imageName))
        return *cached;
    const QImage image = ZLFormats::imageNamed(imageName);
    // A picture that fails to load is not stored, so the next request tries again.
    if (image.isNull())
        return {};
    QImage result = image;
    // Status icons show the write-back state in their own colours.
    if (!isStatusIcon(imageName)) {
        // The selection colour is read when the icon is first made. The cache has no removal, so a
        // later change of that colour does not reach an icon already stored.
        result = ZLFormats::maskedIcon(image, SkinManager::defaultManager().colors().cellSelectedColor());
        g_tints.fetch_add(1);
    }
    imageCache().setObject(imageName, result);
    return result;
}

QImage GridItemView::emptyIconImageForKey(const QString &element) const
{
    // Kept by image name, not element name: the mobile and landline phones are two pictures.
    const QString name = imageNameForElement(element);
    if (name.isEmpty())
        return {};
    if (std::optional<QImage> cached = emptyImageCache().object(name))
        return *cached;
    // With both caches empty, "URL" adds two to the tint count, one for the normal icon and one
    // for the disabled one. "action_icon_red" adds one, since its normal form is stored untinted.
    // "Salesforce" also adds one: its disabled form is kept although the logo itself is not.
    const QImage icon = imageForElement(element);
    if (icon.isNull())
        return {};
    const QImage disabled = ZLFormats::maskedEmptyIcon(icon);
    g_tints.fetch_add(1);
    emptyImageCache().setObject(name, disabled);
    return disabled;
}

// Loads and masks the picture again on every call, so a changed KPI colour shows at the next one.
// Names are matched exactly, and an unknown name gives a null image.
QImage GridItemView::setKPIImageByName(const QString &name) const
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    if (name == QLatin1String("kpi_green"))
        return ZLFormats::maskedIcon(ZLFormats::imageNamed(name), colors.kpiGreen());
    if (name == QLatin1String("kpi_red"))
        return ZLFormats::maskedIcon(ZLFormats::imageNamed(name), colors.kpiRed());
    if (name == QLatin1String("kpi_yellow"))
        return ZLFormats::maskedIcon(ZLFormats::imageNamed(name), colors.kpiYellow());
    return {};
}
