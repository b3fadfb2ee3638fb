/*
 * Builds rows of social network buttons from link dictionaries and checks what they show, what
 * they report when tapped and where they sit. A dictionary goes into ZLSocialStackView, which
 * makes SocialView buttons either for the entries it recognises or for all four networks. A click
 * on a button's action button ends at the row's delegate, here a recorder whose list of taps is
 * compared with the expected one. Tests on the shared fixture rely on its suite setup, which
 * registers the symbol font and the interface files before the first button is loaded.
 */
#include "ui/SocialView.h"
#include "ui/UiRegistration.h"
#include "ui/ZLSocialNetworkType.h"
#include "ui/ZLSocialStackView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Font.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace kit;

namespace {

// The defaulted equality compares network and link together, so whole vectors of taps can go into
// one EXPECT_EQ. Qt treats a null and an empty string as equal, so an expected QString() matches
// either.
struct Tap
{
    ZLSocialNet network;
    QString link;
    bool operator==(const Tap &) const = default;
};

// Both vectors grow by one entry per report, so entry i of rows is the sender of entry i in taps.
// Tests hold the recorder by shared_ptr because the row keeps its delegate weakly and would lose
// one that nobody else owns.
class TapRecorder : public ZLSocialStackViewDeleagte
{
public:
    void stackView(ZLSocialStackView *row, ZLSocialNet network, const QString &content) override
    {
        rows.push_back(row);
        taps.push_back({network, content});
    }
    // These pointers are compared for identity and not dereferenced.
    std::vector<ZLSocialStackView *> rows;
    std::vector<Tap> taps;
};

// The keys are the lower-case raw names, which both modes accept. QHash keeps no insertion order,
// so the button orders expected below come from the row and not from the order written here.
const QHash<QString, QString> allFour{
    {QStringLiteral("facebook"), QStringLiteral("https://facebook.example/ann")},
    {QStringLiteral("twitter"), QStringLiteral("https://twitter.example/ann")},
    {QStringLiteral("linkedin"), QStringLiteral("https://linkedin.example/in/ann")},
    {QStringLiteral("googleplus"), QStringLiteral("https://plus.example/+ann")},
};

// Keeps the order in which the row lists its buttons, so one comparison covers order, presence and
// number.
QStringList identifiersOf(const ZLSocialStackView &row)
{
    QStringList identifiers;
    // The loop variable does not hide the namespace of the same name: a name followed by :: is
    // looked up among namespaces and types, not variables.
    for (SocialView *view : row.buttonViews())
        identifiers << view::accessibilityIdentifier(view);
    return identifiers;
}

// Returns null when the row has no such button, as a filtered row does for a network without an
// entry. Callers that chain on the result directly use show-all rows, which hold all four.
SocialView *buttonNamed(const ZLSocialStackView &row, const QString &identifier)
{
    for (SocialView *view : row.buttonViews())
        if (view::accessibilityIdentifier(view) == identifier)
            return view;
    return nullptr;
}

class SocialLinks : public ::testing::Test
{
protected:
    // Runs once, before the first SocialLinks test, and not for the plain SocialNetworkType test,
    // which builds no views.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
    }
    // The expected pill colours are read from the skin, so a changed theme does not break the
    // tests. In show-all mode dark marks a network with a link and light one without.
    QColor dark = SkinManager::defaultManager().colors().socialEnabledColor();
    QColor light = SkinManager::defaultManager().colors().zenlarkSuperLightGrey();
    // The fixture is constructed anew for every test, so the recorder starts empty and a test may
    // drop it with reset().
    std::shared_ptr<TapRecorder> recorder = std::make_shared<TapRecorder>();
};

// The order of show-all rows. A filtered row with all four links runs the other way, from Google+
// to Facebook.
const QStringList fixedOrder{"IconFacebook", "IconTwitter", "IconLinkedIn", "IconGoogle+"};

} // namespace

