/*
 * Switches the status bar style while the system browser screen is up and switches it back when it
 * leaves. Both methods read the bundle key through isStatusBarBlack, and act only when it is
 * present and false.
 */
#include "browser/ZLSafariVC.h"

#include "Model/ZLService.h"

#include "platform/foundation/Bundle.h"

ZLSafariVC::ZLSafariVC(const QUrl &url, bool entersReaderIfAvailable)
    : SafariViewController(url, entersReaderIfAvailable)
{
}

std::optional<bool> ZLSafariVC::booleanReading(const QVariant &value)
{
    // The type decides the reading: the number 0.5 is true, since it is not 0, but the text "0.5"
    // is false, since the sign after its zeros is ".".
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() != 0;
    case QMetaType::QString: {
        const QString text = value.toString();
        qsizetype at = 0;
        while (at < text.size() && text.at(at).isSpace())
            ++at;
        if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-')))
            ++at;
        while (at < text.size() && text.at(at) == QLatin1Char('0'))
            ++at;
        // Nothing but blanks, a sign and zeros: "", " +" and "000" are false, while " -07" goes on
        // to "7" and is true.
        if (at >= text.size())
            return false;
        const QChar first = text.at(at);
        return QStringLiteral("YyTt123456789").contains(first);
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> ZLSafariVC::isStatusBarBlack()
{
    return booleanReading(platform::Bundle::main().objectForInfoDictionaryKey(StatusBarBlackKey));
}

void ZLSafariVC::viewWillAppear(bool animated)
{
    SafariViewController::viewWillAppear(animated);
    const std::optional<bool> black = isStatusBarBlack();
    // A missing or unreadable key is not the same as false: the style is then left alone, here and
    // on leaving.
    if (black && !*black)
        ZLService::setStatusBarStyle(true, true);
}

void ZLSafariVC::viewWillDisappear(bool animated)
{
    SafariViewController::viewWillDisappear(animated);
    const std::optional<bool> black = isStatusBarBlack();
    if (black && !*black)
        ZLService::setStatusBarStyle(false, false);
}
