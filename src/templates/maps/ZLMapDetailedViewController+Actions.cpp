// The place popup's outward actions: the phone sheet (call, text, Skype, add contact), the
// directions sheet (the maps app in the browser, Google Maps, Waze) and close. Outside apps are
// reached only through the kit's scheme table, with addresses built here from fixed shapes;
// the row's texts are only ever values inside them.

#include "templates/maps/ZLMapDetailedViewController.h"

#include "templates/base/TabContainerViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Traits.h"
#include "platform/location/Geocoder.h"
#include "platform/location/LocationManager.h"
#include "platform/messages/MessageComposer.h"
#include "platform/telephony/Carrier.h"

#include <QLocale>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kCannotCall = QStringLiteral("This device can't make calls or carrier is unavailable.");
const QString kCannotText = QStringLiteral("This device can't send Text");

QString setting(const QString &key, const QString &otherwise)
{
    const QString value = platform::UserDefaults::standard().string(key);
    return value.isEmpty() ? otherwise : value;
}

kit::Ref<kit::AlertController> makeSheet(const QString &title, const QString &message, QWidget *anchor)
{
    kit::Ref<kit::AlertController> sheet = kit::AlertController::create(title, message, kit::AlertController::Style::ActionSheet);
    if (kit::PopoverPresentationController *popover = sheet->popoverPresentationController()) {
        popover->setSourceView(anchor);
        popover->setSourceRect(anchor ? anchor->rect() : QRect());
        popover->setPermittedArrowDirections(kit::PopoverArrowDirectionAny);
    }
    sheet->addAction(kit::AlertAction::create(QStringLiteral("Cancel"), kit::AlertAction::Style::Cancel));
    return sheet;
}

// A double as the outside apps read it, whatever the locale: the shortest text that reads back
// as the same number, a whole number with one decimal ("0.0").
QString coordinateNumber(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n'))
        && !text.contains(QLatin1Char('i')))
        text += QStringLiteral(".0");
    return text;
}

QString latLon(const platform::location::Coordinate &coordinate)
{
    return QString::number(coordinate.latitude, 'f', 6) + QLatin1Char(',') + QString::number(coordinate.longitude, 'f', 6);
}

// The name a place goes by: its street and city as the geocoder gave them.
QString placeName(const QVariantMap &dict)
{
    const QString street = dict.value(platform::location::StreetKey).toString();
    const QString city = dict.value(platform::location::CityKey).toString();
    if (!street.isEmpty() && !city.isEmpty())
        return street + QStringLiteral(", ") + city;
    return street.isEmpty() ? city : street;
}

// A query value encoded so it stays one value: the characters that would end it or start
// another ("&", "=", "+", "#", "?", "%"), blanks and non-ASCII letters become escapes; commas,
// slashes and colons stay readable.
QString queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value, ",/:;@!$'()*"));
}

} // namespace

QColor ZLMapDetailedViewController::sheetTint()
{
    // The sheet is drawn light: a skin colour as light as it (the default skin's is white) would
    // leave every action unreadable, so the kit's own tint stays then.
    const QColor tint = SkinManager::defaultManager().colors().generalActionSheetColor();
    return tint.isValid() && tint.lightnessF() < 0.85 ? tint : QColor();
}

QString ZLMapDetailedViewController::dialDigits(const QString &phone)
{
    QString digits = ZLFormats::chengeRegexForString(phone);
    if (!digits.isEmpty() && phone.trimmed().startsWith(QLatin1Char('+')))
        digits.prepend(QLatin1Char('+'));
    return digits;
}

void ZLMapDetailedViewController::presentSheet(const kit::Ref<kit::ViewController> &sheet)
{
    if (auto *alert = dynamic_cast<kit::AlertController *>(sheet.get())) {
        const QColor tint = sheetTint();
        if (tint.isValid())
            alert->setTintColor(tint);
    }
    // On the next turn, so the tap that asked for it has finished.
    auto self = std::static_pointer_cast<ZLMapDetailedViewController>(shared_from_this());
    platform::dispatch::Queue::main()->async([self, sheet] { self->present(sheet, true); });
}

