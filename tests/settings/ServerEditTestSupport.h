/*
 * Builds the surroundings in which tests of the server form and the server list run: a presenting
 * controller that records delegate calls, a picker that the test drives, and a skin package
 * written to disk. SetUp clears the stored gateway values, installs the picker factory and applies
 * a skin, and only then makes the list controller the harness root. A test describes the form in a
 * FormState and passes it to open; what the form reports then lands in list->reports. The bundle
 * path, skin texts, camera override and picker factory are process-wide, so TearDown puts them
 * back before the next test.
 */
#pragma once

#include "settings/ServerEditViewController.h"
#include "settings/SettingsRegistration.h"

#include "tests/support/TestEnvironment.h"

#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "config/ZLMDMManager.h"
#include "Model/AppearancePlistHandler.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "ui/UiRegistration.h"

#include "platform/camera/Camera.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/GrowingTextView.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"
#include "platform/privacy/Privacy.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace serveredittest {

using platform::privacy::AuthorizationStatus;
using platform::privacy::Privacy;
using platform::privacy::Resource;

// What the form told its delegate, one line per call.
struct Report
{
    QString operation;
    QString label;
    QString url;
    QString envValue;
    // Stays empty for the two "new" operations. For the edit operations it is what the form
    // passed, which can itself be empty.
    std::optional<QString> forUrl;
};

// A stand-in for the server list: presents the form as the list's segue does and records the
// reports; like the list, it dismisses the form when told.
class ListStandIn : public kit::ViewController, public ServerEditViewControllerDelegate
{
public:
    std::vector<Report> reports;
    // Set to false to keep the form presented after a report, so that its state can still be
    // examined.
    bool dismissesOnReport = true;

    void viewDidLoad() override { kit::view::setBackgroundColor(view(), QColor(235, 238, 242)); }

    void serverEditViewControllerDidSelectNewUrl(ServerEditViewController *form, const QString &label, const QString &url) override
    {
        // The braces fill Report in field order: operation, label, url, envValue, forUrl.
        // Reordering the struct would swap texts silently, as four of the fields are QStrings.
        record(form, {QStringLiteral("newUrl"), label, url, QString(), std::nullopt});
    }
    void serverEditViewControllerDidEditUrl(ServerEditViewController *form, const QString &label, const QString &url,
                                            const std::optional<QString> &forUrl) override
    {
        record(form, {QStringLiteral("editUrl"), label, url, QString(), forUrl});
    }
    void serverEditViewControllerDidSelectNewGatewayUrl(ServerEditViewController *form, const QString &label, const QString &url,
                                                        const QString &envValue) override
    {
        record(form, {QStringLiteral("newGatewayUrl"), label, url, envValue, std::nullopt});
    }
    void serverEditViewControllerDidEditGatewayUrl(ServerEditViewController *form, const QString &label, const QString &url,
                                                   const QString &envValue, const std::optional<QString> &forUrl) override
    {
        record(form, {QStringLiteral("editGatewayUrl"), label, url, envValue, forUrl});
    }

private:
    void record(ServerEditViewController *form, Report report)
    {
        // The report is stored before the dismissal starts, so it is already there for whatever
        // the dismissal sets off. The form pointer is used only when dismissesOnReport is set.
        reports.push_back(std::move(report));
        if (dismissesOnReport)
            form->dismiss(true);
    }
};

// The state the server list's segue preparation gives the form.
struct FormState
{
    QString title;
    bool isGatewayServer = false;
    // Empty opens the form for a new server; a value is the address being edited.
    std::optional<QString> editUrl;
    QMap<QString, QString> namesDict;
    QStringList disAllowedNames;
    QStringList disAllowedUrls;
    bool withDelegate = true;
};

// A picker that stands for the QR picker: it reports what the test scans.
class FakeQRPicker : public PickerBaseViewController
{
public:
    void loadView() override
    {
        auto *root = new QWidget;
        kit::view::setBackgroundColor(root, QColor(30, 30, 30));
        setView(root);
    }
    void scan(const QString &text)
    {
        // Hands the callback object back unchanged, as the receiver gets it together with the
        // text. Without a delegate a scan does nothing.
        if (auto *receiver = delegate())
            receiver->pickerViewControllerDidSelectText(this, text, callbackObject());
    }
};

