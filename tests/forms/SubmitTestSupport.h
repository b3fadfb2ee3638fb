/*
 * Drives a survey from stored records to the publisher and reads back what arrived. SetUp leaves a
 * form without pages in the store; a test adds pages, sections and questions to it, then calls
 * show(), which builds the controller from that form. From there model() reaches the answers,
 * openConfirmation() and submitAndWait() lead through sending, and the last helpers look at the
 * request journal, the kept surveys and the upload folder. Content has to be added before show(),
 * and settle() needs the harness that show() creates.
 */
#pragma once

// A survey of the store with its tab, report, application and user, shown in the kit harness,
// against a sample publisher on loopback that keeps what it receives.

#include "tests/server/ServerTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "forms/FormsRegistration.h"
#include "forms/ZLFormConfirmationViewController.h"
#include "forms/ZLFormViewController.h"
#include "forms/base/FormViewModel.h"
#include "forms/base/FormViewModelPage.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLFormModel.h"
#include "Model/CoreData/ZLFormModelPage.h"
#include "Model/CoreData/ZLFormModelQuestion.h"
#include "Model/CoreData/ZLFormModelSection.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/test/Harness.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

namespace submittest {

using platform::store::Ref;
using platform::dispatch::runMainFor;
using platform::dispatch::runMainUntil;

// A failed ASSERT in show() or submitAndWait() leaves only that helper, not the test calling it. A
// test that cannot go on after such a failure has to check HasFatalFailure() itself.
class SubmitTest : public servertest::ServerTest
{
protected:
    static void SetUpTestSuite()
    {
        // Runs once before the first test of the suite, so fonts and form pages are already
        // registered when a test builds its screen.
        SkinFonts::registerFonts();
        registerFormsPages();
    }

    void SetUp() override
    {
        ServerTest::SetUp();
        // The product's own colours, fonts and appearance over the fixture's addresses, so the
        // sheet looks as it will.
        const QVariantMap product =
            platform::PropertyList::fromFile(tests::sourcePath(QStringLiteral("resources/AppearancePlistDefault.plist"))).toMap();
        QVariantMap look;
        // A key the file lacks is left out rather than inserted as an invalid value, so the skin
        // is not handed an empty entry for it.
        for (const char *key : {"Colors", "Fonts", "DefaultAppearance"})
            if (product.contains(QLatin1String(key)))
                look.insert(QLatin1String(key), product.value(QLatin1String(key)));
        applySkin(look);
        setUseGateway(false);
        // The records form one chain: user, application, folder, report, tab, form. Each is linked
        // to the one before it, so the form can be followed back to the user.
        Ref<ZLUser> user = main()->insert<ZLUser>();
        user->setUserName(servertest::kDemoUser);
        Ref<ZLApplication> application = main()->insert<ZLApplication>();
        application->setAppID(QStringLiteral("OPS"));
        application->setUser(user);
        Ref<ZLFolder> folder = main()->insert<ZLFolder>();
        folder->setApplication(application);
        Ref<ZLReport> report = main()->insert<ZLReport>();
        report->setReportID(QStringLiteral("FO_INSPECTION"));
        report->setFolder(folder);
        form = main()->insert<ZLFormModel>();
        form->setTemplateID(QStringLiteral("T_FORM"));
        form->setTitle(QStringLiteral("Site inspection"));
        form->setType(QStringLiteral("Survey"));
        form->setName(QStringLiteral("Site inspection"));
        Ref<ZLTab> tab = main()->insert<ZLTab>();
        tab->setReport(report);
        // Tab and form are linked in both directions by hand, so either can be reached from the
        // other.
        tab->setTemplate_(form);
        form->setTab(tab);
    }

    void TearDown() override
    {
        // Lets go in the reverse order of use: the screen, the harness showing it, the form
        // record, and last the base whose store holds that record.
        screen.reset();
        harness.reset();
        form = nullptr;
        ServerTest::TearDown();
    }

    // The ID doubles as the title. The page joins the form here but stays empty until section() is
    // called with it.
    Ref<ZLFormModelPage> page(const QString &id, int ordinal)
    {
        Ref<ZLFormModelPage> p = main()->insert<ZLFormModelPage>();
        p->setPageID(id);
        p->setOrdinal(ordinal);
        p->setPageTitle(id);
        p->setForm(form);
        return p;
    }
    // Questions are tied to a section by ID alone, so the list must use the same IDs as the
    // question() calls. The ordinal is fixed at 1, so several sections on one page would share it.
    void section(const Ref<ZLFormModelPage> &page, const QString &id, const QStringList &questionIDs)
    {
        Ref<ZLFormModelSection> s = main()->insert<ZLFormModelSection>();
        s->setSectionID(id);
        s->setOrdinal(1);
        s->setSectionTitle(id);
        s->setDisplayQuestionIDs(questionIDs);
        s->setPage(page);
    }
    // Attaches the question to the form, not to a page; it gets its place through a section that
    // lists its ID. Questions made without an ordinal all have 1.
    Ref<ZLFormModelQuestion> question(const QString &id, const QString &type, bool mandatory = false, int ordinal = 1)
    {
        Ref<ZLFormModelQuestion> q = main()->insert<ZLFormModelQuestion>();
        q->setQuestionID(id);
        q->setQuestionType(type);
        q->setOrdinal(ordinal);
        q->setQuestionText(QStringLiteral("Question ") + id);
        q->setIsMandatory(mandatory);
        q->setForm(form);
        return q;
    }

