/*
 * Drives the popup's phone and directions sheets and checks what each button leads to: an opened
 * URL, a text message, a call to the owner or an alert. The outside world is replaced by
 * process-wide fakes for URL schemes, carrier, messages and location, which the fixture sets up
 * and puts back. A test makes the popup with makePopup(), shows it in a Harness, opens a sheet,
 * triggers an action by its title and then reads opened(), messages and the Owner. Sheets and
 * their results arrive on later turns of the event loop, so the tests flush or wait before they
 * look.
 */
#include "tests/templates/maps/MapsTestSupport.h"

#include "templates/maps/ZLMapDetailedViewController.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/test/Harness.h"
#include "platform/location/Geocoder.h"
#include "platform/messages/MessageComposer.h"
#include "platform/telephony/Carrier.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mapstest;
namespace dispatch = platform::dispatch;

namespace popupactionstest {
namespace {

// Records what the popup reports. The row callback does nothing because these tests deal with
// phones and directions; the interface still requires it.
class Owner : public ZLMapDetailedViewControllerDelegate
{
public:
    void mapDetailedViewControllerDidEnd(ZLMapDetailedViewController *) override { ++ended; }
    void mapDetailedViewController(ZLMapDetailedViewController *, const Ref<ZLDIRow> &) override {}
    void mapDetailedViewController(ZLMapDetailedViewController *, const QString &phone) override { contacts.push_back(phone); }
    int ended = 0;
    QStringList contacts;
};

// The fakes used here are shared by the whole process, so whatever a test changes in them has to
// be undone in TearDown or it would leak into the next test.
class PopupActionsTest : public MapTest
{
protected:
    std::vector<platform::messages::Message> messages;
    // The handle returned by addObserver, needed to take the observer away again.
    int messageToken = 0;

    void SetUp() override
    {
        MapTest::SetUp();
        reset();
        // The observer captures this fixture, so it must be removed before the fixture is
        // destroyed.
        messageToken = platform::messages::MessageComposer::addObserver(
            [this](const platform::messages::Message &m) { messages.push_back(m); });
    }
    // The observer goes first, then each shared fake returns to its neutral state: no texting, no
    // carrier, no location, no handlers and no recorded URLs. The base class is torn down last,
    // the reverse of SetUp.
    void TearDown() override
    {
        platform::messages::MessageComposer::removeObserver(messageToken);
        platform::messages::MessageComposer::setCanSendText(false);
        platform::telephony::Carrier::setMobileNetworkCode(QString());
        platform::location::LocationManager::shared().setLocation(std::nullopt);
        kit::Application::shared().resetSchemeHandlers();
        kit::Application::shared().clearOpenedURLs();
        MapTest::TearDown();
    }
    // Brings URL handling back to a browser, mail and text baseline. Clearing the handlers matters
    // as much as clearing the URLs: a "tel" or "skype" handler left from an earlier case would
    // make that app look installed in the next one.
    void reset()
    {
        kit::Application::shared().resetSchemeHandlers();
        kit::Application::shared().clearOpenedURLs();
        // Nothing leaves the test: the desktop's own handlers only record.
        allow({"http", "https", "mailto", "sms"});
    }
    // Makes each scheme look as if an app handles it. The handler only returns true, and the URL
    // can then be read through opened(). Calls add to the handlers already there until the next
    // reset().
    static void allow(const QStringList &schemes)
    {
        for (const QString &scheme : schemes)
            kit::Application::shared().setSchemeHandler(scheme, [](const QUrl &) { return true; });
    }
    static QStringList opened()
    {
        QStringList urls;
        // Full encoding keeps escapes such as %20 and %26 visible, so the expected strings can
        // check exactly how an address was escaped.
        for (const QUrl &url : kit::Application::shared().openedURLs())
            urls << url.toString(QUrl::FullyEncoded);
        return urls;
    }