TEST(SocialNetworkType, Networks_HaveTheirNamesOrdinalsAndIntegerForms)
{
    struct Case
    {
        ZLSocialNetworkType network;
        const char *raw;
        int ordinal;
        ZLSocialNet type;
        const char *identifier;
    } const cases[] = {
        {ZLSocialNetworkType::Facebook, "facebook", 1, ZLSocialNet::Facebook, "IconFacebook"},
        {ZLSocialNetworkType::Twitter, "twitter", 2, ZLSocialNet::Twitter, "IconTwitter"},
        {ZLSocialNetworkType::LinkedIn, "linkedin", 3, ZLSocialNet::LinkedIn, "IconLinkedIn"},
        {ZLSocialNetworkType::GooglePlus, "googleplus", 4, ZLSocialNet::GooglePlus, "IconGoogle+"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZLSocialNetworks::rawValue(c.network), QLatin1String(c.raw));
        EXPECT_EQ(ZLSocialNetworks::fromRawValue(QLatin1String(c.raw)), c.network);
        EXPECT_EQ(ZLSocialNetworks::ordinal(c.network), c.ordinal);
        EXPECT_EQ(ZLSocialNetworks::type(c.network), c.type);
        // Two numberings run side by side: ordinals start at 1 and the enum's integers at 0, so
        // LinkedIn has ordinal 3 but integer 2.
        EXPECT_EQ(int(c.type), c.ordinal - 1);
        EXPECT_EQ(ZLSocialNetworks::elementIdentifier(c.network), QLatin1String(c.identifier));
        // One character per glyph, which lets the font check in a later test look at position 0
        // alone.
        EXPECT_EQ(ZLSocialNetworks::glyph(c.network).size(), 1);
    }
    // Matching is exact. A different case, an inner space or an empty name gives no value instead
    // of falling back to some network.
    for (const char *other : {"Facebook", "TWITTER", "google plus", "", "myspace"})
        EXPECT_FALSE(ZLSocialNetworks::fromRawValue(QLatin1String(other))) << other;
    // Integers 0 to 3 are valid: 2 gives LinkedIn, while 4, one past the end, and -1 give no
    // value.
    EXPECT_EQ(ZLSocialNetworks::socialNetFromInt(2), ZLSocialNet::LinkedIn);
    EXPECT_FALSE(ZLSocialNetworks::socialNetFromInt(4));
    EXPECT_FALSE(ZLSocialNetworks::socialNetFromInt(-1));
    EXPECT_EQ(ZLSocialNetworks::allTypes().front(), ZLSocialNetworkType::Facebook);
    EXPECT_EQ(ZLSocialNetworks::allTypes().back(), ZLSocialNetworkType::GooglePlus);
}

TEST_F(SocialLinks, Rows_HoldTheButtonsOfTheirModeInOrderWithTheirTagsAndPills)
{
    // The modes treat the same dictionary differently. Filtered mode ignores the case of a key,
    // drops unknown keys such as "myspace" and keeps an entry whose link is empty. Show-all mode
    // has four buttons whatever the input and treats an empty link like a missing one.
    struct Case
    {
        const char *name;
        QHash<QString, QString> dict;
        bool showAll;
        QStringList identifiers;
        // In filtered mode a tag is the button's position. In show-all mode it is the position if
        // the network has a link and 0 otherwise: with a link for LinkedIn alone the tags are 0,
        // 0, 2, 0. A 0 therefore does not tell whether a link exists, since Facebook with a link
        // has it too.
        QList<int> tags;
        // This list and the next are indexed in step with tags, but each in one mode only, so the
        // other mode leaves it empty.
        QList<bool> darkPills;    // show-all only
        QStringList buttonNames;  // filtered only
    } const cases[] = {
        {"empty, show-all", {}, true, fixedOrder, {0, 0, 0, 0}, {false, false, false, false}, {}},
        {"empty, filtered", {}, false, {}, {}, {}, {}},
        {"capital key and unknown key, filtered",
         {{QStringLiteral("Facebook"), QStringLiteral("https://facebook.example/ann")}, {QStringLiteral("myspace"), QStringLiteral("x")}},
         false, {"IconFacebook"}, {0}, {}, {"BTN_facebook"}},
        // Show-all mode looks links up under the lower-case names only.
        {"capital key, show-all", {{QStringLiteral("Facebook"), QStringLiteral("https://facebook.example/ann")}}, true, fixedOrder,
         {0, 0, 0, 0}, {false, false, false, false}, {}},
        {"all four, filtered", allFour, false, {"IconGoogle+", "IconLinkedIn", "IconTwitter", "IconFacebook"}, {0, 1, 2, 3}, {},
         {"BTN_googleplus", "BTN_linkedin", "BTN_twitter", "BTN_facebook"}},
        {"all four, show-all", allFour, true, fixedOrder, {0, 1, 2, 3}, {true, true, true, true}, {}},
        {"empty twitter link, show-all", {{QStringLiteral("twitter"), QString()}, {QStringLiteral("linkedin"), QStringLiteral("https://l.example")}},
         true, fixedOrder, {0, 0, 2, 0}, {false, false, true, false}, {}},
        {"empty twitter link, filtered", {{QStringLiteral("twitter"), QString()}}, false, {"IconTwitter"}, {0}, {}, {"BTN_twitter"}},
    };
    for (const Case &c : cases) {
        ZLSocialStackView row(c.dict, c.showAll);
        EXPECT_EQ(row.showsAllIcons(), c.showAll) << c.name;
        EXPECT_EQ(row.originalDict(), c.dict) << c.name;
        EXPECT_EQ(identifiersOf(row), c.identifiers) << c.name;
        // Must stop the test on a mismatch, because the loop below indexes the buttons by the
        // number of expected tags.
        ASSERT_EQ(row.buttonViews().size(), c.tags.size()) << c.name;
        for (int i = 0; i < c.tags.size(); ++i) {
            SocialView *button = row.buttonViews().at(i);
            EXPECT_EQ(view::tag(button->actionButton()), c.tags.at(i)) << c.name << " #" << i;
            if (c.showAll) {
                EXPECT_EQ(view::backgroundColor(button->labelContainer()), c.darkPills.at(i) ? dark : light) << c.name << " #" << i;
                // Show-all buttons carry no name on the action button; the BTN_ names belong to
                // filtered mode.
                EXPECT_EQ(view::accessibilityIdentifier(button->actionButton()), QString()) << c.name;
            } else {
                EXPECT_EQ(view::accessibilityIdentifier(button->actionButton()), c.buttonNames.at(i)) << c.name;
                // The pill keeps the interface file's colour.
                EXPECT_EQ(view::backgroundColor(button->labelContainer()), dark) << c.name;
            }
        }
        EXPECT_EQ(view::backgroundColor(&row), QColor(Qt::transparent));
        EXPECT_TRUE(row.stackView());
    }
}

