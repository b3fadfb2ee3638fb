/*
 * Runs the real directory screen over a small template built in the shared store. SetUp inserts
 * the template and the objects around it, the helpers add columns and rows, and show() saves,
 * creates the page if there is none yet and lays it out in a harness. sections() then turns the
 * grouped result back into one line of text for comparison. Tests put their data in place before
 * makeScreen() or show(), because the first filter runs there. TearDown lets go of the page before
 * the store objects it reads.
 */
#pragma once

// The employee directory over a small sample store: a directory template over a data item of
// people, with its grid columns, departments and social networks, in a tab of a report; a
// report screen stand-in that records what the directory asks of it.

#include "tests/Model/SharedStoreTest.h"

#include "templates/base/ZLTemplateDelegate.h"
#include "templates/lists/directory/DirectoryRegistration.h"
#include "templates/lists/directory/ZLPersonViewController.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDepartment.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLPersons.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSocialNetwork.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/test/Harness.h"

#include <map>
#include <memory>
#include <vector>

namespace directorytest {

using platform::store::Ref;

// Keeps the rows it is handed, in the order of the calls, so a test can check both which person
// was asked for and how often.
class RecordingReportScreen : public ZLTemplateDelegate
{
public:
    std::vector<Ref<ZLDIRow>> detailRows;
    std::vector<Ref<ZLDIRow>> launchedRows;

    // Says yes to the two operations recorded below and no to the rest. An override added to this
    // class needs its operation added here too.
    bool answers(Operation operation) const override
    {
        return operation == Operation::MoveToDetailedViewWithGridAndRow
               || operation == Operation::LaunchActionViewControllerWithActionAndRow;
    }
    void moveToDetailedViewWithGrid(const Ref<ZLTemplate> &, const Ref<ZLDIRow> &row) override { detailRows.push_back(row); }
    void launchActionViewControllerWithAction(const Ref<ZLAction> &, const Ref<ZLDIRow> &row) override
    {
        launchedRows.push_back(row);
    }
};

// Columns: C1 first, C2 middle, C3 last name, C4 job, C5 department, C6 phone, C7 mail,
// C8 picture, C9 and C10 links.
class DirectoryTest : public SharedStoreTest
{
protected:
    // GoogleTest calls this once per suite, before the suite's first test. The page registration
    // is also what lets the template dispatch create a person card.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerDirectoryPages();
    }

    void SetUp() override
    {
        SharedStoreTest::SetUp();
        // The base SetUp must have run by now, since main() supplies the store context these
        // objects are inserted into.
        item = main()->insert<ZLDataItem>();
        item->setDataItemID(QStringLiteral("DI_PEOPLE"));
        report = main()->insert<ZLReport>();
        report->setReportID(QStringLiteral("R1"));
        tab = main()->insert<ZLTab>();
        tab->setName(QStringLiteral("Team"));
        tab->setReport(report);
        persons = main()->insert<ZLPersons>();
        persons->setTemplateID(QStringLiteral("T_PEOPLE"));
        persons->setType(QStringLiteral("EmployeeDirectory"));
        persons->setDataItem(item);
        persons->setTab(tab);
        persons->setFirstNameColumnID(QStringLiteral("C1"));
        persons->setMiddleNameColumnID(QStringLiteral("C2"));
        persons->setLastNameColumnID(QStringLiteral("C3"));
        persons->setJobTitleColumnID(QStringLiteral("C4"));
        persons->setDepartmentTitleColumnID(QStringLiteral("C5"));
        // Phone and mail are named by grid column IDs, unlike the names and titles, which point
        // straight at data item columns. "GC_PHONE" leads to a grid column, and that one leads to
        // "C6"; the grid column is needed because it carries the phone type.
        persons->setPhoneGridColumnID(QStringLiteral("GC_PHONE"));
        persons->setEmailGridColumnID(QStringLiteral("GC_MAIL"));
        persons->setImageSourceColumnID(QStringLiteral("C8"));
        // Any kind other than "none" gives rows with pictures, so this is the setting most tests
        // run with.
        persons->setImageType(QStringLiteral("Avatar"));
    }

    // The order matters: the page and its harness go first because they still use the template,
    // then the references to store objects, and last the store itself.
    void TearDown() override
    {
        screen.reset();
        navigation.reset();
        harness.reset();
        persons = nullptr;
        tab = nullptr;
        report = nullptr;
        item = nullptr;
        SharedStoreTest::TearDown();
    }

    // Adds a column to the template under test. The ID doubles as the friendly name, and the phone
    // type is stored on columns of other types as well.
    Ref<ZLGridColumn> gridColumn(const QString &columnID, const QString &dataItemColumnID, const QString &type, int ordinal,
                                 const QString &phoneType = QStringLiteral("Mobile"))
    {
        Ref<ZLGridColumn> c = main()->insert<ZLGridColumn>();
        c->setColumnID(columnID);
        c->setDataItemColumnID(dataItemColumnID);
        c->setColumnType(type);
        c->setColumnFriendlyName(columnID);
        c->setOrdinal(ordinal);
        c->setPhoneType(phoneType);
        persons->addColumnsObject(c.get());
        return c;
    }

