#pragma once

// Report screens over a small store shaped like the sample publisher's reports, shown in the
// kit harness inside a navigation controller, with page screens of a test kind registered for
// the types the tests use.

#include "tests/Model/SharedStoreTest.h"
#include "tests/support/StoreIdle.h"

#include "report/TemplatesPageViewController.h"
#include "report/TemplatesViewController.h"
#include "templates/base/ZLTemplateDispatch.h"
#include "templates/base/TabContainerViewController.h"
#include "ui/UiRegistration.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLChart.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Font.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <vector>

namespace reporttest {

using platform::store::Ref;

// A page that shows its tab's name over a scroll view with the pull-to-refresh control.
class TestPage : public TabContainerViewController
{
public:
    using TabContainerViewController::TabContainerViewController;
    int filters = 0;
    int scrolledToTop = 0;
    QStringList updates;
    QPointer<kit::ScrollView> scroll;
    QPointer<kit::Label> label;

    void loadView() override
    {
        auto *root = new QWidget;
        root->resize(320, 480);
        setView(root);
        scroll = new kit::ScrollView(root);
        kit::view::setFrame(scroll, root->rect());
        kit::view::setAutoresizingMask(scroll, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
        scroll->setContentSize(QSize(320, 1200));
        scroll->setRefreshControl(reportRefreshControl());
        label = new kit::Label(title(), scroll->contentView());
        label->setGeometry(16, 16, 600, 60);
        kit::view::setAccessibilityIdentifier(label, QStringLiteral("page-") + title());
        QFont font = label->font();
        kit::setFontSize(font, 24);
        label->setFont(font);
        for (int i = 0; i < 12; ++i) {
            auto *row = new kit::Label(QStringLiteral("%1 · row %2").arg(title()).arg(i + 1), scroll->contentView());
            row->setGeometry(16, 90 + i * 56, 600, 48);
            kit::view::setBackgroundColor(row, Qt::white);
        }
    }
    void filter() override { ++filters; }
    void scrollToTop() override { ++scrolledToTop; }
    // Heard at each broadcast, before the page would redraw.
    std::function<void(const QString &dataItemID)> onUpdate;
    void updateDataItemID(const QString &dataItemID) override
    {
        updates << dataItemID;
        if (onUpdate)
            onUpdate(dataItemID);
    }
};

// The report screen with its server work recorded instead of sent.
class RecordingReportScreen : public TemplatesViewController
{
public:
    int writeBacks = 0;
    int forms = 0;
    std::vector<QVariantMap> navigations;
    std::vector<QVariantMap> historyBodies;
    // What the history request answers.
    QVariantMap historyReply;
    platform::Error historyError;
    bool historyStatusSuccess = false;
    bool historySaved = false;
    bool useDefaultCallSites = false;

    // The history call site itself, with the caller's completion.
    void requestHistory(const QVariantMap &body, ReplyCompletion completion)
    {
        sendActivityHistoryRequest(body, std::move(completion));
    }

protected:
    void sendActionWriteBack(const Ref<ZLAction> &action, const Ref<ZLDIRow> &row, ActionCompletion completion) override
    {
        ++writeBacks;
        if (useDefaultCallSites)
            return TemplatesViewController::sendActionWriteBack(action, row, std::move(completion));
        completion({});
    }
    void requestActionForm(const Ref<ZLAction> &action, const Ref<ZLDIRow> &row, FormCompletion completion) override
    {
        ++forms;
        TemplatesViewController::requestActionForm(action, row, std::move(completion));
    }
    void sendActivityHistoryRequest(const QVariantMap &body, ReplyCompletion completion) override
    {
        historyBodies.push_back(body);
        if (useDefaultCallSites)
            return TemplatesViewController::sendActivityHistoryRequest(body, std::move(completion));
        completion(historyReply, historyError, historyStatusSuccess);
    }
    void saveActivityHistory(const QVariantMap &reply, std::function<void(bool)> completion) override
    {
        if (useDefaultCallSites)
            return TemplatesViewController::saveActivityHistory(reply, std::move(completion));
        completion(historySaved);
    }
    void sendNavigationRequest(const QVariantMap &navigation, ActionCompletion completion) override
    {
        navigations.push_back(navigation);
        TemplatesViewController::sendNavigationRequest(navigation, [this, completion = std::move(completion)](const platform::Error &error) {
            ++navigationEnds;
            navigationErrors.push_back(error);
            completion(error);
        });
    }

public:
    // How each navigation ended, in order.
    int navigationEnds = 0;
    std::vector<platform::Error> navigationErrors;
    // The Salesforce renewal and sign-in as the test sets them; counted.
    int renewals = 0;
    int renewalResult = 3;
    int signIns = 0;
    bool signInAnswer = false;
    // The sign-in pop-up of the web engine's module, as the app shows it.
    bool showsRealSignIn = false;
    std::vector<QString> rawDataItems;

protected:
    void renewSalesforceToken(std::function<void(int, const QString &)> completion) override
    {
        ++renewals;
        const int result = renewalResult;
        platform::dispatch::Queue::main()->async([completion, result] { completion(result, QStringLiteral("Renewal refused")); });
    }
    void showSalesForcePopupWithCompletion(std::function<void(bool)> completion) override
    {
        ++signIns;
        if (showsRealSignIn)
            return TemplatesViewController::showSalesForcePopupWithCompletion(std::move(completion));
        const bool answer = signInAnswer;
        platform::dispatch::Queue::main()->async([completion, answer] { completion(answer); });
    }
    void pushRawDataGrid(const Ref<ZLDataItem> &item) override { rawDataItems.push_back(item ? item->dataItemID() : QString()); }
    void saveNavigationParameters(const QJsonArray &parameters, const Ref<ZLReport> &report,
                                  std::function<void(bool)> completion) override
    {
        if (beforeParametersStored)
            beforeParametersStored();
        TemplatesViewController::saveNavigationParameters(parameters, report, std::move(completion));
    }

public:
    // Runs as a navigation's parameters reply starts to be stored.
    std::function<void()> beforeParametersStored;
};

// A fault the sample publisher answers with, and the alert the screen must end in.
struct FaultAlertCase
{
    const char *name;
    QJsonObject fault;
    QString title;
    QString message;
};

struct TabSpec
{
    QString name;
    QString type;
    int actions = 0;
    bool actionParameters = false;
};

// `Base` is the store fixture underneath: the plain shared store, or one that also runs the
// sample publisher.
template <class Base = SharedStoreTest>
class ReportScreenFixture : public Base
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
    }

