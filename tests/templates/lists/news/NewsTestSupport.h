/*
 * Builds a small news report in the shared test store and puts the news page over it for tests to
 * inspect. SetUp() links a data item, report, tab and template; tests then add rows with row() or
 * article(), and makeScreen() saves them and runs the page's filter. show() creates a harness for
 * a device profile, builds the screen if there is none yet, and makes it the root. Rows added
 * after that are picked up by another save and filter() call.
 */
#pragma once

// The news page over a small sample store: a "News" template over a data item of articles
// (title, link title, link, date, description, category) in a tab of a report.

#include "tests/Model/SharedStoreTest.h"

#include "templates/lists/news/NewsRegistration.h"
#include "templates/lists/news/NewsViewController.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLNews.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinFonts.h"

#include "platform/kit/test/Harness.h"

#include <map>
#include <memory>

namespace newstest {

using platform::store::Ref;

// Data columns: T title, LT link title, U link, D date, S description, K category.
class NewsTest : public SharedStoreTest
{
protected:
    // Runs once, before the first test of the suite, not before each test.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerNewsPages();
    }

    void SetUp() override
    {
        SharedStoreTest::SetUp();
        item = main()->insert<ZLDataItem>();
        item->setDataItemID(QStringLiteral("DI_NEWS"));
        report = main()->insert<ZLReport>();
        report->setReportID(QStringLiteral("R1"));
        tab = main()->insert<ZLTab>();
        tab->setName(QStringLiteral("News"));
        tab->setReport(report);
        news = main()->insert<ZLNews>();
        news->setTemplateID(QStringLiteral("T_NEWS"));
        news->setType(QStringLiteral("News"));
        news->setDataItemID(QStringLiteral("DI_NEWS"));
        news->setDataitem(item);
        news->setTab(tab);
        news->setDataItemTitleColumnID(QStringLiteral("T"));
        news->setDataItemLinkTitleColumnID(QStringLiteral("LT"));
        news->setDataItemURLColumnID(QStringLiteral("U"));
        news->setDataItemDateColumnID(QStringLiteral("D"));
        news->setDataItemDescriptionColumnID(QStringLiteral("S"));
        news->setDataItemCategoryColumnID(QStringLiteral("K"));
        // The keys are lower-case on purpose for the tests: articles with other spellings check
        // that the lookup ignores case. A category missing here gets the default icon set below.
        news->setCategoryDictionary({{QStringLiteral("safety"), QStringLiteral("e901")},
                                     {QStringLiteral("operations"), QStringLiteral("e902")},
                                     {QStringLiteral("people"), QStringLiteral("e903")}});
        news->setDefaultIconValue(QStringLiteral("e904"));
    }

    void TearDown() override
    {
        // The page and the harness go first, then the handles to the stored objects, so this
        // fixture holds none of them when the base class tears down.
        screen.reset();
        harness.reset();
        news = nullptr;
        tab = nullptr;
        report = nullptr;
        item = nullptr;
        SharedStoreTest::TearDown();
    }

    // Inserts a row with one cell per map entry. A column is created the first time its ID is seen
    // and shared by later rows. Nothing is saved here; makeScreen() does that.
    Ref<ZLDIRow> row(qint64 rowID, const std::map<QString, QString> &values)
    {
        Ref<ZLDIRow> r = main()->insert<ZLDIRow>();
        r->setRowID(rowID);
        r->setDataItem(item);
        for (const auto &[columnID, value] : values) {
            Ref<ZLDIColumn> c = item->DIcolumnWithID(columnID);
            if (!c) {
                c = main()->insert<ZLDIColumn>();
                c->setColumnID(columnID);
                c->setDataItem(item);
            }
            Ref<ZLDICell> cell = main()->insert<ZLDICell>();
            cell->setColumnID(columnID);
            cell->setValue(value);
            cell->setColumn(c);
            cell->setRow(r);
        }
        return r;
    }

    // Fills the six columns the template reads. The date and description are the same for each
    // article, so tests tell articles apart by title, category or link.
    Ref<ZLDIRow> article(qint64 rowID, const QString &title, const QString &category,
                         const QString &url = QStringLiteral("https://news.zenlark.example/a"),
                         const QString &linkTitle = QStringLiteral("Read more"))
    {
        return row(rowID, {{QStringLiteral("T"), title},
                           {QStringLiteral("LT"), linkTitle},
                           {QStringLiteral("U"), url},
                           {QStringLiteral("D"), QStringLiteral("Jan-05-2018 13:45:00")},
                           {QStringLiteral("S"), QStringLiteral("What happened, in two lines at most.")},
                           {QStringLiteral("K"), category}});
    }

    // Must follow the inserts a test wants on the page, as it saves and filters right away. The
    // screen can come back null, in which case the filter is skipped.
    kit::Ref<NewsViewController> makeScreen()
    {
        save();
        screen = NewsViewController::initWithModelObject(news);
        if (screen)
            screen->filter();
        return screen;
    }

    void show(const kit::DeviceProfile &profile = kit::DeviceProfile::phone(),
              kit::Orientation orientation = kit::Orientation::Portrait)
    {
        harness = std::make_unique<kit::test::Harness>(profile, orientation);
        // A second show() puts the same screen under a new harness; reset the screen first to get
        // a fresh one.
        if (!screen)
            makeScreen();
        harness->setRootViewController(screen);
        harness->flush();
    }

    // Returns null when the collection view is missing, or when it has no cell of this type at the
    // index, so tests assert the result before using it. The screen itself must exist.
    NewCollectionViewCell *card(int index) const
    {
        kit::CollectionView *collection = screen->newsCollectionView();
        return collection ? dynamic_cast<NewCollectionViewCell *>(collection->cellForItemAtIndexPath(kit::IndexPath::forItem(index, 0)))
                          : nullptr;
    }

    Ref<ZLDataItem> item;
    Ref<ZLReport> report;
    Ref<ZLTab> tab;
    Ref<ZLNews> news;
    kit::Ref<NewsViewController> screen;
    std::unique_ptr<kit::test::Harness> harness;
};

} // namespace newstest