    // The first settle() lets the opening page finish before the cover is looked for, the second
    // lets the screen come to rest after its removal.
    void show(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet())
    {
        harness = std::make_unique<kit::test::Harness>(profile);
        screen = ZLFormViewController::initWithModelObject(form);
        ASSERT_TRUE(screen);
        harness->setRootViewController(screen);
        settle();
        // Past the welcome cover, when there is one.
        if (screen->welcomeView())
            screen->removeWelcomeView();
        settle();
    }

    void settle()
    {
        // The result of the wait is ignored, so a page change that outlasts the limit shows up
        // only in the test's later checks. The second flush takes up work that was queued while
        // the main loop ran.
        if (screen)
            runMainUntil([this] { return !screen->isChangingPage(); }, 20000);
        harness->flush();
        runMainFor(30);
        harness->flush();
    }

    // Needs a shown screen. An unknown ID records a failure and yields a fresh model, so the
    // caller can still dereference the result and the test ends with a message instead of a crash.
    FormViewModelRef model(const QString &questionID) const
    {
        for (const FormViewModelRef &m : screen->formViewModels())
            if (m->questionID() == questionID)
                return m;
        ADD_FAILURE() << "no question " << questionID.toStdString();
        return std::make_shared<FormViewModel>();
    }

    // One flat colour stays recognisable after JPEG compression, which would blur finer detail.
    static QImage photo(const QColor &colour)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    ZLFormConfirmationViewController *confirmation() const { return screen ? screen->confirmationViewController() : nullptr; }

    // Done, with the confirmation sheet on screen.
    ZLFormConfirmationViewController *openConfirmation()
    {
        screen->done();
        settle();
        ZLFormConfirmationViewController *sheet = confirmation();
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. A missing
        // sheet is therefore returned as null, which submitAndWait() then rejects.
        EXPECT_TRUE(sheet);
        EXPECT_TRUE(sheet && sheet->presentingViewController());
        return sheet;
    }

    // Submit, then wait for the sheet to come back to its confirmation state or go.
    void submitAndWait(ZLFormConfirmationViewController *sheet)
    {
        ASSERT_TRUE(sheet);
        // The sheet may be destroyed while the main loop runs, so the wait goes through a weak
        // reference and the raw pointer is not touched after the tap.
        std::weak_ptr<kit::ViewController> weak = sheet->weak_from_this();
        ASSERT_TRUE(harness->tap(sheet->submitBtn()));
        EXPECT_TRUE(runMainUntil(
            [&] {
                // An alert ends the wait as well as dismissal does, so the caller has to check
                // which of them happened. A sheet that was not presented to begin with would meet
                // the condition at once.
                auto alive = std::static_pointer_cast<ZLFormConfirmationViewController>(weak.lock());
                return !alive || !alive->presentingViewController() || harness->currentAlert();
            },
            20000));
        settle();
    }

    // Counts exact matches over the whole journal, so a test interested in one step compares the
    // counts before and after it.
    int requestsTo(const QString &path)
    {
        int count = 0;
        for (const QJsonValue &entry : journal())
            if (entry.toObject().value(QLatin1String("path")).toString() == path)
                ++count;
        return count;
    }

    // The kept body of one run, or an empty object.
    QJsonObject keptSurvey(const QString &executionID)
    {
        // The first entry with this ID wins. A missing or non-object body also gives an empty
        // object, so emptiness alone does not prove that no run was kept.
        for (const QJsonValue &entry : publisher.keptSurveys())
            if (entry.toObject().value(QLatin1String("ExecutionID")).toString() == executionID)
                return entry.toObject().value(QLatin1String("Body")).toObject();
        return {};
    }

    // Takes the name without its extension: "a" looks for uploads/a.jpg in the publisher's data
    // folder. Only existence is checked, not the content.
    bool uploaded(const QString &name) const
    {
        return QFile::exists(QDir(publisher.dataFolder()).filePath(QStringLiteral("uploads/") + name + QStringLiteral(".jpg")));
    }

    Ref<ZLFormModel> form;
    // Null until show() has run. settle() and confirmation() allow for that, while model() and
    // openConfirmation() do not.
    kit::Ref<ZLFormViewController> screen;
    std::unique_ptr<kit::test::Harness> harness;
};

} // namespace submittest