TEST_F(SocialLinks, Taps_ReportTheNetworkAndItsLinkOnlyForWiredButtons)
{
    // The key is present but its link is a null string, which is where the two modes part:
    // show-all reports nothing on a tap, filtered mode reports Twitter with an empty link.
    const QHash<QString, QString> emptyTwitter{{QStringLiteral("twitter"), QString()}};
    struct Case
    {
        const char *name;
        QHash<QString, QString> dict;
        bool showAll;
        QString tapped;
        std::vector<Tap> expected;
    } const cases[] = {
        {"filtered LinkedIn", allFour, false, "IconLinkedIn", {{ZLSocialNet::LinkedIn, allFour.value("linkedin")}}},
        {"show-all Google Plus", allFour, true, "IconGoogle+", {{ZLSocialNet::GooglePlus, allFour.value("googleplus")}}},
        {"show-all Facebook", allFour, true, "IconFacebook", {{ZLSocialNet::Facebook, allFour.value("facebook")}}},
        {"show-all empty link", emptyTwitter, true, "IconTwitter", {}},
        {"filtered empty link", emptyTwitter, false, "IconTwitter", {{ZLSocialNet::Twitter, QString()}}},
        {"show-all without links", {}, true, "IconLinkedIn", {}},
        {"filtered capital key", {{QStringLiteral("LinkedIn"), QStringLiteral("<b>ann</b>")}}, false, "IconLinkedIn",
         {{ZLSocialNet::LinkedIn, QStringLiteral("<b>ann</b>")}}},
    };
    for (const Case &c : cases) {
        // Hides the fixture's recorder, so taps from an earlier case cannot leak into this one. It
        // has to stay alive past the click, as the row does not keep it alive.
        auto recorder = std::make_shared<TapRecorder>();
        ZLSocialStackView row(c.dict, c.showAll);
        row.setDelegate(recorder);
        SocialView *button = buttonNamed(row, c.tapped);
        ASSERT_TRUE(button) << c.name;
        // click() runs the connected handlers before it returns, so the result can be checked on
        // the next line without showing the row or running an event loop.
        button->actionButton()->click();
        // The link arrives as it stood in the dictionary: the "<b>ann</b>" case expects its markup
        // unchanged.
        EXPECT_EQ(recorder->taps, c.expected) << c.name;
        for (ZLSocialStackView *reported : recorder->rows)
            EXPECT_EQ(reported, &row);
    }
}

