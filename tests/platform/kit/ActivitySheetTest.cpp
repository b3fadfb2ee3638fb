// The share sheet: the application's entries first, the platform's that suit the items, the
// excluded types left out, a chosen entry prepared and performed once the sheet has gone, Cancel
// choosing nothing; a sheet from the bottom on a phone, a popover on a tablet.

#include "platform/foundation/Dispatch.h"
#include "platform/kit/ActivityViewController.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/test/Harness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace kit;

namespace {

// An application entry that records what the sheet does with it. Its title differs from its type
// on purpose: exclusions go by type and choosing an entry goes by title, so a mix-up of the two
// would show.
class CountingActivity : public Activity
{
public:
    // The flag is the answer canPerform() gives whatever the items are. It has nothing to do with
    // the public counter performs, which counts the calls of perform().
    explicit CountingActivity(QString type, bool performs = true) : m_type(std::move(type)), m_performs(performs) {}
    QString activityType() const override { return m_type; }
    QString activityTitle() const override { return m_type + QStringLiteral(" title"); }
    bool canPerform(const QVariantList &) const override { return m_performs; }
    void prepare(const QVariantList &items) override
    {
        // Keeps a copy of the items, so they can be compared after the sheet has gone.
        prepared = items;
        ++prepares;
    }
    void perform() override { ++performs; }
    QVariantList prepared;
    int prepares = 0;
    int performs = 0;

private:
    QString m_type;
    bool m_performs;
};

// The harness is declared first, so it is built with its profile before the root exists, and the
// constructor body can use both.
struct SheetFixture
{
    explicit SheetFixture(const DeviceProfile &profile) : harness(profile) { harness.setRootViewController(root); harness.flush(); }
    test::Harness harness;
    Ref<ViewController> root = std::make_shared<ViewController>();
};

} // namespace

