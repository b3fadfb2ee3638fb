// A page's external actions: mail, messages, calls, Skype, a new contact, the maps apps, the
// Salesforce app, the full text of a cell and the value-list popover. Outside apps are reached
// only through the kit's scheme table with addresses built here, each value encoded where it
// stands; server data never names a scheme, a command or a path.

// The header keeps guarded pointers to these views.
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "ui/EmptyDataView.h"
#include "ui/ZLEmptyStateView.h"

#include "templates/base/TabContainerViewController.h"

#include "templates/base/ListViewController.h"
#include "templates/base/MoreTextViewController.h"
#include "templates/base/TextPresentViewController.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/ZLFormats.h"
#include "Model/ZLLocationHandler.h"
#include "Model/ZLService.h"

#include "platform/contacts/NewContactViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/Traits.h"
#include "platform/mail/MailComposer.h"
#include "platform/messages/MessageComposer.h"
#include "platform/telephony/Carrier.h"

#include <QAbstractButton>
#include <QUrl>

using platform::store::Ref;

namespace {

// One message for both refusals in callActionForPhoneNumber: nothing on the device takes calls, or
// there is no carrier.
const QString kNoCalls = QStringLiteral("This device can't make calls or carrier is unavailable.");

// A cell's text: its value when it is one.
QString cellValue(const CellViewModelRef &model)
{
    const ZLDICell *cell = model ? model->diCell().get() : nullptr;
    return cell ? cell->value() : QString();
}

// Qt tells a null string from an empty one. This turns null into empty, so the mail and message
// fields filled through it are never null.
QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The template filled from the row: every "[column]" by the row's value for that column.
QString filled(const QString &templateText, const ZLDIRow *row)
{
    // No template means no text, and the row is not looked at.
    if (templateText.isNull())
        return QStringLiteral("");
    return orEmpty(NSStringFormats::replaceTextWithArray(templateText, ZLFormats::contentsInParenthesis(templateText), row));
}

// A stored but empty setting counts as not set, so clearing it brings the default back.
QString setting(const QString &key, const QString &otherwise)
{
    const QString value = platform::UserDefaults::standard().string(key);
    return value.isEmpty() ? otherwise : value;
}

// An address of a fixed scheme and shape with the values already encoded by the caller.
QUrl address(const QString &encoded)
{
    // Strict mode does not repair anything: a stray space or a lone "%" makes the address invalid
    // instead of being escaped. Whatever is put into the text must therefore be encoded before it
    // gets here.
    return QUrl(encoded, QUrl::StrictMode);
}

// A coordinate as the outside apps read it: six decimals, whatever the locale.
QString coordinate(double latitude, double longitude)
{
    // QString::number does not follow the user's locale, so the decimal sign is a point and cannot
    // be mistaken for the comma between the two numbers. 1.5 and -2.25 give "1.500000,-2.250000".
    return QString::number(latitude, 'f', 6) + QLatin1Char(',') + QString::number(longitude, 'f', 6);
}

// Encodes the UTF-8 bytes of everything but letters, digits and "-._~", so "a&b c" becomes
// "a%26b%20c". The result is plain ASCII, which is why reading it as Latin-1 loses nothing.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

void logMailResult(platform::mail::Result result)
{
    switch (result) {
    case platform::mail::Result::Cancelled:
        ZLOG(QStringLiteral("Mail cancelled"));
        return;
    case platform::mail::Result::Sent:
        ZLOG(QStringLiteral("Mail sent"));
        return;
    case platform::mail::Result::Saved:
    case platform::mail::Result::Failed:
        break;
    }
    ZLOG(QStringLiteral("Mail failed"));
}

} // namespace

// Presents within the current turn, unlike the sheets and popovers, which wait for the next one.
// Code that runs on another queue or while the page is being built must get to the main queue
// first.
void TabContainerViewController::showAlert(const QString &title, const QString &message)
{
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(title, message);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default));
    present(alert, true);
}

