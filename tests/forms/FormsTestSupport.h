/*
 * Gives form tests a survey in one of three ways: stored piece by piece, stored and shown on a
 * ZLFormViewController, or imported from the sample publisher's reply. The store fixture inserts
 * an empty survey and its helpers attach pages, sections and questions to it. The screen fixture
 * builds on that: a test fills the survey, calls show(), and calls settle() after each action that
 * starts a page change. Teardown runs against the order of setup, from the screen through the
 * harness to the store.
 */
#pragma once

// Surveys in a fresh store, built by hand or imported from the sample publisher, and the survey
// screen shown in the kit harness.

#include "tests/import/ImportTestSupport.h"

#include "forms/FormsRegistration.h"
#include "forms/ZLFormViewController.h"
#include "forms/base/FormViewModel.h"

#include "Model/CoreData/ZLFormModel.h"
#include "Model/CoreData/ZLFormModelPage.h"
#include "Model/CoreData/ZLFormModelQuestion.h"
#include "Model/CoreData/ZLFormModelSection.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/test/Harness.h"

#include <QPushButton>

#include <memory>

namespace formstest {

using platform::store::Ref;

// A survey "T_FORM" with nothing in it; the helpers add pages, sections and questions.
class FormStoreTest : public SharedStoreTest
{
protected:
    // Valid from SetUp() to TearDown(), which drops it before the store goes.
    Ref<ZLFormModel> form;

    void SetUp() override
    {
        // The base class comes first, since main() inserts into the store it prepares.
        SharedStoreTest::SetUp();
        form = main()->insert<ZLFormModel>();
        form->setTemplateID(QStringLiteral("T_FORM"));
        form->setType(QStringLiteral("Survey"));
        form->setName(QStringLiteral("Site check"));
        form->setFormDescription(QStringLiteral("A short check of one site."));
    }
    void TearDown() override
    {
        form = nullptr;
        SharedStoreTest::TearDown();
    }

    // Only a null title falls back to the identifier: page("P1", 1) is titled "P1", while an empty
    // but non-null string gives a page without a title.
    Ref<ZLFormModelPage> page(const QString &id, int ordinal, const QString &title = {})
    {
        Ref<ZLFormModelPage> p = main()->insert<ZLFormModelPage>();
        p->setPageID(id);
        p->setOrdinal(ordinal);
        p->setPageTitle(title.isNull() ? id : title);
        p->setForm(form);
        return p;
    }
    // Questions are tied to a section by identifier only, so the list may name one that is shared,
    // duplicated or not stored at all. The title has no fallback here.
    Ref<ZLFormModelSection> section(const Ref<ZLFormModelPage> &page, const QString &id, int ordinal, const QStringList &questionIDs,
                                    const QString &title = {})
    {
        Ref<ZLFormModelSection> s = main()->insert<ZLFormModelSection>();
        s->setSectionID(id);
        s->setOrdinal(ordinal);
        s->setSectionTitle(title);
        s->setDisplayQuestionIDs(questionIDs);
        s->setPage(page);
        return s;
    }
    // Belongs to the form and not to a section; it appears on a page only once a section lists its
    // identifier. A null text becomes "Question " and the identifier.
    Ref<ZLFormModelQuestion> question(const QString &id, const QString &type, int ordinal, const QString &text = {})
    {
        Ref<ZLFormModelQuestion> q = main()->insert<ZLFormModelQuestion>();
        q->setQuestionID(id);
        q->setQuestionType(type);
        q->setOrdinal(ordinal);
        q->setQuestionText(text.isNull() ? QStringLiteral("Question ") + id : text);
        q->setForm(form);
        return q;
    }