    // Returns null if the storyboard or the controller in it can't be made, so callers assert on
    // the result. The popup is handed the address of owner, which must stay alive for as long as
    // the popup may report to it.
    static kit::Ref<ZLMapDetailedViewController> makePopup(Owner &owner)
    {
        kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(ZLMapDetailedViewController::StoryboardName);
        kit::Ref<ZLMapDetailedViewController> popup =
            board ? board->instantiate<ZLMapDetailedViewController>(ZLMapDetailedViewController::Identifier) : nullptr;
        if (!popup)
            return nullptr;
        popup->setDelegate(&owner);
        return popup;
    }
};

// One action on one sheet, with the state of the device and everything that should follow. An
// empty alert means no alert is expected, and the empty lists likewise mean that nothing was
// opened, texted or handed to the owner.
struct ActionCase
{
    const char *name;
    bool directions;     // else the phone sheet
    QString text;        // the phone text, or the address
    Coordinate place;
    QString action;
    QStringList schemes; // installed beside the browser's
    QString carrier;
    bool canText;
    bool tablet;
    QStringList opened;
    QString alert;
    QStringList texted;
    QStringList contacts;
};

} // namespace

// Runs each case under two locales and on the device it asks for: open the sheet, check its title,
// text and buttons, trigger one action, then compare alert, URLs, messages and contacts with the
// table.
TEST_F(PopupActionsTest, EachSheetAction_OpensItsAddressOrTellsWhy)
{
    const QString phone = QStringLiteral("+44 20 7946 0958");
    const Coordinate telAviv{32.0853, 34.7818};
    // A call needs both a "tel" handler and a carrier code, and it asks before dialling. Text and
    // Skype use the dial digits, but when there are none, Text falls back to the raw text ("Front
    // desk") while Skype and Call do nothing. A missing Skype or Waze leads to a store page, with
    // Skype's differing between phone and tablet, and a missing Google Maps leads to its web page.
    // Reserved characters in an address are escaped, so "&" becomes %26 and can't start a new
    // query parameter.
    const ActionCase cases[] = {
        {"call without a phone app", false, phone, {}, "Call", {}, "01", false, false, {}, "This device can't make calls or carrier is unavailable.", {}, {}},
        {"call without a carrier", false, phone, {}, "Call", {"tel"}, "", false, true, {}, "This device can't make calls or carrier is unavailable.", {}, {}},
        {"call keeps the plus: asks first", false, phone, {}, "Call", {"tel"}, "01", false, false, {}, "+442079460958", {}, {}},
        {"call of letters only: nothing", false, QStringLiteral("n/a"), {}, "Call", {"tel"}, "01", false, false, {}, "", {}, {}},
        {"text cannot be sent", false, phone, {}, "Text", {}, "", false, false, {}, "This device can't send Text", {}, {}},
        {"text to the digits with their plus", false, phone, {}, "Text", {}, "", true, false, {"sms:+442079460958"}, "", {"+442079460958"}, {}},
        {"text of letters goes to the text", false, QStringLiteral("Front desk"), {}, "Text", {}, "", true, false,
         {"sms:Front%20desk"}, "", {"Front desk"}, {}},
        {"text of \"++44\"", false, QStringLiteral("++44"), {}, "Text", {}, "", true, false, {"sms:+44"}, "", {"+44"}, {}},
        {"skype installed", false, QStringLiteral("+1 (555) 010-7788"), {}, "Skype", {"skype"}, "", false, false, {"skype:+15550107788"}, "", {}, {}},
        {"skype of letters only: nothing", false, QStringLiteral("abc"), {}, "Skype", {"skype"}, "", false, false, {}, "", {}, {}},
        {"skype missing on a phone", false, phone, {}, "Skype", {}, "", false, false, {"https://apps.apple.com/app/id304878510"}, "", {}, {}},
        {"skype missing on a tablet", false, phone, {}, "Skype", {}, "", false, true, {"https://apps.apple.com/app/id442012681"}, "", {}, {}},
        {"add contact: the text unchanged", false, phone, {}, "Add contact", {}, "", false, false, {}, "", {}, {phone}},
        {"cancel", false, phone, {}, "Cancel", {"tel", "skype"}, "01", true, true, {}, "", {}, {}},
        {"google maps app", true, QStringLiteral("10 Main St, Springfield"), {}, "Google Maps", {"comgooglemaps"}, "", false, false,
         {"comgooglemaps://?q=10%20Main%20St,%20Springfield"}, "", {}, {}},
        {"google maps on the web", true, QStringLiteral("10 Main St, Springfield"), {}, "Google Maps", {}, "", false, true,
         {"https://maps.google.com/maps?q=10%20Main%20St,%20Springfield"}, "", {}, {}},
        {"an address that would split the query", true, QStringLiteral("Smith & Sons=1+2?#3 Zürich"), {}, "Google Maps", {}, "", false, false,
         {"https://maps.google.com/maps?q=Smith%20%26%20Sons%3D1%2B2%3F%233%20Z%C3%BCrich"}, "", {}, {}},
        {"waze installed", true, QString(), telAviv, "Waze", {"waze"}, "", false, false, {"waze://?ll=32.0853,34.7818&navigate=yes"}, "", {}, {}},
        {"waze at 0,0", true, QString(), {}, "Waze", {"waze"}, "", false, true, {"waze://?ll=0.0,0.0&navigate=yes"}, "", {}, {}},
        {"waze negative", true, QString(), {-33.5, -70}, "Waze", {"waze"}, "", false, false, {"waze://?ll=-33.5,-70.0&navigate=yes"}, "", {}, {}},
        {"waze missing", true, QString(), telAviv, "Waze", {}, "", false, false, {"https://apps.apple.com/app/id323229106"}, "", {}, {}},
        {"apple maps: driving to the place", true, QString(), telAviv, "Apple Maps", {}, "", false, false,
         {"https://maps.apple.com/?daddr=32.085300,34.781800&q=Allenby%2099,%20Tel%20Aviv&dirflg=d"}, "", {}, {}},
    };
    // German writes 32.0853 as 32,0853, and in Waze's "ll=32.0853,34.7818" an extra comma would
    // break the pair. The second round catches any number formatted through the default locale.
    for (const bool german : {false, true}) {
        // Numbers in addresses never follow the user's locale.
        QLocale::setDefault(german ? QLocale(QLocale::German) : QLocale::c());
        for (const ActionCase &c : cases) {
            SCOPED_TRACE(c.name);
            kit::test::Harness harness(c.tablet ? kit::DeviceProfile::tablet() : kit::DeviceProfile::phone());
            // The order matters: reset() drops the handlers of the previous case, and only then
            // are this case's own added.
            reset();
            allow(c.schemes);
            messages.clear();
            platform::telephony::Carrier::setMobileNetworkCode(c.carrier);
            platform::messages::MessageComposer::setCanSendText(c.canText);
            Owner owner;
            kit::Ref<ZLMapDetailedViewController> popup = makePopup(owner);
            ASSERT_TRUE(popup);
            // Phone cases still get an address, but it must not show up in the phone sheet, whose
            // message is compared with c.text below.
            popup->setAddress(c.directions ? c.text : QStringLiteral("Allenby 99"));
            popup->setPlaceCoords(c.place);
            // Apple Maps builds its q from these two parts, "Allenby 99, Tel Aviv", even though
            // the address set on the popup is empty in that case.
            popup->setPlaceDict({{platform::location::StreetKey, QStringLiteral("Allenby 99")},
                                 {platform::location::CityKey, QStringLiteral("Tel Aviv")}});
            harness.setRootViewController(popup);
            harness.flush();
            if (c.directions)
                popup->openNavigationControllerForPhone();
            else
                popup->openPhoneController(c.text, popup->directionsButton());
            // The sheet must not appear inside the call itself; the flush that follows lets it
            // come up.
            EXPECT_EQ(harness.currentAlert(), nullptr) << "one turn after the tap";
            harness.flush();
            ASSERT_NE(harness.currentAlert(), nullptr);
            EXPECT_EQ(harness.alertTitle(), c.directions ? QStringLiteral("Address") : QStringLiteral("Phone"));
            EXPECT_EQ(harness.alertMessage(), c.text);
            const QStringList titles = c.directions ? QStringList{"Cancel", "Apple Maps", "Google Maps", "Waze"}
                                                    : QStringList{"Cancel", "Call", "Text", "Skype", "Add contact"};
            EXPECT_EQ(harness.alertActionTitles(), titles);
            kit::AlertController *sheet = harness.currentAlert();
            // An invalid sheetTint() means that the sheet keeps the standard blue, so the expected
            // colour depends on the current skin.
            EXPECT_EQ(sheet->tintColor(), ZLMapDetailedViewController::sheetTint().isValid() ? ZLMapDetailedViewController::sheetTint()
                                                                                              : QColor(0, 122, 255));
            // A popover needs an anchor: the car image for directions, and for a phone the view
            // passed to openPhoneController.
            if (kit::PopoverPresentationController *popover = sheet->popoverPresentationController()) {
                EXPECT_EQ(popover->permittedArrowDirections(), unsigned(kit::PopoverArrowDirectionAny));
                EXPECT_EQ(popover->sourceView(), c.directions ? static_cast<QWidget *>(popup->carImageView())
                                                              : static_cast<QWidget *>(popup->directionsButton()));
            }
            ASSERT_TRUE(harness.triggerAlertAction(c.action));
            // Flushing inside the condition lets the sheet close and a following alert open. With
            // no alert expected, the wait ends once the message is empty.
            dispatch::runMainUntil([&] { harness.flush(); return harness.alertMessage() == c.alert; }, 20000);
            EXPECT_EQ(harness.alertMessage(), c.alert);
            // The names are C strings, so the string_view makes this compare text and not
            // pointers. This case needs a second step: its alert shows the number +442079460958,
            // and only its own Call button may open the tel URL.
            if (c.name == std::string_view("call keeps the plus: asks first")) {
                EXPECT_TRUE(opened().isEmpty()) << "nothing is dialled before the user confirms";
                harness.triggerAlertAction(QStringLiteral("Call"));
                EXPECT_TRUE(dispatch::runMainUntil([&] { return opened() == QStringList{"tel:+442079460958"}; }, 20000)) << opened().join(' ').toStdString();
            } else {
                dispatch::runMainUntil([&] { return opened() == c.opened; }, 20000);
                EXPECT_EQ(opened(), c.opened);
                // An alert still showing here is one that only explains a failure, so OK must be
                // its single button.
                if (harness.currentAlert()) {
                    EXPECT_EQ(harness.alertActionTitles(), QStringList{"OK"});
                    harness.triggerAlertAction(QStringLiteral("OK"));
                    harness.flush();
                }
            }
            QStringList texted;
            // Appending a list to a list joins them, so the recipients of all messages end up in
            // one flat list.
            for (const auto &m : messages)
                texted << m.recipients;
            EXPECT_EQ(texted, c.texted);
            EXPECT_EQ(owner.contacts, c.contacts);
            EXPECT_EQ(owner.ended, 0) << "the popup never ends itself here";
            EXPECT_EQ(harness.topViewController(), popup.get()) << "the popup stays";
            // The harness is declared before owner and so outlives it. Replacing the root
            // controller makes it let go of the popup, which still points to owner, while owner is
            // alive.
            harness.setRootViewController(std::make_shared<kit::ViewController>());
            harness.flush();
        }
    }
    // The default locale belongs to the whole process, so it is set back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

// White and the near-white #F5F5F5 give an invalid colour, meaning no tint of the skin's own,
// while the blue and black pass through unchanged. The skin colours are shared, so the old value
// is saved first and put back at the end.
TEST_F(PopupActionsTest, SheetTintIsTheSkinsUnlessItWouldNotRead)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    const QColor before = colors.generalActionSheetColor();
    const struct
    {
        QColor skin;
        QColor tint;
    } cases[] = {{QColor("#FFFFFF"), QColor()}, {QColor("#F5F5F5"), QColor()}, {QColor("#0E7BBC"), QColor("#0E7BBC")},
                 {QColor("#000000"), QColor("#000000")}};
    for (const auto &c : cases) {
        colors.setGeneralActionSheetColor(c.skin);
        EXPECT_EQ(ZLMapDetailedViewController::sheetTint(), c.tint) << c.skin.name().toStdString();
    }
    colors.setGeneralActionSheetColor(before);
}

// An empty number leaves nothing to offer, so no sheet appears even after a flush. Each close()
// reports to the delegate at once, and without a delegate it must do nothing, which leaves the
// count at 1.
TEST_F(PopupActionsTest, AnEmptyPhoneShowsNoSheet_CloseTellsTheOwnerOnce)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    Owner owner;
    kit::Ref<ZLMapDetailedViewController> popup = makePopup(owner);
    ASSERT_TRUE(popup);
    harness.setRootViewController(popup);
    harness.flush();
    popup->openPhoneController(QString(), popup->directionsButton());
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr);

    popup->close();
    EXPECT_EQ(owner.ended, 1);
    popup->setDelegate(nullptr);
    popup->close();
    EXPECT_EQ(owner.ended, 1) << "no owner: nothing is said";
}