void TabContainerViewController::alertUnavailableFacility(const platform::Error &error)
{
    // Each failure is logged; the flag below holds back only the alert.
    ZLOG_WARNING(error.localizedDescription());
    if (m_facilityAlerted)
        return;
    // Set before the alert is queued, not when it is shown. Two failures in the same turn would
    // otherwise both pass the test and raise two alerts. Nothing here clears it again.
    m_facilityAlerted = true;
    // After the page is up, not inside its building.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The text is copied out because the block runs after this call, when the caller's error
    // object may no longer exist.
    const QString message = error.localizedDescription();
    platform::dispatch::Queue::main()->async([weak, message] {
        if (auto page = std::dynamic_pointer_cast<TabContainerViewController>(weak.lock()))
            page->showAlert(QString(), message);
    });
}

// Reduces a typed number to what can be dialled: " +1 (555) 010-99" becomes "+155501099". The
// result is empty when there are no digits, and callers use that to tell a number from other text.
QString TabContainerViewController::phoneDigits(const QString &phoneNumber)
{
    QString digits;
    const QString trimmed = phoneNumber.trimmed();
    for (const QChar c : trimmed)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    // A plus sign counts only as the first character after trimming, and only with digits behind
    // it. A lone "+" stays empty, and a plus further in is dropped.
    if (!digits.isEmpty() && trimmed.startsWith(QLatin1Char('+')))
        digits.prepend(QLatin1Char('+'));
    return digits;
}

// --- Mail ---

namespace {

void composeMail(const std::weak_ptr<kit::ViewController> &weak, platform::mail::Message message)
{
    // Presented on a later turn, not within the tap.
    platform::dispatch::Queue::main()->async([weak, message] {
        // The composer does not need the page; the weak pointer is only asked whether the page is
        // still there. If the user has left it, no mail window opens. The message is held by value
        // for the same delay.
        if (!weak.lock())
            return;
        platform::mail::MailComposer::compose(message, [](platform::mail::Result result, const platform::Error &) {
            logMailResult(result);
        });
    });
}

} // namespace

// For a mail column the content is the template of the body and the subject is a template too;
// both are filled from the tapped row. The test for a mail account comes first, so the user is
// told of a missing one before anything is built.
void TabContainerViewController::launchEmailForCellModel(const CellViewModelRef &model)
{
    if (!platform::mail::MailComposer::canSendMail()) {
        showAlert(QStringLiteral("Alert"), QStringLiteral("This device can't send mails or no mail account configured"));
        return;
    }
    // A missing model, column or row does not stop the mail; a missing column just leaves the body
    // and subject empty.
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    const ZLDIRow *row = model ? model->diRow().get() : nullptr;
    platform::mail::Message message;
    // The value as one recipient, whatever it holds: the composer refuses what is no address.
    message.recipients = {orEmpty(cellValue(model))};
    message.body = filled(column ? column->content() : QString(), row);
    message.subject = filled(column ? column->subject() : QString(), row);
    composeMail(weak_from_this(), message);
}

// The variant for an address that does not come from a cell's value. It refuses an empty address,
// but only after the test for a mail account, so without an account the alert appears either way.
void TabContainerViewController::launchEmailForMail(const QString &mail, const Ref<ZLGridColumn> &gridColumn, const Ref<ZLDIRow> &row)
{
    if (!platform::mail::MailComposer::canSendMail()) {
        showAlert(QStringLiteral("Alert"), QStringLiteral("This device can't send mails or no mail account configured"));
        return;
    }
    if (mail.isEmpty())
        return;
    platform::mail::Message message;
    message.recipients = {mail};
    message.body = filled(gridColumn ? gridColumn->content() : QString(), row.get());
    // The subject goes out as the column has it; in this variant only the body is filled from the
    // row.
    message.subject = orEmpty(gridColumn ? gridColumn->subject() : QString());
    composeMail(weak_from_this(), message);
}

// --- Messages and calls ---