    // The phone and mail columns of the template.
    void standardColumns(const QString &phoneType = QStringLiteral("Mobile"))
    {
        gridColumn(QStringLiteral("GC_NAME"), QStringLiteral("C3"), QStringLiteral("Text"), 1);
        // The IDs here and in the next line have to match the ones SetUp gives the template, or
        // the swipe buttons will not find their columns. The ordinals 1 to 3 fix the order in the
        // card's table.
        gridColumn(QStringLiteral("GC_PHONE"), QStringLiteral("C6"), QStringLiteral("Phone"), 2, phoneType);
        gridColumn(QStringLiteral("GC_MAIL"), QStringLiteral("C7"), QStringLiteral("Email"), 3);
    }

    // A null title or an invalid colour leaves the field unset, while an empty title that is not
    // null is stored. Tests can thus tell a missing value from an empty one.
    Ref<ZLDepartment> department(const QString &title, const QColor &color)
    {
        Ref<ZLDepartment> d = main()->insert<ZLDepartment>();
        if (!title.isNull())
            d->setTitle(title);
        if (color.isValid())
            d->setColor(color);
        persons->addDepartmentsObject(d.get());
        return d;
    }

    // The type is stored exactly as given, so tests can use different spellings of one network.
    // The link itself is not here: the column ID says which cell of a person's row holds it.
    Ref<ZLSocialNetwork> network(const QString &type, const QString &linkColumnID)
    {
        Ref<ZLSocialNetwork> n = main()->insert<ZLSocialNetwork>();
        n->setType(type);
        n->setLinkColumnID(linkColumnID);
        persons->addSocialNetworksObject(n.get());
        return n;
    }

    // Inserts a row with one cell per map entry. The row ID is not checked, so calling this twice
    // with the same ID gives two separate rows, which one of the screen tests relies on.
    Ref<ZLDIRow> row(qint64 rowID, const std::map<QString, QString> &values)
    {
        Ref<ZLDIRow> r = main()->insert<ZLDIRow>();
        r->setRowID(rowID);
        r->setDataItem(item);
        for (const auto &[columnID, value] : values) {
            // Looks for the column before making it, so that the second and later rows share the
            // columns of the first. Otherwise the data item would collect a new "C1" for each
            // person.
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

    // A person by first name, last name, job and department.
    Ref<ZLDIRow> person(qint64 rowID, const QString &first, const QString &last, const QString &job = {},
                        const QString &departmentTitle = {}, const QString &phone = QStringLiteral("+1 206 555 0100"),
                        const QString &mail = QStringLiteral("someone@zenlark.example"))
    {
        // Omitted texts still get a cell with a null value, but there is no cell for the middle
        // name in C2. The "f" in C8 selects the female placeholder picture when the kind is
        // "Avatar".
        return row(rowID, {{QStringLiteral("C1"), first},
                           {QStringLiteral("C3"), last},
                           {QStringLiteral("C4"), job},
                           {QStringLiteral("C5"), departmentTitle},
                           {QStringLiteral("C6"), phone},
                           {QStringLiteral("C7"), mail},
                           {QStringLiteral("C8"), QStringLiteral("f")}});
    }

    // The page as the report screen makes it: created, filtered before its view exists, then
    // given its delegate.
    kit::Ref<ZLPersonViewController> makeScreen()
    {
        // Saves first, so the page starts from stored objects. The delegate is set after the first
        // filter, which therefore has to work without one. It is passed as a plain pointer to a
        // member of this fixture, which outlives the page.
        save();
        screen = ZLPersonViewController::initWithModelObject(persons);
        if (screen) {
            screen->filter();
            screen->setTemplateDelegate(&reportScreen);
        }
        return screen;
    }

    // Keeps a screen that makeScreen() has already made. A test that wants a fresh page within one
    // run has to reset the screen, navigation and harness itself.
    void show(const kit::DeviceProfile &profile = kit::DeviceProfile::phone())
    {
        harness = std::make_unique<kit::test::Harness>(profile);
        if (!screen)
            makeScreen();
        navigation = std::make_shared<kit::NavigationController>(screen);
        harness->setRootViewController(navigation);
        harness->flush();
        // Lets work that was queued on the main queue during loading run, and the second flush
        // then brings the layout up to date with its results.
        platform::dispatch::runMainFor(30);
        harness->flush();
    }

    // The section keys with their people's full names, as "A: Ann Adams, Bo Adams | B: ...".
    QString sections() const
    {
        QStringList parts;
        // Follows the key list and not the dictionary, because a QHash has no fixed order and the
        // resulting text would change from run to run.
        for (const QString &key : screen->sectionsKeys()) {
            QStringList names;
            for (const Ref<ZLDIRow> &r : screen->sectionsDict().value(key)) {
                const ContactViewModelRef model = screen->modelForRow(r.get());
                // A row without a model shows as "?", which keeps it apart from a person whose
                // name is empty.
                names << (model ? model->fullName() : QStringLiteral("?"));
            }
            parts << key + QStringLiteral(": ") + names.join(QStringLiteral(", "));
        }
        return parts.join(QStringLiteral(" | "));
    }

    // Declared before the screen that points to it, so it is destroyed after the screen even if
    // TearDown did not finish.
    RecordingReportScreen reportScreen;
    Ref<ZLDataItem> item;
    Ref<ZLReport> report;
    Ref<ZLTab> tab;
    Ref<ZLPersons> persons;
    kit::Ref<ZLPersonViewController> screen;
    kit::Ref<kit::NavigationController> navigation;
    std::unique_ptr<kit::test::Harness> harness;
};

} // namespace directorytest