// Shows that a show-all button looks its link up when tapped, not when built. Replacing the
// dictionary changes what taps report but leaves the buttons and their colours alone.
TEST_F(SocialLinks, ShowAllTap_ReadsTheDictionaryGivenSinceCreation)
{
    ZLSocialStackView row(allFour, true);
    row.setDelegate(recorder);
    QHash<QString, QString> withoutTwitter = allFour;
    withoutTwitter.remove(QStringLiteral("twitter"));
    withoutTwitter[QStringLiteral("facebook")] = QStringLiteral("https://facebook.example/new");
    row.setOriginalDict(withoutTwitter);
    // This button had a link at creation, but its entry is gone by now, so the tap finds nothing
    // to report.
    buttonNamed(row, "IconTwitter")->actionButton()->click();
    EXPECT_TRUE(recorder->taps.empty());
    buttonNamed(row, "IconFacebook")->actionButton()->click();
    // The extra parentheses are needed: without them the macro would split its arguments at the
    // commas inside the braces.
    EXPECT_EQ(recorder->taps, (std::vector<Tap>{{ZLSocialNet::Facebook, QStringLiteral("https://facebook.example/new")}}));
    // Nothing was rebuilt.
    EXPECT_EQ(view::backgroundColor(buttonNamed(row, "IconTwitter")->labelContainer()), dark);
}

TEST_F(SocialLinks, DelegateGone_TapsDoNothing)
{
    ZLSocialStackView row(allFour, false);
    row.setDelegate(recorder);
    std::weak_ptr<TapRecorder> weak = recorder;
    // Drops the one strong reference the test holds. If the row kept another, the weak pointer
    // would not expire.
    recorder.reset();
    EXPECT_TRUE(weak.expired()) << "the row holds its delegate weakly";
    EXPECT_EQ(row.delegate(), nullptr);
    row.buttonViews().first()->actionButton()->click();
    // The second way to have no delegate: none was ever set, in the other mode.
    ZLSocialStackView noDelegate(allFour, true);
    noDelegate.buttonViews().first()->actionButton()->click();
    // Those taps went nowhere and were not kept: a delegate that comes later hears only its own.
    for (ZLSocialStackView *shown : {&row, &noDelegate}) {
        auto later = std::make_shared<TapRecorder>();
        shown->setDelegate(later);
        // Checked before the next click, so a tap stored earlier and replayed by setDelegate would
        // show up here.
        EXPECT_TRUE(later->taps.empty());
        shown->buttonViews().first()->actionButton()->click();
        ASSERT_EQ(later->taps.size(), 1u);
        EXPECT_EQ(later->rows, std::vector<ZLSocialStackView *>{shown});
    }
}

TEST_F(SocialLinks, ButtonWithoutNetwork_ShowsTheFacebookGlyph)
{
    std::unique_ptr<SocialView> button(Nib::loadFirst<SocialView>(SocialView::NibName));
    ASSERT_TRUE(button);
    // Starting from LinkedIn proves that the Facebook look below comes from clearing the type and
    // is not just left over from loading.
    button->setType(ZLSocialNetworkType::LinkedIn);
    EXPECT_EQ(view::accessibilityIdentifier(button.get()), QStringLiteral("IconLinkedIn"));
    EXPECT_EQ(button->socialLabel()->text(), ZLSocialNetworks::glyph(ZLSocialNetworkType::LinkedIn));
    // After this the button answers that it has no type, yet its identifier and glyph are those of
    // Facebook. Code that needs the network must ask type() and not the label.
    button->setType(std::nullopt);
    EXPECT_FALSE(button->type());
    EXPECT_EQ(view::accessibilityIdentifier(button.get()), QStringLiteral("IconFacebook"));
    EXPECT_EQ(button->socialLabel()->text(), ZLSocialNetworks::glyph(ZLSocialNetworkType::Facebook));
    EXPECT_EQ(button->socialLabel()->font().family(), QStringLiteral("ZLSymbols_New"));
    EXPECT_EQ(kit::fontSize(button->socialLabel()->font()), 21);
    // Comparing the text would not notice a font that lacks the character, so the font itself is
    // asked.
    EXPECT_TRUE(QFontMetrics(button->socialLabel()->font()).inFont(ZLSocialNetworks::glyph(ZLSocialNetworkType::Facebook).at(0)));
    EXPECT_DOUBLE_EQ(button->labelContainer()->cornerRadius(), 14.0);
    EXPECT_TRUE(button->labelContainer()->masksToBounds());
}