void TabContainerViewController::launchSMSForCellModel(const CellViewModelRef &model, const QString &PhoneNumber)
{
    // Asked before the number is looked at, so on a device that cannot text the alert appears
    // whatever the number.
    if (!platform::messages::MessageComposer::canSendText()) {
        showAlert(QStringLiteral("Alert"), QStringLiteral("This device can't send Text"));
        return;
    }
    // A number that comes without a cell, as from launchAlertControllerForType, has no column to
    // take a text from, and the message opens with an empty body.
    QString body = QStringLiteral("");
    if (model && model->metaDataColumn())
        body = orEmpty(NSStringFormats::getSMSForGridColumn(model->metaDataColumn().get(), model->diRow().get()));
    const QString digits = phoneDigits(PhoneNumber);
    // Text without a single digit, such as "n/a", ends here without an alert.
    if (digits.isEmpty() || PhoneNumber.isEmpty())
        return;
    // A list of one recipient, in dialling form, and the body.
    platform::messages::Message message{{digits}, body};
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // As with mail, the composer opens on a later turn and only if the page is still there. Its
    // result is logged and changes nothing on the page.
    platform::dispatch::Queue::main()->async([weak, message] {
        if (!weak.lock())
            return;
        platform::messages::MessageComposer::compose(message, [](platform::messages::Result result) {
            switch (result) {
            case platform::messages::Result::Cancelled:
                ZLOG(QStringLiteral("Message cancelled"));
                return;
            case platform::messages::Result::Sent:
                ZLOG(QStringLiteral("Message sent"));
                return;
            case platform::messages::Result::Failed:
                ZLOG(QStringLiteral("Message failed"));
                return;
            }
        });
    });
}

void TabContainerViewController::callActionForPhoneNumber(const QString &phoneNumber)
{
    kit::Application &application = kit::Application::shared();
    // Two conditions must hold: some application takes telephone addresses, and the carrier
    // reports a network code. Either one missing gives the same alert.
    if (!application.canOpenURL(QUrl(QStringLiteral("tel://"))) || platform::telephony::Carrier::mobileNetworkCode().isEmpty()) {
        showAlert(QString(), kNoCalls);
        return;
    }
    // Checked after the device test. A text without digits ends quietly, with no prompt and no
    // call.
    const QString digits = phoneDigits(phoneNumber);
    if (digits.isEmpty())
        return;
    // The desktop has no prompt of its own before a call: the user confirms here.
    const QUrl call = address(QStringLiteral("tel:") + digits);
    // The prompt shows the digits that will be dialled, not the cell's own text, so the user
    // confirms the real number. The handler keeps its own copy of the address, as it runs after
    // this method has returned.
    kit::Ref<kit::AlertController> confirm = kit::AlertController::create(QString(), digits);
    confirm->addAction(kit::AlertAction::create(QStringLiteral("Cancel"), kit::AlertAction::Style::Cancel));
    confirm->addAction(kit::AlertAction::create(QStringLiteral("Call"), kit::AlertAction::Style::Default,
                                                [call](kit::AlertAction &) { kit::Application::shared().openURL(call); }));
    present(confirm, true);
}

void TabContainerViewController::openSkypeForPhoneNumber(const QString &phoneNumber)
{
    kit::Application &application = kit::Application::shared();
    if (application.canOpenURL(QUrl(QStringLiteral("skype:")))) {
        const QString digits = phoneDigits(phoneNumber);
        // "+" is left out of the encoding so that an international number keeps its prefix as
        // written: "+1555" stays "+1555" and does not become "%2B1555".
        application.openURL(address(QStringLiteral("skype:") + QString::fromLatin1(QUrl::toPercentEncoding(digits, "+"))));
        return;
    }
    // Without Skype the user is taken to its store page, which differs for pad and phone. Both can
    // be replaced through a setting; an empty setting falls back to the built-in page.
    const bool pad = traitCollection().userInterfaceIdiom == kit::UserInterfaceIdiom::Pad;
    application.openURL(pad ? QUrl(setting(kSkypeStorePagePadKey, QStringLiteral("https://apps.apple.com/app/id442012681")))
                            : QUrl(setting(kSkypeStorePagePhoneKey, QStringLiteral("https://apps.apple.com/app/id304878510"))));
}

