/*
 * Supplies the picker bar's default colour and builds the two access alerts around the
 * application's name. The name is read from the main bundle's information dictionary at first use
 * and kept; each alert text is then made once from it, so a later change to the dictionary shows
 * in none of them.
 */
#include "pickers/ZLBarAppearanceConfiguration.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Bundle.h"

ZLBarAppearanceConfiguration::ZLBarAppearanceConfiguration()
    : topBarBackgoundColor(SkinManager::defaultManager().colors().formPickerHeaderBackgroundColor())
{
}

QString applicationNameFromInfo(const QVariantMap *info)
{
    static const QString fallback = QStringLiteral("This application");
    if (!info)
        return fallback;
    const auto it = info->constFind(QStringLiteral("CFBundleName"));
    // A value of another type counts as absent and is not converted. An empty string is still a
    // string and is returned as it stands.
    if (it == info->constEnd() || it->typeId() != QMetaType::QString)
        return fallback;
    return it->toString();
}

const QString &applicationName()
{
    static const QString name = [] {
        const QVariantMap info = platform::Bundle::main().infoDictionary();
        return applicationNameFromInfo(&info);
    }();
    return name;
}

QString noAccessToCameraText(const QString &name)
{
    return name + QStringLiteral(" does not have access to your camera.\nYou can enable access in Privacy Settings.");
}

QString noAccessToPhotosText(const QString &name)
{
    return name + QStringLiteral(" does not have access to your photos.\nYou can enable access in Privacy Settings.");
}

const QString &ALERT_NO_ACCESS_TO_CAMERA()
{
    static const QString text = noAccessToCameraText(applicationName());
    return text;
}

const QString &ALERT_NO_ACCESS_TO_PHOTOS()
{
    static const QString text = noAccessToPhotosText(applicationName());
    return text;
}