void ZLMapDetailedViewController::showAlert(const QString &message)
{
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(QString(), message);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Cancel));
    present(alert, true);
}

void ZLMapDetailedViewController::openPhoneController(const QString &forPhone, QWidget *forSourceView)
{
    if (forPhone.isEmpty())
        return;
    kit::Ref<kit::AlertController> sheet = makeSheet(QStringLiteral("Phone"), forPhone, forSourceView);
    auto self = std::static_pointer_cast<ZLMapDetailedViewController>(shared_from_this());
    const auto add = [&](const QString &title, void (ZLMapDetailedViewController::*action)(const QString &)) {
        sheet->addAction(kit::AlertAction::create(title, kit::AlertAction::Style::Default,
                                                  [self, forPhone, action](kit::AlertAction &) { ((*self).*action)(forPhone); }));
    };
    add(QStringLiteral("Call"), &ZLMapDetailedViewController::callToPhoneNumber);
    add(QStringLiteral("Text"), &ZLMapDetailedViewController::sendSMSToNumber);
    add(QStringLiteral("Skype"), &ZLMapDetailedViewController::openSkypeForNumber);
    add(QStringLiteral("Add contact"), &ZLMapDetailedViewController::addContactWithNumber);
    presentSheet(sheet);
}

void ZLMapDetailedViewController::openNavigationControllerForPhone()
{
    kit::Ref<kit::AlertController> sheet = makeSheet(QStringLiteral("Address"), m_address, m_carImageView);
    auto self = std::static_pointer_cast<ZLMapDetailedViewController>(shared_from_this());
    sheet->addAction(kit::AlertAction::create(QStringLiteral("Apple Maps"), kit::AlertAction::Style::Default, [self](kit::AlertAction &) {
        self->openAppleMapsForCoords(self->m_placeCoords, self->m_placeDict);
    }));
    sheet->addAction(kit::AlertAction::create(QStringLiteral("Google Maps"), kit::AlertAction::Style::Default,
                                              [self](kit::AlertAction &) { self->openGoogleMapsForAddress(self->m_address); }));
    sheet->addAction(kit::AlertAction::create(QStringLiteral("Waze"), kit::AlertAction::Style::Default,
                                              [self](kit::AlertAction &) { self->openWazeForCoords(self->m_placeCoords); }));
    presentSheet(sheet);
}

void ZLMapDetailedViewController::callToPhoneNumber(const QString &phone)
{
    kit::Application &application = kit::Application::shared();
    if (!application.canOpenURL(QUrl(QStringLiteral("tel://"))) || platform::telephony::Carrier::mobileNetworkCode().isEmpty()) {
        showAlert(kCannotCall);
        return;
    }
    const QString digits = dialDigits(phone);
    if (digits.isEmpty())
        return;
    // The desktop asks nothing of its own before a call: the user confirms here.
    const QUrl call(QStringLiteral("tel:") + digits, QUrl::StrictMode);
    kit::Ref<kit::AlertController> confirm = kit::AlertController::create(QString(), digits);
    confirm->addAction(kit::AlertAction::create(QStringLiteral("Cancel"), kit::AlertAction::Style::Cancel));
    confirm->addAction(kit::AlertAction::create(QStringLiteral("Call"), kit::AlertAction::Style::Default,
                                                [call](kit::AlertAction &) { kit::Application::shared().openURL(call); }));
    present(confirm, true);
}

void ZLMapDetailedViewController::sendSMSToNumber(const QString &phone)
{
    if (!platform::messages::MessageComposer::canSendText()) {
        showAlert(kCannotText);
        return;
    }
    const QString digits = dialDigits(phone);
    const platform::messages::Message message{{digits.isEmpty() ? phone : digits}, QString()};
    auto self = std::static_pointer_cast<ZLMapDetailedViewController>(shared_from_this());
    platform::dispatch::Queue::main()->async([self, message] {
        // Whatever comes of it, the composer goes and the popup stays as it is.
        platform::messages::MessageComposer::compose(message, [self](platform::messages::Result) {});
    });
}