void TabContainerViewController::launchAddContactViewControllerForCellModel(const CellViewModelRef &model, const QString &ForPhoneNumber)
{
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The card is titled with the column's friendly name, or with the number as given when there
    // is no column.
    const QString title = model && model->metaDataColumn() ? model->metaDataColumn()->columnFriendlyName() : ForPhoneNumber;
    const QString digits = phoneDigits(ForPhoneNumber);
    // Permission may be asked of the user, so the answer can come much later. The title and digits
    // are worked out beforehand and captured by value, and the page is looked up again when the
    // answer arrives.
    ZLService::authorizeAddressBook([weak, title, digits](bool granted) {
        auto page = std::dynamic_pointer_cast<TabContainerViewController>(weak.lock());
        if (!page)
            return;
        // A refusal is explained to the user, as the entry would otherwise seem to do nothing.
        if (!granted) {
            page->showAlert(QString(), QStringLiteral("Zenlark does not have access to your contacts.\nYou can enable access in Privacy Settings."));
            return;
        }
        platform::contacts::Contact person;
        person.organization = QStringLiteral("Added by Zenlark");
        // The number is stored in its dialling form and under the "mobile" label, whatever phone
        // type the column has.
        person.phoneNumbers = {{QStringLiteral("mobile"), digits}};
        auto card = std::make_shared<platform::contacts::NewContactViewController>(person, true);
        card->setTitle(title);
        // Runs when the card is finished with. A saved or cancelled card without an error needs
        // nothing more; an error is logged and shown if the page is still there.
        card->setCompletion([weak](const QString &, const platform::Error &error) {
            if (!error)
                return;
            ZLOG_ERROR(QStringLiteral("Failed to create a new person."));
            if (auto page = std::dynamic_pointer_cast<TabContainerViewController>(weak.lock()))
                page->showAlert(QString(), error.localizedDescription());
        });
        // The card is pushed on the page's navigation stack. A page outside a navigation
        // controller has nowhere to push it and shows nothing.
        if (kit::NavigationController *navigation = page->navigationController())
            navigation->pushViewController(card, true);
    });
}

// --- Maps ---

void TabContainerViewController::forwardGeocodeAddress(const QString &address_, std::function<void(const QList<Place> &)> completion)
{
    // The location service's geocoder; its answer comes on its own queue and is taken back to
    // the main queue. An address it does not find gives no place.
    ZLLocationHandler::defaultHandler().locationsDictFromAddresses(
        {address_}, [address_, completion = std::move(completion)](const ZLLocationHandler::LocationsDict &found) {
            QList<Place> places;
            // The answer is a table keyed by the address that was asked for, so the lookup must
            // use the very string that was sent. One address is asked for, so the list holds one
            // place or none.
            if (const auto it = found.constFind(address_); it != found.cend())
                places << Place{it->coordinate.latitude, it->coordinate.longitude, it->name};
            // The list is copied into the block, since `found` belongs to the service's call.
            // Completions can therefore touch the page and the application directly.
            platform::dispatch::Queue::main()->async([completion, places] { completion(places); });
        });
}

void TabContainerViewController::launchAppleMapForAddress(const QString &address_)
{
    // With no application that takes map coordinates the entry does nothing, and the address is
    // not looked up.
    if (!kit::Application::shared().canOpenURL(QUrl(QStringLiteral("geo:0,0"))))
        return;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    forwardGeocodeAddress(address_, [weak](const QList<Place> &places) {
        // Without a place there are no coordinates to open. Here that is the end, while the Waze
        // launcher falls back to the device's location.
        if (!weak.lock() || places.isEmpty())
            return;
        const Place &place = places.first();
        // RFC 5870: the destination's coordinates; the maps app routes from where the user is.
        QString text = QStringLiteral("geo:") + coordinate(place.latitude, place.longitude);
        // The name only labels the point, so it is added when there is one, and encoded as it is
        // free text: "Main Square" adds "?q=Main%20Square".
        if (!place.name.isEmpty())
            text += QStringLiteral("?q=") + encoded(place.name);
        kit::Application::shared().openURL(address(text));
    });
}