    // Pages "P1" ... "Pn" of one titled section each, each with one short-text question.
    void pages(int count)
    {
        // Counts from 1 so that the number serves as both name and page ordinal. A count of 0 adds
        // nothing.
        for (int i = 1; i <= count; ++i) {
            const QString n = QString::number(i);
            // All questions may have ordinal 1, as each is alone in its section.
            question(QStringLiteral("Q") + n, QStringLiteral("ShortText"), 1);
            section(page(QStringLiteral("P") + n, i, QStringLiteral("Page ") + n), QStringLiteral("S") + n, 1,
                    {QStringLiteral("Q") + n}, QStringLiteral("Section ") + n);
        }
    }
};

// The survey screen over the store's survey, shown at a profile with instant animations.
class FormScreenTest : public FormStoreTest
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerFormsPages();
    }

    void TearDown() override
    {
        // The screen goes before the harness that showed it, and the survey behind both goes last.
        screen.reset();
        harness.reset();
        FormStoreTest::TearDown();
    }

    // Fill the survey before this call. A second call puts the same screen into a new harness, so
    // a test can change the profile and keep the screen's state.
    void show(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet())
    {
        harness = std::make_unique<kit::test::Harness>(profile);
        if (!screen)
            screen = ZLFormViewController::initWithModelObject(form);
        // A fatal failure leaves only this function; the calling test runs on unless it checks for
        // it.
        ASSERT_TRUE(screen);
        harness->setRootViewController(screen);
        settle();
    }

    // Runs until a page change under way has ended and the kit is idle.
    void settle()
    {
        if (screen)
            platform::dispatch::runMainUntil([this] { return !screen->isChangingPage(); }, 20000);
        harness->flush();
        platform::dispatch::runMainFor(30);
        // The main queue may have changed views while it ran, so the kit is flushed once more.
        harness->flush();
    }

    // The titles of the footer's buttons on screen, left to right.
    QStringList footerTitles() const
    {
        QStringList titles;
        // The order of the names gives the order left to right. A button that is not found or not
        // visible is left out.
        for (const char *name : {"footer.left", "footer.button", "footer.right"})
            if (auto *button = qobject_cast<QPushButton *>(harness->find(QString::fromLatin1(name))); button && button->isVisible())
                titles << button->text();
        return titles;
    }

    QString pageIndexText() const
    {
        // A label that is not found gives an empty text instead of a crash.
        auto *label = dynamic_cast<kit::Label *>(harness->find(QStringLiteral("pageIndexLabel")));
        return label ? label->text() : QString();
    }

    kit::Ref<ZLFormViewController> screen;
    std::unique_ptr<kit::test::Harness> harness;
};

// The sample publisher's "Site inspection" report imported as an opening does.
class SampleSurveyTest : public importtest::ImportTest
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerFormsPages();
    }
    void SetUp() override
    {
        // The order matters: the base class and the importers have to be ready before the
        // catalogue, the report's data and its metadata are imported in turn.
        importtest::ImportTest::SetUp();
        ZLCoreDataImport::registerGridTemplateImports();
        ZLCoreDataImport::registerViewTemplateBodies();
        importCatalogue(importtest::Publisher::shared().catalogue());
        const QJsonObject reply = importtest::Publisher::shared().report(QStringLiteral("FO_INSPECTION"));
        // A fatal failure in SetUp() keeps the test body from running on a half-imported report.
        ASSERT_TRUE(importReportData(reply.value(QLatin1String("Data")).toObject()).flag);
        ASSERT_TRUE(importMetadata(reply.value(QLatin1String("ReportMetaData")).toObject(), QStringLiteral("FO_INSPECTION")).flag);
    }
    void TearDown() override
    {
        screen.reset();
        harness.reset();
        importtest::ImportTest::TearDown();
    }

    // Usable once SetUp() has imported the report. If the report or the tab is not found, the
    // result is an empty reference, which the caller has to check.
    static Ref<ZLFormModel> sampleSurvey(const QString &templateID)
    {
        const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("FO_INSPECTION"));
        const Ref<ZLTab> tab = report ? report->tabWithTemplateID(templateID) : Ref<ZLTab>();
        return tab ? platform::store::ref_cast<ZLFormModel>(tab->template_()) : Ref<ZLFormModel>();
    }

    kit::Ref<ZLFormViewController> screen;
    std::unique_ptr<kit::test::Harness> harness;
};

} // namespace formstest