// Keeps the digits, plus a single "+" when one comes before the first digit: "++44" gives "+44",
// but "1+2" gives "12". Blanks before the plus don't matter, and a plus with no digits gives an
// empty string, which callers can treat as nothing to dial.
TEST_F(PopupActionsTest, DialDigitsKeepOneLeadingPlus)
{
    const struct
    {
        const char *phone;
        const char *digits;
    } cases[] = {{"", ""},           {"   ", ""},          {"abc", ""},           {"+44 20 7946 0958", "+442079460958"},
                 {"++44", "+44"},    {" +1 (555) 010-7788", "+15550107788"},     {"00 44 20", "004420"},
                 {"1+2", "12"},      {"+", ""},            {"(0) 12.34", "01234"}};
    for (const auto &c : cases)
        EXPECT_EQ(ZLMapDetailedViewController::dialDigits(QString::fromUtf8(c.phone)), QString::fromUtf8(c.digits)) << c.phone;
    // Two hundred digits must come back whole: the text is not cut and not turned into a number,
    // which would overflow.
    const QString many(200, QLatin1Char('9'));
    EXPECT_EQ(ZLMapDetailedViewController::dialDigits(many), many);
}

// A known location adds saddr in front of daddr, and the stored setting replaces the address
// before the "?". Coordinates are written with six decimals, so 1.5 becomes 1.500000. No place
// dictionary is set here, and the URL has no q part.
TEST_F(PopupActionsTest, AppleMapsStartsFromTheFixWhenThereIsOne_AndTheSettingMovesIt)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    QTemporaryDir dir;
    Owner owner;
    kit::Ref<ZLMapDetailedViewController> popup = makePopup(owner);
    ASSERT_TRUE(popup);
    popup->setPlaceCoords({1.5, 2.25});
    harness.setRootViewController(popup);
    harness.flush();
    platform::location::LocationManager::shared().setLocation(Coordinate{51.5, -0.125});
    platform::UserDefaults::standard().setValue(ZLMapDetailedViewController::kDirectionsAddressKey,
                                                QStringLiteral("https://maps.example.test/route"));
    popup->openNavigationControllerForPhone();
    harness.flush();
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Apple Maps")));
    dispatch::runMainUntil([&] { return !opened().isEmpty(); }, 20000);
    EXPECT_EQ(opened(), QStringList{"https://maps.example.test/route?saddr=51.500000,-0.125000&daddr=1.500000,2.250000&dirflg=d"});

    // Clears the URL recorded by the first tap; otherwise the check for an empty list below would
    // see it.
    reset();
    platform::UserDefaults::standard().setValue(ZLMapDetailedViewController::kDirectionsAddressKey, QStringLiteral("javascript:alert(1)"));
    popup->openNavigationControllerForPhone();
    harness.flush();
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Apple Maps")));
    harness.flush();
    // Nothing is supposed to happen, so there is no condition to wait for. The loop runs for a
    // fixed time to give a wrongly opened URL the chance to appear.
    dispatch::runMainFor(30);
    EXPECT_TRUE(opened().isEmpty()) << "a directions setting that is no web address opens nothing";
    // The standard defaults are shared, so a setting left behind would change the Apple Maps
    // address in other tests.
    platform::UserDefaults::standard().remove(ZLMapDetailedViewController::kDirectionsAddressKey);
}

} // namespace popupactionstest