// Unlike the other two maps launchers this one does no geocoding: the address text itself is the
// search, so it also opens for an address the location service cannot find.
void TabContainerViewController::launchGoogleMapsForAddress(const QString &address_)
{
    // The address is one query value: "&", "#" and "=" of an address must not cut the query.
    const QString query = QStringLiteral("?q=") + encoded(address_);
    kit::Application &application = kit::Application::shared();
    // The web search is the default and is replaced just below when the Google Maps app can be
    // opened. The host can be changed through a setting; the same encoded query serves both forms.
    QString text = setting(kWebMapSearchHostKey, QStringLiteral("https://maps.google.com")) + QStringLiteral("/maps") + query;
    if (application.canOpenURL(QUrl(QStringLiteral("comgooglemaps://"))))
        text = QStringLiteral("comgooglemaps://") + query;
    application.openURL(address(text));
}

void TabContainerViewController::launcWazeForAddress(const QString &address_)
{
    kit::Application &application = kit::Application::shared();
    // Tested before the geocoding, so no lookup is made when Waze is missing and the user is sent
    // to its store page instead.
    if (!application.canOpenURL(QUrl(QStringLiteral("waze://")))) {
        application.openURL(QUrl(setting(kWazeStorePageKey, QStringLiteral("https://apps.apple.com/app/id323229106"))));
        return;
    }
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    forwardGeocodeAddress(address_, [weak](const QList<Place> &places) {
        if (!weak.lock())
            return;
        // Takes the found place first, then the device's own location if the app has permission
        // for it. It stays empty when the address is not found and there is no permission, and
        // then Waze is not opened.
        std::optional<ZLLocation> target;
        if (!places.isEmpty())
            target = ZLLocation{places.first().latitude, places.first().longitude};
        // An address not found: where the device is, when the app may know it.
        else if (ZLLocationHandler::hasPerrmition())
            target = ZLLocationHandler::defaultHandler().getCurrentLocation();
        if (!target)
            return;
        kit::Application::shared().openURL(
            address(QStringLiteral("waze://?ll=") + coordinate(target->latitude, target->longitude) + QStringLiteral("&navigate=yes")));
    });
}

// --- Salesforce ---

void TabContainerViewController::launchDeepLinkSF(const QString &deepLink)
{
    kit::Application &application = kit::Application::shared();
    // Tested before the link itself, so a missing app is reported even when the link could not be
    // used.
    if (!application.canOpenURL(QUrl(QStringLiteral("salesforce1://")))) {
        showAlert(QString(), QStringLiteral("Salesforce application is not installed on your device"));
        return;
    }
    // Escaped once: escapes already in the link stay as they are, the rest is encoded.
    const QUrl link(deepLink.trimmed(), QUrl::TolerantMode);
    // The link comes from cell data, so its scheme decides whether it is opened at all. A web
    // address in such a cell, for instance, is logged and dropped, and the user sees no alert.
    if (!link.isValid() || link.scheme().toLower() != QLatin1String("salesforce1")) {
        ZLOG_WARNING(QStringLiteral("a deep link that is not for the Salesforce app is not opened"));
        return;
    }
    application.openURL(link);
}

// --- Full text and the value list ---

void TabContainerViewController::openMoreTextForCellModel(const CellViewModelRef &model)
{
    // The value can only be non-empty when there is a model, so the test below also covers the
    // uses of `model` further down.
    const QString value = cellValue(model);
    if (value.isEmpty())
        return;
    // The full text is a page of its own on the navigation stack; without a stack there is nowhere
    // to show it.
    kit::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto more = std::make_shared<MoreTextViewController>();
    more->setDisplayText(value);
    more->setTitle(model->metaDataColumn() ? model->metaDataColumn()->columnFriendlyName() : QString());
    navigation->pushViewController(more, true);
}