// The default constructor leaves the row in show-all mode but without a stack view, so stackView()
// is null until something builds one.
TEST_F(SocialLinks, FromAnInterfaceFile_BuildsNoButtons)
{
    ZLSocialStackView row;
    EXPECT_TRUE(row.showsAllIcons());
    EXPECT_TRUE(row.buttonViews().isEmpty());
    EXPECT_FALSE(row.stackView());
    EXPECT_TRUE(row.originalDict().isEmpty());
    EXPECT_TRUE(row.typesArray().isEmpty());
}

TEST_F(SocialLinks, DemoViews_AreFacebookWiredAndTwoUnwired)
{
    // An empty filtered row has no types, so a tag of 0 points at nothing.
    ZLSocialStackView row({}, false);
    row.setDelegate(recorder);
    const QList<SocialView *> demo = row.demoViews();
    ASSERT_EQ(demo.size(), 3);
    EXPECT_EQ(view::accessibilityIdentifier(demo.at(0)), QStringLiteral("IconFacebook"));
    EXPECT_EQ(view::accessibilityIdentifier(demo.at(2)), QStringLiteral("IconLinkedIn"));
    for (SocialView *view : demo) {
        view->actionButton()->click();
        // The test deletes the button once its click has returned, so nothing still runs inside
        // it.
        delete view;
    }
    // The Facebook button is wired, but the empty row has no entry behind its tag.
    EXPECT_TRUE(recorder->taps.empty());
}

TEST_F(SocialLinks, Layout_CentresFixedButtonsOnePointApart)
{
    // Two devices and two modes give four runs, each with its own harness and root view.
    for (const DeviceProfile &profile : {DeviceProfile::phone(), DeviceProfile::tablet()}) {
        for (bool showAll : {true, false}) {
            test::Harness harness(profile);
            auto root = std::make_shared<ViewController>();
            harness.setRootViewController(root);
            // Given the root view as parent, the row is deleted with it and needs no delete here.
            auto *row = new ZLSocialStackView(showAll ? allFour : QHash<QString, QString>{{QStringLiteral("twitter"), QStringLiteral("t")},
                                                                                          {QStringLiteral("linkedin"), QStringLiteral("l")}},
                                              showAll, root->view());
            row->setGeometry(10, 120, root->view()->width() - 20, 60);
            row->show();
            // Pending layout has to be carried out before the button frames are read.
            harness.flush();
            const QList<SocialView *> buttons = row->buttonViews();
            ASSERT_EQ(buttons.size(), showAll ? 4 : 2);
            // Start values at the opposite ends, so the first button replaces both.
            int left = row->width(), right = 0;
            for (int i = 0; i < buttons.size(); ++i) {
                // Buttons may sit inside a nested view, so their origin is mapped into row
                // coordinates before frames are compared.
                const QRect frame(buttons.at(i)->mapTo(row, QPoint(0, 0)), buttons.at(i)->size());
                EXPECT_EQ(frame.size(), QSize(68, 40));
                EXPECT_EQ(frame.center().y(), QRect(0, 0, row->width(), 60).center().y());
                if (i > 0) {
                    const QRect previous(buttons.at(i - 1)->mapTo(row, QPoint(0, 0)), buttons.at(i - 1)->size());
                    // QRect::right() is left + width - 1, hence the extra 1. A button at 0 that is
                    // 68 wide has right() 67, so a neighbour at 69 gives 69 - 67 - 1 = 1, the
                    // smallest gap allowed.
                    EXPECT_GE(frame.left() - previous.right() - 1, 1);
                }
                left = std::min(left, frame.left());
                right = std::max(right, frame.right() + 1);
            }
            // For a centred group left + right equals the row width: 275 points in a row of 355
            // leave 40 on each side, and 40 + 315 = 355. With 274 points the odd remainder gives
            // 40 + 314 = 354, so a difference of 1 is accepted.
            EXPECT_LE(std::abs((left + right) - row->width()), 1) << left << " " << right << " " << row->width();
            // A real tap on the first button.
            auto recorder = std::make_shared<TapRecorder>();
            row->setDelegate(recorder);
            EXPECT_TRUE(harness.tap(buttons.first()->actionButton()));
            EXPECT_EQ(recorder->taps.size(), 1u);
        }
    }
}