    kit::test::Harness harness{kit::DeviceProfile::tablet()};
    kit::Ref<RecordingReportScreen> screen;
    kit::Ref<kit::NavigationController> navigation;
    // The stand-in of the reports menu under a pushed report screen.
    kit::Ref<kit::ViewController> reportsMenu;

    void SetUp() override
    {
        Base::SetUp();
        for (const char *type : {"Grid", "Chart", "ActionCollection", "ListCollection"})
            ZLTemplateDispatch::registerPageFactory(QLatin1String(type), [](const Ref<ZLTemplate> &t) {
                return std::make_shared<TestPage>(t);
            });
    }
    void TearDown() override
    {
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        navigation.reset();
        screen.reset();
        reportsMenu.reset();
        for (const char *type : {"Grid", "Chart", "ActionCollection", "ListCollection"})
            ZLTemplateDispatch::unregisterPageFactory(QLatin1String(type));
        // Each build writes its timing record on the background context: let it land before
        // the store goes.
        tests::runMainUntilStoreIdle();
        Base::TearDown();
    }

    // A report of the sample publisher's shape: tabs in ordinal order, each with its template.
    static void storeReport(const QString &reportID, const QString &name, const std::vector<TabSpec> &tabs,
                            bool withSlicer = false)
    {
        Ref<ZLReport> report = SharedStoreTest::main()->insert<ZLReport>();
        report->setReportID(reportID);
        report->setName(name);
        int ordinal = 1;
        for (const TabSpec &spec : tabs) {
            Ref<ZLTemplate> templ;
            if (spec.type == QLatin1String("Grid"))
                templ = SharedStoreTest::main()->insert<ZLGrid>();
            else if (spec.type == QLatin1String("Chart"))
                templ = SharedStoreTest::main()->insert<ZLChart>();
            else
                templ = SharedStoreTest::main()->insert<ZLTemplate>();
            templ->setTemplateID(QStringLiteral("T_%1").arg(ordinal));
            templ->setType(spec.type);
            for (int a = 0; a < spec.actions; ++a) {
                Ref<ZLAction> action = SharedStoreTest::main()->insert<ZLAction>();
                action->setActionID(QStringLiteral("A%1").arg(a + 1));
                action->setName(QStringLiteral("Action %1").arg(a + 1));
                action->setTemplate_(templ);
                if (spec.actionParameters) {
                    Ref<ZLActionParameter> parameter = SharedStoreTest::main()->insert<ZLActionParameter>();
                    parameter->setParameterID(QStringLiteral("P1"));
                    parameter->setType(QStringLiteral("Text"));
                    parameter->setAction(action);
                }
            }
            Ref<ZLTab> tab = SharedStoreTest::main()->insert<ZLTab>();
            tab->setName(spec.name);
            tab->setTitle(spec.name);
            tab->setOrdinal(ordinal++);
            tab->setTemplate_(templ);
            tab->setReport(report);
        }
        if (withSlicer) {
            Ref<ZLSlicer> slicer = SharedStoreTest::main()->insert<ZLSlicer>();
            slicer->setSlicerID(QStringLiteral("S1"));
            slicer->setName(QStringLiteral("Region"));
            slicer->setReport(report);
        }
        SharedStoreTest::save();
    }

    // Presents the report screen for `reportID` the way the main screen pushes it.
    void open(const QString &reportID)
    {
        screen = std::make_shared<RecordingReportScreen>();
        screen->setReportID(reportID);
        navigation = std::make_shared<kit::NavigationController>(screen);
        // Styled as the main screen styles its bar.
        SkinColors &colors = SkinManager::defaultManager().colors();
        navigation->navigationBar()->setBarTintColor(colors.navigationBarBackgroundColor());
        navigation->navigationBar()->setTintColor(colors.navigationBarButtonColor());
        navigation->navigationBar()->setTitleColor(colors.navigationBarTitleColor());
        harness.setRootViewController(navigation);
        harness.flush();
    }

    // The report screen for `reportID` pushed over a stand-in of the reports menu.
    void pushOverMenu(const QString &reportID, const QString &menuTitle = QString())
    {
        reportsMenu = std::make_shared<kit::ViewController>();
        if (!menuTitle.isNull())
            reportsMenu->setTitle(menuTitle);
        screen = std::make_shared<RecordingReportScreen>();
        screen->setReportID(reportID);
        navigation = std::make_shared<kit::NavigationController>(reportsMenu);
        harness.setRootViewController(navigation);
        harness.flush();
        navigation->pushViewController(screen, false);
        harness.flush();
    }

    TestPage *page(int index) const
    {
        return dynamic_cast<TestPage *>(screen->templatesControllersArray().at(size_t(index)).get());
    }
    int shownPage() const { return screen->getCurrentPage(); }
};

using ReportScreenTest = ReportScreenFixture<>;

} // namespace reporttest