namespace {

// The page's answers for its long-text popover: a popover on every width, closed by a tap
// outside.
class LongTextPopoverDelegate : public kit::PopoverPresentationControllerDelegate
{
public:
    std::optional<kit::ModalPresentationStyle> adaptivePresentationStyle(kit::PresentationController *,
                                                                         const kit::TraitCollection &) override
    {
        // None means "do not adapt": without it a popover may turn into a full-screen page or a
        // sheet on a narrow window.
        return kit::ModalPresentationStyle::None;
    }
    bool popoverPresentationControllerShouldDismissPopover(kit::PopoverPresentationController *) override { return true; }
};

kit::Ref<TextPresentViewController> makeTextPresenter()
{
    // The layout from the storyboard is preferred. If the scene is not there, or is of another
    // class than expected, a plain controller is created, so the caller gets a presenter in each
    // case.
    if (kit::Storyboard::hasScene(TextPresentViewController::StoryboardName, TextPresentViewController::Identifier)) {
        kit::Ref<kit::ViewController> scene = kit::Storyboard::storyboardWithName(TextPresentViewController::StoryboardName)
                                                  ->instantiateViewControllerWithIdentifier(TextPresentViewController::Identifier);
        if (auto presenter = std::dynamic_pointer_cast<TextPresentViewController>(scene))
            return presenter;
    }
    return std::make_shared<TextPresentViewController>();
}

} // namespace

void TabContainerViewController::presentLongText(const QString &text, QWidget *formSourceView, const QRect &sourceRect)
{
    kit::Ref<TextPresentViewController> presenter = makeTextPresenter();
    // Set before the popover controller is asked for further down, as that controller belongs to
    // the popover style.
    presenter->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
    presenter->setPresentedText(text);
    // Created on first use and kept by the page, so later popovers share it and it lives as long
    // as the page does.
    if (!m_longTextPopoverDelegate)
        m_longTextPopoverDelegate = std::make_shared<LongTextPopoverDelegate>();
    if (kit::PopoverPresentationController *popover = presenter->popoverPresentationController()) {
        popover->setPopoverDelegate(m_longTextPopoverDelegate);
        popover->setSourceView(formSourceView);
        popover->setBackgroundColor(Qt::white);
        popover->setPermittedArrowDirections(kit::PopoverArrowDirectionUp | kit::PopoverArrowDirectionDown);
        // An empty rectangle is not passed on; the popover then keeps the anchor it has by default
        // for the source view.
        if (!sourceRect.isEmpty())
            popover->setSourceRect(sourceRect);
    }
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The presenter is held strongly until the next turn, as nothing else owns it yet; the page is
    // held weakly.
    platform::dispatch::Queue::main()->async([weak, presenter] {
        if (auto page = weak.lock())
            page->present(presenter, true);
    });
}

void TabContainerViewController::openTablePopover(unsigned startIndex, const QStringList &valuesArray, const QVariant &withCallbackObject,
                                                  QWidget *fromSourceView)
{
    // A popover must have a view to point at, so a call without one is logged and dropped before
    // anything is built.
    if (!fromSourceView) {
        platform::log::write(platform::log::Level::Error, __func__, __LINE__, QStringLiteral("No source view for popover"));
        return;
    }
    kit::Ref<ListViewController> popover = ListViewController::create();
    // The page is the list's delegate, so the choice comes back to it together with the callback
    // object set below.
    popover->setDelegate(this);
    if (kit::PopoverPresentationController *presentation = popover->popoverPresentationController()) {
        presentation->setSourceView(fromSourceView);
        presentation->setPermittedArrowDirections(kit::PopoverArrowDirectionAny);
        QRect anchor;
        // For a button the anchor is its own area drawn in by 8 at the sides and 4 at top and
        // bottom, which brings the arrow closer to the label. A button of 100 by 40 gives a
        // rectangle at (8, 4) of 84 by 32. For any other view the rectangle stays empty.
        if (auto *button = qobject_cast<QAbstractButton *>(fromSourceView))
            anchor = QRect(QPoint(0, 0), button->size()).adjusted(8, 4, -8, -4);
        presentation->setSourceRect(anchor);
    }
    // The object is handed to the list together with the start index and the values, all before
    // the list is presented, so it is complete when it first appears.
    popover->setCallBackObject(withCallbackObject);
    popover->setStartIndex(startIndex);
    popover->setValuesArray(valuesArray);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Presented on a later turn like the other popovers; if the page is gone by then, the list is
    // released without being shown.
    platform::dispatch::Queue::main()->async([weak, popover] {
        if (auto page = weak.lock())
            page->present(popover, true);
    });
}