inline const QString kBuiltInGateway = QStringLiteral("https://auth.zenlark.example/token");
inline const QString kBuiltInPublisher = QStringLiteral("https://publisher.zenlark.example/");
// These keys hold the values kept per gateway address; clearGatewayValues removes them before and
// after each test.
inline const QStringList kGatewayKeys{QStringLiteral("zlgatecid"), QStringLiteral("zlgatecss"), QStringLiteral("zlgatevers"),
                                      QStringLiteral("zlgateenv")};

// The skin as the test wants it: the package's appearance list with these values on top. A
// value of QVariant() makes the key absent (a value no reader takes for a text).
struct SkinValues
{
    // A QVariant and not a QString, so that a test can also ask for a skin without this key.
    QVariant gatewayMethod = QStringLiteral("zl");
    QVariant gatewayUrl = kBuiltInGateway;
    QVariant gatewayName = QVariant();
    bool gatewaySupported = true;
    bool gatewayEnvironment = true;
    // Not part of the written list: applySkin sets it on SkinUrls after the skin has been
    // reloaded.
    bool useGateway = true;
};

class ServerEditTest : public ::testing::Test
{
protected:
    explicit ServerEditTest(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : harness(profile) {}

    // GoogleTest runs this once per test suite, so it runs again for each derived fixture in the
    // same process. The storyboards that open instantiates depend on these registrations.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
        registerSettingsInterfaceFiles();
    }