// The titles are worked out from items and exclusions alone, so the sheets here are neither
// presented nor given a harness.
TEST(ActivitySheet, EntriesFollowTheItems_AndTheExclusions)
{
    const QUrl link(QStringLiteral("https://a.example/"));
    auto mine = std::make_shared<CountingActivity>(QStringLiteral("mine"));
    // Its canPerform() says no, so its title may not turn up in any of the cases.
    auto unable = std::make_shared<CountingActivity>(QStringLiteral("unable"), false);
    struct Case
    {
        const char *name;
        QVariantList items;
        QStringList excluded;
        QStringList titles;
    };
    // A link and an image both get Copy and Save to File; a local file gets "Open with…" besides,
    // though nothing exists at its path. With no items the platform's entries all go, while the
    // application's stays because its canPerform() ignores the items.
    const Case cases[] = {
        {"a link", {link}, {}, {QStringLiteral("mine title"), QStringLiteral("Copy"), QStringLiteral("Save to File")}},
        {"an image", {QImage(4, 4, QImage::Format_RGB32)}, {}, {QStringLiteral("mine title"), QStringLiteral("Copy"), QStringLiteral("Save to File")}},
        {"a file", {QUrl::fromLocalFile(QStringLiteral("/any/where/report.png"))}, {},
         {QStringLiteral("mine title"), QStringLiteral("Copy"), QStringLiteral("Save to File"), QStringLiteral("Open with…")}},
        {"copy excluded", {link}, {ActivityType::CopyToPasteboard}, {QStringLiteral("mine title"), QStringLiteral("Save to File")}},
        {"the application's excluded", {link}, {QStringLiteral("mine")}, {QStringLiteral("Copy"), QStringLiteral("Save to File")}},
        {"no items", {}, {}, {QStringLiteral("mine title")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The two activities serve every case, which works because asking for titles doesn't
        // prepare or perform them.
        auto sheet = std::make_shared<ActivityViewController>(c.items, std::vector<std::shared_ptr<Activity>>{mine, unable});
        sheet->setExcludedActivityTypes(c.excluded);
        EXPECT_EQ(sheet->entryTitles(), c.titles);
    }
}

TEST(ActivitySheet, AChosenEntryIsPreparedAndPerformedOnce_CancelChoosesNothing)
{
    for (const auto &profile : {DeviceProfile::phone(), DeviceProfile::tablet()}) {
        SCOPED_TRACE(profile.idiom == UserInterfaceIdiom::Pad ? "tablet" : "phone");
        SheetFixture f(profile);
        const QUrl link(QStringLiteral("https://a.example/page"));
        auto mine = std::make_shared<CountingActivity>(QStringLiteral("mine"));
        auto sheet = std::make_shared<ActivityViewController>(QVariantList{link}, std::vector<std::shared_ptr<Activity>>{mine});
        // The sheet is not told the profile; it takes its style from the device the fixture has
        // set up, so the fixture must come before it.
        EXPECT_EQ(sheet->modalPresentationStyle() == ModalPresentationStyle::Popover, profile.idiom == UserInterfaceIdiom::Pad);
        // The root's view is its parent and deletes it.
        auto *anchor = new QPushButton(QStringLiteral("Share"), f.root->view());
        anchor->setGeometry(200, 400, 60, 30);
        anchor->show();
        // The controller can be null, as a sheet that isn't a popover needs no source. The source
        // is set before presenting, which is when the popover is placed.
        if (PopoverPresentationController *popover = sheet->popoverPresentationController())
            popover->setSourceView(anchor);
        f.root->present(sheet, false);
        f.harness.flush();
        EXPECT_EQ(f.harness.currentActivitySheet(), sheet.get());
        if (profile.idiom == UserInterfaceIdiom::Pad) {
            ASSERT_TRUE(f.harness.currentPopover());
            EXPECT_EQ(f.harness.currentPopover()->sourceView(), anchor);
        }
        // Cancel comes after the entries on both devices.
        EXPECT_EQ(f.harness.alertActionTitles().last(), QStringLiteral("Cancel"));
        ASSERT_TRUE(f.harness.chooseActivityEntry(QStringLiteral("mine title")));
        // The entry performs only once the sheet has gone, so the test waits for it. It waits for
        // more than 0 and then checks for exactly 1 after another flush, so that a second call
        // would be caught.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return mine->performs > 0; }, 20000));
        f.harness.flush();
        EXPECT_EQ(mine->prepares, 1);
        EXPECT_EQ(mine->performs, 1);
        EXPECT_EQ(mine->prepared, QVariantList{link});
        EXPECT_FALSE(f.harness.currentActivitySheet());

        // Reuses the same activity, whose counters stand at 1 by now, so any call made by
        // cancelling would raise them to 2.
        auto again = std::make_shared<ActivityViewController>(QVariantList{link}, std::vector<std::shared_ptr<Activity>>{mine});
        f.root->present(again, false);
        f.harness.flush();
        ASSERT_TRUE(f.harness.triggerAlertAction(QStringLiteral("Cancel")));
        // Nothing signals that an entry was not prepared, so the test lets the main queue run for
        // a while to give a late call the chance to show.
        platform::dispatch::runMainFor(400);
        f.harness.flush();
        EXPECT_EQ(mine->prepares, 1) << "Cancel prepares nothing";
        // With no sheet up, choosing reports false instead of failing.
        EXPECT_FALSE(f.harness.chooseActivityEntry(QStringLiteral("nothing of that name")));
    }
}

TEST(ActivitySheet, CopyPutsTheLinkOnTheClipboard_SaveToFileHandsTheItemsOn)
{
    SheetFixture f(DeviceProfile::phone());
    const QUrl link(QStringLiteral("https://a.example/copied"));
    QVariantList saved;
    // The handler is static and captures a local by reference, so it has to be taken out before
    // the test ends.
    ActivityViewController::setSaveToFileHandler([&](const QVariantList &items) { saved = items; });
    auto sheet = std::make_shared<ActivityViewController>(QVariantList{link}, std::vector<std::shared_ptr<Activity>>{});
    f.root->present(sheet, false);
    f.harness.flush();
    ASSERT_TRUE(f.harness.chooseActivityEntry(QStringLiteral("Copy")));
    // The clipboard may hold text from before the test; this link's path is used nowhere else in
    // these tests, so only the entry can have put it there.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return QGuiApplication::clipboard()->text() == link.toString(); }, 20000));

    auto second = std::make_shared<ActivityViewController>(QVariantList{link}, std::vector<std::shared_ptr<Activity>>{});
    f.root->present(second, false);
    f.harness.flush();
    // The handler gets the items just as the sheet was given them; the sheet itself writes no
    // file.
    ASSERT_TRUE(f.harness.chooseActivityEntry(QStringLiteral("Save to File")));
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return !saved.isEmpty(); }, 20000));
    EXPECT_EQ(saved, QVariantList{link});
    ActivityViewController::setSaveToFileHandler({});

    // Mail shows while mail can be sent, with the link as the body.
    bool canSend = false;
    QString body;
    // The second callable is asked whether mail can be sent. It reads canSend by reference, so
    // changing the variable is enough for the next sheet.
    ActivityViewController::setMailHandler([&](const QString &, const QString &text) { body = text; }, [&] { return canSend; });
    auto withoutMail = std::make_shared<ActivityViewController>(QVariantList{link}, std::vector<std::shared_ptr<Activity>>{});
    EXPECT_FALSE(withoutMail->entryTitles().contains(QStringLiteral("Mail")));
    canSend = true;
    // A new sheet made after the change, so the expected titles don't depend on whether an
    // existing sheet would take notice.
    auto withMail = std::make_shared<ActivityViewController>(QVariantList{link}, std::vector<std::shared_ptr<Activity>>{});
    // value(0) gives an empty string for an empty list, so a missing entry fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(withMail->entryTitles().value(0), QStringLiteral("Mail"));
    f.root->present(withMail, false);
    f.harness.flush();
    ASSERT_TRUE(f.harness.chooseActivityEntry(QStringLiteral("Mail")));
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return !body.isEmpty(); }, 20000));
    EXPECT_EQ(body, link.toString());
    // Both callables capture locals, so they must not outlive the test.
    ActivityViewController::setMailHandler({});
}