void ZLMapDetailedViewController::openSkypeForNumber(const QString &phone)
{
    kit::Application &application = kit::Application::shared();
    if (application.canOpenURL(QUrl(QStringLiteral("skype:")))) {
        const QString digits = dialDigits(phone);
        if (digits.isEmpty())
            return;
        application.openURL(QUrl(QStringLiteral("skype:") + QString::fromLatin1(QUrl::toPercentEncoding(digits, "+")), QUrl::StrictMode));
        return;
    }
    const bool pad = traitCollection().userInterfaceIdiom == kit::UserInterfaceIdiom::Pad;
    application.openURL(
        pad ? QUrl(setting(TabContainerViewController::kSkypeStorePagePadKey, QStringLiteral("https://apps.apple.com/app/id442012681")))
            : QUrl(setting(TabContainerViewController::kSkypeStorePagePhoneKey, QStringLiteral("https://apps.apple.com/app/id304878510"))));
}

void ZLMapDetailedViewController::addContactWithNumber(const QString &phone)
{
    if (phone.isEmpty())
        return;
    if (ZLMapDetailedViewControllerDelegate *delegate = m_delegate.get())
        delegate->mapDetailedViewController(this, phone);
}

void ZLMapDetailedViewController::openAppleMapsForCoords(const platform::location::Coordinate &coords, const QVariantMap &addressDict)
{
    // Driving directions in the browser's maps, from where the user is (when a fix is known; the
    // maps page asks otherwise) to the place, named after its address.
    QUrl url(setting(kDirectionsAddressKey, QStringLiteral("https://maps.apple.com/")));
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        ZLOG_ERROR(QStringLiteral("The directions address setting is no web address"));
        return;
    }
    QUrlQuery query(url);
    if (const std::optional<platform::location::Coordinate> here = platform::location::LocationManager::shared().location())
        query.addQueryItem(QStringLiteral("saddr"), latLon(*here));
    query.addQueryItem(QStringLiteral("daddr"), latLon(coords));
    const QString name = placeName(addressDict);
    if (!name.isEmpty())
        query.addQueryItem(QStringLiteral("q"), queryValue(name));
    query.addQueryItem(QStringLiteral("dirflg"), QStringLiteral("d"));
    url.setQuery(query);
    kit::Application::shared().openURL(url);
}

void ZLMapDetailedViewController::openGoogleMapsForAddress(const QString &address)
{
    // The address is the value of "q" and nothing else: "Smith & Sons" stays one query.
    kit::Application &application = kit::Application::shared();
    QUrl url(setting(TabContainerViewController::kWebMapSearchHostKey, QStringLiteral("https://maps.google.com")));
    url.setPath(QStringLiteral("/maps"));
    if (application.canOpenURL(QUrl(QStringLiteral("comgooglemaps://"))))
        url = QUrl(QStringLiteral("comgooglemaps://"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), queryValue(address));
    url.setQuery(query);
    if (!url.isValid())
        return;
    application.openURL(url);
}

void ZLMapDetailedViewController::openWazeForCoords(const platform::location::Coordinate &coords)
{
    kit::Application &application = kit::Application::shared();
    if (!application.canOpenURL(QUrl(QStringLiteral("waze://")))) {
        application.openURL(QUrl(setting(TabContainerViewController::kWazeStorePageKey, QStringLiteral("https://apps.apple.com/app/id323229106"))));
        return;
    }
    application.openURL(QUrl(QStringLiteral("waze://?ll=") + coordinateNumber(coords.latitude) + QLatin1Char(',')
                                 + coordinateNumber(coords.longitude) + QStringLiteral("&navigate=yes"),
                             QUrl::StrictMode));
}

void ZLMapDetailedViewController::close()
{
    if (ZLMapDetailedViewControllerDelegate *delegate = m_delegate.get())
        delegate->mapDetailedViewControllerDidEnd(this);
}
