/*
 * Gives the slicer tests a common fixture, together with builders for filter keys and counts and a
 * recorder for what the list reports. SetUp() loads the list inside its navigation container and
 * connects the recorder, but shows nothing yet. present() then puts the container up as a popover,
 * after which openRow() and detailOf() work on its rows. valueRow() and tapValue() take the values
 * screen as an argument, so they also serve one that was opened without the list.
 */
#pragma once

#include "parameters/FilterDetailedTableViewCell.h"
#include "parameters/ParametersRegistration.h"
#include "parameters/ZLFilterDetailedViewController.h"
#include "parameters/ZLFilterViewController.h"

#include "Model/FilterKey.h"
#include "Model/SkinFonts.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include "tests/support/TestEnvironment.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <vector>

namespace slicerstest {

// What the list hands its delegate, call by call.
struct FilterRecorder : ZLFilterViewControllerDelegate
{
    // Both arguments are kept as optionals, so a test can tell an absent hash from an empty one.
    struct Call
    {
        std::optional<QHash<QString, QStringList>> report;
        std::optional<QHash<FilterKeyRef, QStringList>> tab;
    };
    std::vector<Call> calls;
    // The leading :: is needed because the method has the same name as the class and hides it in
    // this scope.
    void ZLFilterViewController(::ZLFilterViewController *, const std::optional<QHash<QString, QStringList>> &didFilterReport,
                                const std::optional<QHash<FilterKeyRef, QStringList>> &tabDict) override
    {
        calls.push_back({didFilterReport, tabDict});
    }
};

// Takes the slicer ID before the column ID, the reverse of their order in initWithName(). Both are
// strings, so a mix-up would compile.
inline FilterKeyRef reportKey(const QString &name, const QString &slicerID, const QString &columnID = {},
                              bool single = false, const QString &dataType = QStringLiteral("System.String"))
{
    return FilterKey::initWithName(name, columnID, dataType, single, slicerID);
}

// A tab's key differs from a report's key in having an empty slicer ID, and it is not single
// select.
inline FilterKeyRef tabKey(const QString &name, const QString &columnID, const QString &dataType = QStringLiteral("System.String"))
{
    return FilterKey::initWithName(name, columnID, dataType, false, QStringLiteral(""));
}

// A null label gives an invalid colour, so a comparison with a skin colour fails instead of
// crashing.
inline QColor colorOf(const QLabel *label)
{
    return label ? label->palette().color(QPalette::WindowText) : QColor();
}

// Counts for every value, n rows each from 1 up.
inline QHash<QString, int> countsOf(const QStringList &values)
{
    QHash<QString, int> counts;
    int n = 0;
    // A repeated value keeps its last number, and the counter still moves on: "a", "b", "a" gives
    // a = 3 and b = 2.
    for (const QString &value : values)
        counts.insert(value, ++n);
    return counts;
}

// The slicer list's container from the storyboard, presented the way the report screen does:
// a popover at an anchor, the list its popover's delegate.
class SlicerScreenTest : public ::testing::Test
{
protected:
    // Runs once, before the first SetUp() asks the storyboard for these screens.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerFilterScreens();
    }

    // A derived fixture can pass another device profile; the tablet is the default.
    explicit SlicerScreenTest(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : harness(profile) {}

    void SetUp() override
    {
        harness.setRootViewController(root);
        anchor = new QWidget(root->view());
        anchor->setGeometry(root->view()->width() - 60, 20, 44, 44);
        anchor->show();
        container = std::dynamic_pointer_cast<kit::NavigationController>(
            kit::Storyboard::storyboardWithName(ZLFilterViewController::StoryboardName)
                ->instantiateViewControllerWithIdentifier(ZLFilterViewController::NavigationIdentifier));
        // The cast gives null for a missing or different controller. A fatal failure in SetUp()
        // makes GoogleTest skip the test body.
        ASSERT_NE(container, nullptr);
        ASSERT_FALSE(container->viewControllers().empty());
        list = std::dynamic_pointer_cast<ZLFilterViewController>(container->viewControllers().front());
        ASSERT_NE(list, nullptr);
        list->setDelegate(recorder);
    }

    // An ASSERT here leaves only this method, and the calling test goes on.
    void present()
    {
        // The style is set before the popover controller is requested and configured, and all of
        // that happens before the container is presented.
        container->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
        kit::PopoverPresentationController *popover = container->popoverPresentationController();
        ASSERT_NE(popover, nullptr);
        popover->setSourceView(anchor);
        popover->setPermittedArrowDirections(kit::PopoverArrowDirectionUp);
        popover->setPopoverDelegate(static_cast<kit::PopoverPresentationControllerDelegate *>(list.get()));
        root->present(container, true);
        harness.flush();
    }

    kit::TableViewCell *listRow(int section, int row) const
    {
        return list->filterTableView() ? list->filterTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(row, section)) : nullptr;
    }
    // A missing row or detail label reads "<no row>", which keeps it apart from an empty detail
    // text.
    QString detailOf(int section, int row) const
    {
        kit::TableViewCell *cell = listRow(section, row);
        return cell && cell->detailTextLabel() ? cell->detailTextLabel()->text() : QStringLiteral("<no row>");
    }

    // Opens the values screen of a row by tapping it.
    ZLFilterDetailedViewController *openRow(int section, int row)
    {
        kit::TableViewCell *cell = listRow(section, row);
        if (!cell || !harness.tap(cell))
            return nullptr;
        harness.flush();
        return dynamic_cast<ZLFilterDetailedViewController *>(container->topViewController());
    }

    static FilterDetailedTableViewCell *valueRow(ZLFilterDetailedViewController *values, int row)
    {
        return values && values->tableView()
                   ? dynamic_cast<FilterDetailedTableViewCell *>(values->tableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0)))
                   : nullptr;
    }
    // Flushes even after a failed tap. Look the row up again afterwards, since the tap may have
    // changed the table.
    bool tapValue(ZLFilterDetailedViewController *values, int row)
    {
        FilterDetailedTableViewCell *cell = valueRow(values, row);
        const bool tapped = cell && harness.tap(cell);
        harness.flush();
        return tapped;
    }

    // Declared first, so it is built before the controllers and destroyed after them.
    kit::test::Harness harness;
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
    // A child of the root view, which deletes it.
    QWidget *anchor = nullptr;
    kit::Ref<kit::NavigationController> container;
    kit::Ref<ZLFilterViewController> list;
    std::shared_ptr<FilterRecorder> recorder = std::make_shared<FilterRecorder>();
};

} // namespace slicerstest