    void SetUp() override
    {
        // Cleared here as well as in TearDown, because a run that was stopped midway leaves its
        // values in the store.
        clearGatewayValues();
        platform::camera::setCameraAvailableOverride(true);
        ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, AuthorizationStatus::Authorized));
        // The factory captures this fixture, so it must not outlive it; TearDown replaces it with
        // an empty one.
        ServerEditViewController::setQRPickerFactory([this] {
            auto picker = std::make_shared<FakeQRPicker>();
            lastPicker = picker;
            ++pickersMade;
            return std::make_shared<kit::NavigationController>(picker);
        });
        applySkin(SkinValues());
        list = std::make_shared<ListStandIn>();
        harness.setRootViewController(list);
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp stopped at a failed assertion, and then list
        // is still null.
        if (list && list->presentedViewController()) {
            list->dismiss(false);
            harness.flush();
        }
        list.reset();
        harness.flush();
        ServerEditViewController::setQRPickerFactory({});
        Privacy::setPrompt({});
        platform::camera::setCameraAvailableOverride(std::nullopt);
        (void)Privacy::setAuthorizationStatus(Resource::Camera, AuthorizationStatus::NotDetermined);
        clearGatewayValues();
        // The use-gateway setting lives in the user defaults, outside the skin package, so going
        // back to the app's bundle would not undo it.
        platform::UserDefaults::standard().remove(SkinUrls::kUseGatewayDefaultsKey);
        platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("resources")));
        AppearancePlistHandler::defaultHandler().refreshValuesDict();
        forgetSkinTexts();
    }

    static void clearGatewayValues()
    {
        for (const QString &key : kGatewayKeys)
            EXPECT_TRUE(Coffer::removeValueForKey(key));
    }

    // Empties the texts that SkinUrls holds, so that those of an earlier skin do not outlast a
    // reload of the appearance list.
    static void forgetSkinTexts()
    {
        SkinUrls &urls = SkinManager::defaultManager().urls();
        urls.setGatewayMethod(QString());
        urls.setGatewayDefaultUrl(QString());
        urls.setProductionUrl(QString());
        urls.setGatewayName(QString());
    }

    // Writes a complete skin package and makes it the main bundle. It can be called several times
    // in one test. It returns void because the ASSERT macros need a plain return.
    void applySkin(const SkinValues &values)
    {
        // Gives each call a folder of its own, server-edit-skin-1, then server-edit-skin-2. In a
        // reused folder the QFile::link calls below would fail on names that already exist.
        static int counter = 0;
        const QString package = tests::dataRoot() + QStringLiteral("/server-edit-skin-%1").arg(++counter);
        ASSERT_TRUE(QDir().mkpath(package));
        const QVariant read = platform::PropertyList::fromFile(tests::sourcePath(QStringLiteral("resources/AppearancePlistDefault.plist")));
        ASSERT_EQ(read.typeId(), QMetaType::QVariantMap);
        std::optional<QVariantMap> skin = read.toMap();
        // An empty list stands for a missing value: no reader takes it for a text.
        const auto put = [&](const char *key, const QVariant &value) {
            // For gatewayName, QVariant() is written as an empty list, while the text "zl" for
            // gatewayMethod is written as it is. Inserting also replaces the value read from the
            // default list.
            skin->insert(QLatin1String(key), value.isValid() ? value : QVariant(QVariantList()));
        };
        put("GatewayMethod", values.gatewayMethod);
        put("GatewayUrl", values.gatewayUrl);
        put("GatwayName", values.gatewayName);
        skin->insert(QStringLiteral("ProductionUrl"), kBuiltInPublisher);
        skin->insert(QStringLiteral("GatewaySupported"), values.gatewaySupported);
        skin->insert(QStringLiteral("GatewayEnvironment"), values.gatewayEnvironment);
        ASSERT_TRUE(platform::PropertyList::toFile(*skin, package + QStringLiteral("/AppearancePlistDefault.plist")));
        ASSERT_TRUE(platform::PropertyList::toFile(QVariantMap{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("org.zenlark.tests")}},
                                                   package + QStringLiteral("/Info.plist")));
        // The rest of the package as the app's: the store model, images, fonts.
        const QDir resources(tests::sourcePath(QStringLiteral("resources")));
        for (const QString &entry : resources.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            // These two were written above with the test's values, and a link cannot take the
            // place of an existing file.
            if (entry == QLatin1String("AppearancePlistDefault.plist") || entry == QLatin1String("Info.plist"))
                continue;
            // Links and not copies: writing through one of them would change the resources that
            // all tests share.
            ASSERT_TRUE(QFile::link(resources.filePath(entry), package + QLatin1Char('/') + entry)) << entry.toStdString();
        }
        // The order counts: the path has to change before the list is read again, and the old
        // texts are dropped only after that.
        platform::Bundle::setMainPath(package);
        AppearancePlistHandler::defaultHandler().refreshValuesDict();
        forgetSkinTexts();
        SkinManager::defaultManager().urls().setUseGateway(values.useGateway);
    }

    // Makes the form as the segue does (from the storyboard, inside its navigation controller),
    // sets the state before the view loads and presents it as a form sheet.
    std::shared_ptr<ServerEditViewController> open(const FormState &state)
    {
        auto navigation = kit::Storyboard::storyboardWithName(ServerEditViewController::StoryboardName)
                              ->instantiate<kit::NavigationController>(ServerEditViewController::NavigationIdentifier);
        EXPECT_TRUE(navigation);
        // A function that returns a value cannot use ASSERT, so a failure is recorded by EXPECT
        // and an empty pointer returned. Callers check it before use.
        if (!navigation)
            return {};
        auto form = std::dynamic_pointer_cast<ServerEditViewController>(navigation->viewControllers().front());
        EXPECT_TRUE(form);
        if (!form)
            return {};
        if (state.withDelegate)
            form->setDelegate(std::shared_ptr<ServerEditViewControllerDelegate>(list, static_cast<ServerEditViewControllerDelegate *>(list.get())));
        // All of this has to be set before present, since the form works on it while loading: it
        // takes editUrl out of disAllowedUrls, for instance.
        form->setIsGatewayServer(state.isGatewayServer);
        form->setNamesDict(state.namesDict);
        form->setDisAllowedNames(state.disAllowedNames);
        form->setDisAllowedUrls(state.disAllowedUrls);
        form->setEditUrl(state.editUrl);
        form->setTitle(state.title);
        navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        navigation->setPreferredContentSize(QSize(400, 400));
        list->present(navigation, true);
        harness.flush();
        return form;
    }

    void setText(kit::GrowingTextView *view, const QString &text) { view->setText(text); }

    // Taps Done and runs the turn that shows a message.
    void tapDone(ServerEditViewController &form)
    {
        form.done();
        harness.flush();
    }

    // Looks at the Qt attribute that lets mouse events pass through a widget; a widget that is
    // merely disabled does not count as locked.
    static bool isTouchLocked(const QWidget *view) { return view->testAttribute(Qt::WA_TransparentForMouseEvents); }

    // Declared before list and so destroyed after it.
    kit::test::Harness harness;
    std::shared_ptr<ListStandIn> list;
    // Weak, so that the fixture does not keep a dismissed picker alive.
    std::weak_ptr<FakeQRPicker> lastPicker;
    // Lets a test check that no picker was made, or only one.
    int pickersMade = 0;
};

} // namespace serveredittest
