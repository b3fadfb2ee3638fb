// The server edit form as it opens: over its four modes, the skin's gateway method, its gateway
// use and environment flags and a built-in authentication address or none, which rows show,
// what is filled, what is locked and where the keyboard goes; the fields' looks, the growing
// label and address views, the Return chain, managed defaults and stored values that are no
// dictionaries of texts.

#include "tests/settings/ServerEditTestSupport.h"

#include "Model/SkinColors.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace serveredittest {
namespace setuptests {

// Opens the server edit form through the shared fixture and compares its widgets with expectations
// worked out from the same inputs. Each test prepares the outside state first, that is skin
// values, gateway values stored per address, camera or managed configuration, then passes a
// FormState to open and reads the form back. Skin, stored values and state must be in place before
// open, because the checks look at the form as it first appears. What Done delivers is read from
// the reports of the fixture's list, and refusals from the harness's alert message. The last part
// runs the form under two device profiles and saves pictures of it.
const QString kOtherGateway = QStringLiteral("https://gw.north.example/token");
const QString kOtherPublisher = QStringLiteral("https://north.example/");

// EditGateway and EditBuiltInGateway give the same FormState except for editUrl, so a difference
// between their results comes from the address alone.
enum class Mode { AddPublisher, AddGateway, EditPublisher, EditGateway, EditBuiltInGateway };

struct ModeCase
{
    const char *name;
    Mode mode;
};

// The loops below run over this table, not over the enum, so a new Mode is tested there once it
// has a row here. The names end up in failure traces.
const ModeCase kModes[] = {
    {"add publisher", Mode::AddPublisher},
    {"add authentication server", Mode::AddGateway},
    {"edit publisher", Mode::EditPublisher},
    {"edit authentication server", Mode::EditGateway},
    {"edit built-in authentication server", Mode::EditBuiltInGateway},
};

// Builds the input for one mode. The add modes leave editUrl unset, and that, not an empty string,
// is what marks an addition; the edit modes set it to a key of names, so the form can look up a
// label.
FormState stateFor(Mode mode)
{
    FormState state;
    const QMap<QString, QString> names{{kOtherPublisher, QStringLiteral("North")},
                                       {kOtherGateway, QStringLiteral("North gateway")},
                                       {kBuiltInGateway, QStringLiteral("Default")}};
    // All three labels are forbidden in each mode, the edited entry's own included. The form has
    // to release that one itself: editing the publisher "North" should leave "North gateway" and
    // "Default".
    state.disAllowedNames = {QStringLiteral("North"), QStringLiteral("North gateway"), QStringLiteral("Default")};
    switch (mode) {
    case Mode::AddPublisher:
        state.title = ServerEditViewController::AddPublisherTitle;
        // An addition is barred from the addresses of both server kinds, while the edit modes
        // below list just the addresses of their own kind.
        state.disAllowedUrls = {kBuiltInPublisher, kOtherPublisher, kBuiltInGateway, kOtherGateway};
        break;
    case Mode::AddGateway:
        state.title = ServerEditViewController::AddGatewayTitle;
        state.isGatewayServer = true;
        state.disAllowedUrls = {kBuiltInPublisher, kOtherPublisher, kBuiltInGateway, kOtherGateway};
        break;
    case Mode::EditPublisher:
        state.title = ServerEditViewController::EditPublisherTitle;
        state.namesDict = names;
        state.editUrl = kOtherPublisher;
        state.disAllowedUrls = {kBuiltInPublisher, kOtherPublisher};
        break;
    case Mode::EditGateway:
        state.title = ServerEditViewController::EditGatewayTitle;
        state.isGatewayServer = true;
        state.namesDict = names;
        state.editUrl = kOtherGateway;
        state.disAllowedUrls = {kBuiltInGateway, kOtherGateway};
        break;
    case Mode::EditBuiltInGateway:
        state.title = ServerEditViewController::EditGatewayTitle;
        state.isGatewayServer = true;
        state.namesDict = names;
        // This is the address that SkinValues can also carry as gatewayUrl; the match between the
        // two makes the entry the built-in one.
        state.editUrl = kBuiltInGateway;
        state.disAllowedUrls = {kBuiltInGateway, kOtherGateway};
        break;
    }
    return state;
}

// The three switches that decide, together with isGatewayServer, whether the gateway fields show.
struct FlagCase
{
    const char *name;
    bool supported;
    bool useGateway;
    bool environment;
};

// The first row has all switches on and each later row turns exactly one off, so a form that
// ignored one of them would fail in that row.
const FlagCase kFlags[] = {
    {"gateway used, environment on", true, true, true},
    {"gateway not used", true, false, true},
    {"environment off", true, true, false},
    {"gateway not supported", false, true, true},
};

// The method is a QVariant so that a skin with no method at all can be told from one with a text.
struct MethodCase
{
    const char *name;
    QVariant method;
};

// "tag" and "TAG" must behave alike, which pins a comparison without regard to case; "zl" and the
// absent method must both leave the environment section closed.
const MethodCase kMethods[] = {
    {"tag", QStringLiteral("tag")},
    {"TAG", QStringLiteral("TAG")},
    {"zl", QStringLiteral("zl")},
    {"none", QVariant()},
};

// Gathers the views that must show or hide as one. separatorView and separatorView2 are left out
// because they stay visible whatever the flags say. The pointers are borrowed from the form and
// are of use only while it lives.
std::vector<QWidget *> gatewayGroup(const ServerEditViewController &form)
{
    return {form.envTextField(), form.verTextField(), form.separatorView3(), form.clientIDTextField(), form.clientSecretTextField(),
            form.sep3(), form.sep4(), form.sep5()};
}

// Stores four values under one address, each made from the tag and its own suffix. "north" gives
// "north-env", "north-ver", "north-cid" and "north-secret", so a value in the wrong field, or
// taken from the wrong address, shows up in the comparison.
void storeValuesFor(const QString &url, const QString &tag)
{
    ZLCredentialHelper::addTagEnvironmet(tag + QStringLiteral("-env"), url);
    ZLCredentialHelper::addTagVersion(tag + QStringLiteral("-ver"), url);
    ZLCredentialHelper::addTagCID(tag + QStringLiteral("-cid"), url);
    ZLCredentialHelper::addTagCS(tag + QStringLiteral("-secret"), url);
}

using ServerEditSetupTest = ServerEditTest;

// Covers 2 address settings, 4 methods, 4 flag rows and 5 modes, which makes 160 forms.
// Expectations are computed from the inputs instead of listed, so a changed rule is changed in one
// expression. ASSERT_TRUE leaves the whole test, so a form that fails to open ends the remaining
// combinations too.
TEST_F(ServerEditSetupTest, SetUp_OverModesMethodsFlagsAndBuiltInAddress)
{
    for (const bool withBuiltIn : {true, false}) {
        for (const MethodCase &method : kMethods) {
            for (const FlagCase &flags : kFlags) {
                SkinValues skin;
                skin.gatewayMethod = method.method;
                // An invalid QVariant stands for a skin without an authentication address; the
                // entry with kBuiltInGateway must then be treated like an ordinary one.
                skin.gatewayUrl = withBuiltIn ? QVariant(kBuiltInGateway) : QVariant();
                skin.gatewaySupported = flags.supported;
                skin.useGateway = flags.useGateway;
                skin.gatewayEnvironment = flags.environment;
                // Applied once for the five modes that follow, and before the first of them opens
                // its form.
                applySkin(skin);
                for (const ModeCase &mode : kModes) {
                    // Gives a trace such as "edit publisher / gateway not used / TAG / no built-in
                    // address", without which a failure could not be tied to its combination.
                    SCOPED_TRACE(QStringLiteral("%1 / %2 / %3 / %4")
                                     .arg(QLatin1String(mode.name), QLatin1String(flags.name), QLatin1String(method.name),
                                          withBuiltIn ? QStringLiteral("built-in address") : QStringLiteral("no built-in address"))
                                     .toStdString());
                    // Stored values outlast a form, so they are cleared and written again for each
                    // pass. Both gateways get values, which forces the form to choose by address
                    // and not merely find something.
                    clearGatewayValues();
                    storeValuesFor(kOtherGateway, QStringLiteral("north"));
                    storeValuesFor(kBuiltInGateway, QStringLiteral("builtin"));
                    const FormState state = stateFor(mode.mode);
                    const auto form = open(state);
                    ASSERT_TRUE(form);

                    // An absent method becomes an empty string here and so counts as not "tag".
                    const bool tag = method.method.toString().toLower() == QStringLiteral("tag");
                    // The method plays no part in this: the environment section and the gateway
                    // group open and close independently, so one may show without the other.
                    const bool groupShown = state.isGatewayServer && flags.supported && flags.useGateway && flags.environment;
                    const bool edits = state.editUrl.has_value();
                    // Being built in needs both the mode and a skin that names the address. With
                    // no address in the skin, the same entry has nothing locked.
                    const bool builtIn = withBuiltIn && mode.mode == Mode::EditBuiltInGateway;

                    EXPECT_EQ(form->title(), state.title);
                    // The environment section.
                    EXPECT_EQ(form->environmentView()->isHidden(), !tag);
                    // The height constant is checked besides the hidden flag, since a view could
                    // be hidden and still keep its height, or be shown at height 0.
                    if (tag)
                        EXPECT_GT(form->environmentViewHeight()->constant(), 0);
                    else
                        EXPECT_EQ(form->environmentViewHeight()->constant(), 0);
                    // The gateway group, all eight views together.
                    for (QWidget *view : gatewayGroup(*form))
                        EXPECT_EQ(view->isHidden(), !groupShown) << view->objectName().toStdString();
                    // These two must stay visible in all combinations, unlike separatorView3,
                    // which belongs to the gateway group.
                    EXPECT_FALSE(form->separatorView()->isHidden());
                    EXPECT_FALSE(form->separatorView2()->isHidden());
                    // What is filled.
                    EXPECT_EQ(form->urlTextField()->text(), state.editUrl.value_or(QString()));
                    // Stays null for additions; Qt treats a null and an empty QString as equal, so
                    // the comparison with an empty field holds.
                    QString expectedLabel;
                    if (edits)
                        expectedLabel = state.namesDict.value(*state.editUrl);
                    EXPECT_EQ(form->nameTextField()->text(), expectedLabel);
                    // Values are expected only when the fields show and an entry is edited. The
                    // choice depends on the mode, not on builtIn: without a built-in address in
                    // the skin, the stored "builtin" values must still be filled for that address.
                    const QString stored = !groupShown || !edits ? QString()
                                           : mode.mode == Mode::EditBuiltInGateway ? QStringLiteral("builtin")
                                                                                   : QStringLiteral("north");
                    // Returns empty for an empty prefix; plain joining would give "-env" and
                    // expect text in a field that must be blank.
                    const auto filled = [&](const char *suffix) {
                        return stored.isEmpty() ? QString() : stored + QLatin1String(suffix);
                    };
                    EXPECT_EQ(form->envTextField()->text(), filled("-env"));
                    EXPECT_EQ(form->verTextField()->text(), filled("-ver"));
                    EXPECT_EQ(form->clientIDTextField()->text(), filled("-cid"));
                    EXPECT_EQ(form->clientSecretTextField()->text(), filled("-secret"));
                    // The offset follows the editing of an entry with its fields shown: 8 for an
                    // edit, 0 for an addition even though its fields are visible.
                    EXPECT_EQ(form->envTop()->constant(), groupShown && edits ? 8 : 0);
                    // Locks: the built-in server's address and QR button always, its label
                    // where the gateway group shows.
                    EXPECT_EQ(isTouchLocked(form->urlTextField()), builtIn);
                    EXPECT_EQ(isTouchLocked(form->qrButton()), builtIn);
                    EXPECT_EQ(form->qrButton()->isEnabled(), !builtIn);
                    EXPECT_EQ(isTouchLocked(form->nameTextField()), builtIn && groupShown);
                    // The entry's own label and address are allowed again, once.
                    QStringList names = state.disAllowedNames;
                    QStringList urls = state.disAllowedUrls;
                    if (edits) {
                        // editUrl may be dereferenced because edits is true here. For the built-in
                        // mode "Default" goes, leaving "North" and "North gateway" in their old
                        // order, which the list comparison also checks.
                        names.removeOne(state.namesDict.value(*state.editUrl));
                        urls.removeOne(*state.editUrl);
                    }
                    EXPECT_EQ(form->disAllowedNames(), names);
                    EXPECT_EQ(form->disAllowedUrls(), urls);
                    // First focus: the label, unless the entry is the skin's built-in address
                    // (two absent addresses being the same).
                    const bool focus = withBuiltIn ? !(edits && *state.editUrl == kBuiltInGateway) : edits;
                    EXPECT_EQ(form->nameTextField()->hasFocus(), focus);

                    // The form is dismissed and the harness flushed before the next open, so that
                    // a pass does not begin with the previous form still up.
                    list->dismiss(false);
                    harness.flush();
                }
            }
        }
    }
}

// Opens the built-in entry without a label of its own and taps Done unchanged. The form must
// supply the label, release it from the forbidden names and report the edit without an alert.
TEST_F(ServerEditSetupTest, BuiltInGatewayWithGroupShown_ShowsDefaultLabelAndAcceptsIt)
{
    applySkin(SkinValues());
    storeValuesFor(kBuiltInGateway, QStringLiteral("builtin"));
    FormState state = stateFor(Mode::EditBuiltInGateway);
    // With the dictionary entry gone, the "Default" expected below cannot come from namesDict.
    state.namesDict.remove(kBuiltInGateway);
    state.disAllowedNames = {QStringLiteral("Default"), QStringLiteral("North")};
    const auto form = open(state);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->nameTextField()->text(), QStringLiteral("Default"));
    // The label the form supplied must be released as well; left in the list, it would be refused
    // on Done as already existing.
    EXPECT_EQ(form->disAllowedNames(), QStringList{QStringLiteral("North")});
    EXPECT_FALSE(form->nameTextField()->hasFocus());
    // A tap on the locked address view does not give it the keyboard.
    harness.tap(form->urlTextField());
    EXPECT_FALSE(form->urlTextField()->hasFocus());
    // The gateway fields stay editable.
    EXPECT_FALSE(isTouchLocked(form->clientIDTextField()));
    tapDone(*form);
    EXPECT_TRUE(harness.alertMessage().isEmpty());
    // ASSERT and not EXPECT, because the lines below index the first report.
    ASSERT_EQ(list->reports.size(), 1u);
    EXPECT_EQ(list->reports[0].operation, QStringLiteral("editGatewayUrl"));
    EXPECT_EQ(list->reports[0].label, QStringLiteral("Default"));
    EXPECT_EQ(list->reports[0].url, kBuiltInGateway);
}

// Two entries share the label "North". Only the first occurrence is released as the edited entry's
// own; the second stands for the other entry, so even an unchanged label is refused and nothing is
// reported.
TEST_F(ServerEditSetupTest, SharedLabel_SecondOccurrenceStaysForbidden)
{
    FormState state = stateFor(Mode::EditPublisher);
    state.disAllowedNames = {QStringLiteral("North"), QStringLiteral("Default"), QStringLiteral("North")};
    const auto form = open(state);
    ASSERT_TRUE(form);
    // The extra parentheses are needed because braces do not shield commas from the preprocessor,
    // which would split the list into further macro arguments.
    EXPECT_EQ(form->disAllowedNames(), (QStringList{QStringLiteral("Default"), QStringLiteral("North")}));
    tapDone(*form);
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("North already exists Please choose different server label."));
    EXPECT_TRUE(list->reports.empty());
}

// Label and address are released separately: without a label the forbidden names keep all three
// entries, yet the entry's own address is still taken off its list.
TEST_F(ServerEditSetupTest, EditedEntryWithoutLabel_LabelEmpty_AddressStillAllowed)
{
    FormState state = stateFor(Mode::EditPublisher);
    state.namesDict.remove(kOtherPublisher);
    const auto form = open(state);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->nameTextField()->text().isEmpty());
    EXPECT_FALSE(form->disAllowedUrls().contains(kOtherPublisher));
    EXPECT_EQ(form->disAllowedNames(), state.disAllowedNames);
}

// An editUrl that is set but empty still counts as an edit, so the label is looked up under the
// empty key. The stored values are not filled, however, and envTop stays 0 as for an addition.
TEST_F(ServerEditSetupTest, EmptyEditUrl_EditedButNothingFilled)
{
    storeValuesFor(QString(), QStringLiteral("blank"));
    FormState state = stateFor(Mode::EditGateway);
    state.editUrl = QString();
    state.namesDict.insert(QString(), QStringLiteral("Blank"));
    const auto form = open(state);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->urlTextField()->text().isEmpty());
    EXPECT_EQ(form->nameTextField()->text(), QStringLiteral("Blank"));
    EXPECT_TRUE(form->envTextField()->text().isEmpty());
    EXPECT_TRUE(form->clientSecretTextField()->text().isEmpty());
    EXPECT_EQ(form->envTop()->constant(), 0);
}

// Each field is filled on its own: a missing secret neither blanks the other three nor takes away
// the offset of 8.
TEST_F(ServerEditSetupTest, StoredSecretMissing_OtherValuesShown)
{
    ZLCredentialHelper::addTagEnvironmet(QStringLiteral("qa"), kOtherGateway);
    ZLCredentialHelper::addTagVersion(QStringLiteral("3"), kOtherGateway);
    ZLCredentialHelper::addTagCID(QStringLiteral("cid"), kOtherGateway);
    const auto form = open(stateFor(Mode::EditGateway));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->envTextField()->text(), QStringLiteral("qa"));
    EXPECT_EQ(form->verTextField()->text(), QStringLiteral("3"));
    EXPECT_EQ(form->clientIDTextField()->text(), QStringLiteral("cid"));
    EXPECT_TRUE(form->clientSecretTextField()->text().isEmpty());
    EXPECT_EQ(form->envTop()->constant(), 8);
}

// Gives four storage keys content of four wrong shapes: a number as value, an array, a plain
// string and a nested dictionary. The form must open and show none of it.
TEST_F(ServerEditSetupTest, StoredValuesThatAreNoTextDictionaries_LeaveFieldsEmpty)
{
    // The writes are asserted, since after a failed one the fields would be empty for the wrong
    // reason. A QVariant holding 5 converts to "5" on request, so an empty field shows that the
    // number was not turned into text.
    ASSERT_TRUE(Coffer::setDict({{kOtherGateway, 5}}, QStringLiteral("zlgatecid")));
    ASSERT_TRUE(Coffer::setArray({kOtherGateway, QStringLiteral("x")}, QStringLiteral("zlgatecss")));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("plain"), QStringLiteral("zlgatevers")));
    ASSERT_TRUE(Coffer::setDict({{kOtherGateway, QVariantMap{{QStringLiteral("a"), 1}}}}, QStringLiteral("zlgateenv")));
    const auto form = open(stateFor(Mode::EditGateway));
    ASSERT_TRUE(form);
    for (kit::TextField *field : {form->envTextField(), form->verTextField(), form->clientIDTextField(), form->clientSecretTextField()})
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
}

// Runs each mode with and without a camera. Collapsing follows the camera and enabling follows the
// mode, so a collapsed button can still be enabled.
TEST_F(ServerEditSetupTest, NoCamera_QRButtonCollapsedInEveryMode)
{
    for (const bool camera : {false, true}) {
        platform::camera::setCameraAvailableOverride(camera);
        for (const ModeCase &mode : kModes) {
            SCOPED_TRACE(std::string(mode.name) + (camera ? " with camera" : " without camera"));
            const auto form = open(stateFor(mode.mode));
            ASSERT_TRUE(form);
            // Lets the layout settle before the button's real height is read.
            harness.flush();
            // Comparing "is zero" with "no camera" checks both directions without fixing the
            // height of a visible button. The constraint is checked here and the resulting
            // geometry on the next line.
            EXPECT_EQ(form->qrButtonHeight()->constant() == 0, !camera);
            EXPECT_EQ(form->qrButton()->height() == 0, !camera);
            // Disabled only for the built-in authentication server, whose address stays.
            EXPECT_EQ(form->qrButton()->isEnabled(), mode.mode != Mode::EditBuiltInGateway);
            list->dismiss(false);
            harness.flush();
        }
    }
}

// Expected colours are read from the skin rather than written out, so the test keeps holding when
// the skin's palette changes.
TEST_F(ServerEditSetupTest, Fields_PlaceholdersColoursFontsAndSecretMasked)
{
    const auto form = open(stateFor(Mode::AddGateway));
    ASSERT_TRUE(form);
    SkinManager &skin = SkinManager::defaultManager();
    const QColor placeholder = skin.colors().loginColors().textfiledsPlaceHolder();
    const QColor text = skin.colors().generalTextColor();
    EXPECT_EQ(form->nameTextField()->placeholder(), QStringLiteral("Server Label"));
    // Only the beginning is compared, which leaves the rest of the sample address free to change.
    EXPECT_TRUE(form->urlTextField()->placeholder().startsWith(QStringLiteral("https://")));
    for (kit::GrowingTextView *view : {form->nameTextField(), form->urlTextField()}) {
        EXPECT_EQ(view->placeholderColor(), placeholder);
        EXPECT_EQ(view->textColor(), text);
        // This is the cap that LongLabel_GrowsToSeventyFivePoints_ThenScrolls measures on a
        // laid-out form.
        EXPECT_EQ(view->maxHeight(), 75);
        EXPECT_TRUE(view->hasDelegate());
    }
    const std::pair<kit::TextField *, const char *> fields[] = {{form->clientIDTextField(), "Client ID"},
                                                                  {form->clientSecretTextField(), "Client Secret"},
                                                                  {form->envTextField(), "Routing Environment"},
                                                                  {form->verTextField(), "Version"}};
    for (const auto &[field, expected] : fields) {
        EXPECT_EQ(field->placeholderText(), QLatin1String(expected));
        EXPECT_EQ(field->palette().color(QPalette::PlaceholderText), placeholder);
        EXPECT_EQ(field->palette().color(QPalette::Text), text);
        EXPECT_TRUE(field->hasDelegate());
    }
    EXPECT_EQ(form->placeholderAttributes().foregroundColor, placeholder);
    // The secret is masked before anything fills it; the others are not.
    EXPECT_EQ(form->clientSecretTextField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->clientIDTextField()->echoMode(), QLineEdit::Normal);
    const QColor separator = skin.colors().cellSeparatorColor();
    for (QWidget *line : {form->separatorView(), form->separatorView2(), form->separatorView3(), form->sep3(), form->sep4(), form->sep5()})
        EXPECT_EQ(kit::view::backgroundColor(line), separator) << line->objectName().toStdString();
    EXPECT_TRUE(form->disablesAutomaticKeyboardDismissal());
    // The setter must have no effect: the form goes on answering true after being told false.
    form->setDisablesAutomaticKeyboardDismissal(false);
    EXPECT_TRUE(form->disablesAutomaticKeyboardDismissal());
}

// Follows the label view up to its cap and back again, and checks that the address row moves with
// it.
TEST_F(ServerEditSetupTest, LongLabel_GrowsToSeventyFivePoints_ThenScrolls)
{
    const auto form = open(stateFor(Mode::AddPublisher));
    ASSERT_TRUE(form);
    // Taken before any text is set; the last check returns to it, so a view that grew but never
    // shrank would fail.
    const int empty = form->nameTextField()->height();
    const int urlTop = form->urlTextField()->y();
    // Twenty characters ten times over give 200, enough to wrap. Whether that already reaches the
    // cap depends on the width, so the checks ask for taller than empty and at most 75.
    form->nameTextField()->setText(QString(QStringLiteral("A long server label ")).repeated(10));
    harness.flush();
    EXPECT_GT(form->nameTextField()->height(), empty);
    EXPECT_LE(form->nameTextField()->height(), 75);
    EXPECT_GT(form->urlTextField()->y(), urlTop);
    // Thousands of characters: capped, the rows below stay on screen.
    form->nameTextField()->setText(QString(QStringLiteral("x")).repeated(5000));
    harness.flush();
    EXPECT_EQ(form->nameTextField()->height(), 75);
    EXPECT_LT(form->urlTextField()->geometry().bottom(), form->view()->height());
    form->nameTextField()->setText(QStringLiteral("x"));
    harness.flush();
    EXPECT_EQ(form->nameTextField()->height(), empty);
}

// Read as rich text, this label would lose its tags and come out as "North & co". Both the view's
// text and its document's plain text must return the characters as given.
TEST_F(ServerEditSetupTest, MarkupInLabel_KeptAsPlainText)
{
    FormState state = stateFor(Mode::EditPublisher);
    state.namesDict.insert(kOtherPublisher, QStringLiteral("<b>North</b> &amp; <i>co</i>"));
    state.disAllowedNames = {state.namesDict.value(kOtherPublisher)};
    const auto form = open(state);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->nameTextField()->text(), QStringLiteral("<b>North</b> &amp; <i>co</i>"));
    EXPECT_EQ(form->nameTextField()->document()->toPlainText(), QStringLiteral("<b>North</b> &amp; <i>co</i>"));
}

// Return moves label -> address -> environment (when shown) -> version -> client ID -> secret ->
// no field; a typed line break is refused, a pasted one kept.
TEST_F(ServerEditSetupTest, Return_MovesThroughTheFields)
{
    // The lambda is called on the spot to pass a SkinValues with one changed member. With "tag"
    // the environment section shows too, and Return must still go from the address to
    // envTextField.
    applySkin([] {
        SkinValues values;
        values.gatewayMethod = QStringLiteral("tag");
        return values;
    }());
    const auto form = open(stateFor(Mode::AddGateway));
    ASSERT_TRUE(form);
    // The chain starts from the focus the form sets on opening, so this must hold before the first
    // Return.
    ASSERT_TRUE(form->nameTextField()->hasFocus());
    ASSERT_TRUE(harness.type(form->nameTextField(), QStringLiteral("North")));
    ASSERT_TRUE(harness.pressReturn(form->nameTextField()));
    EXPECT_EQ(form->nameTextField()->text(), QStringLiteral("North"));
    EXPECT_TRUE(form->urlTextField()->hasFocus());
    ASSERT_TRUE(harness.pressReturn(form->urlTextField()));
    // The address is still empty here: Return moves on without asking for a valid entry and
    // without leaving a line break behind.
    EXPECT_TRUE(form->urlTextField()->text().isEmpty());
    EXPECT_TRUE(form->envTextField()->hasFocus());
    // Each pair begins where the one before it ended, so the order of the rows is the order of the
    // chain.
    const std::pair<kit::TextField *, kit::TextField *> chain[] = {{form->envTextField(), form->verTextField()},
                                                                    {form->verTextField(), form->clientIDTextField()},
                                                                    {form->clientIDTextField(), form->clientSecretTextField()}};
    for (const auto &[from, to] : chain) {
        ASSERT_TRUE(harness.pressReturn(from));
        EXPECT_TRUE(to->hasFocus()) << to->objectName().toStdString();
    }
    ASSERT_TRUE(harness.pressReturn(form->clientSecretTextField()));
    // Stronger than asking whether the secret lost the focus: no widget of the application may
    // hold it.
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

// In a publisher form the gateway fields are hidden, so the address is the last stop. Focus must
// be given up and not passed to the hidden envTextField.
TEST_F(ServerEditSetupTest, ReturnInAddress_WithoutGatewayFields_ClosesKeyboard)
{
    const auto form = open(stateFor(Mode::AddPublisher));
    ASSERT_TRUE(form);
    // Needed because an addition opens with the label focused.
    kit::keyboard::becomeFirstResponder(form->urlTextField());
    ASSERT_TRUE(harness.type(form->urlTextField(), QStringLiteral("https://a.example")));
    ASSERT_TRUE(harness.pressReturn(form->urlTextField()));
    EXPECT_EQ(form->urlTextField()->text(), QStringLiteral("https://a.example"));
    EXPECT_FALSE(form->urlTextField()->hasFocus());
    EXPECT_FALSE(form->envTextField()->hasFocus());
}

TEST_F(ServerEditSetupTest, PastedLineBreak_Kept)
{
    const auto form = open(stateFor(Mode::AddPublisher));
    ASSERT_TRUE(form);
    QApplication::clipboard()->setText(QStringLiteral("two\nwords"));
    kit::keyboard::becomeFirstResponder(form->nameTextField());
    // The paste arrives as one insertion of "two\nwords", unlike a Return key press, so the rule
    // that refuses typed breaks must not strip it.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(form->nameTextField(), &paste);
    harness.flush();
    EXPECT_EQ(form->nameTextField()->text(), QStringLiteral("two\nwords"));
}

// Managed defaults fill only the empty fields of a new authentication server.
TEST_F(ServerEditSetupTest, ManagedDefaults_FillEmptyFieldsOfNewEntryOnly)
{
    ZLMDMManager &manager = ZLMDMManager::defaultManager();
    manager.setUseManualDefaults(true);
    const QVariantMap configuration{{QStringLiteral("UseDefaultsForManualSettings"), true},
                                    {QStringLiteral("APIEnvironment"), QStringLiteral("managed-env")},
                                    {QStringLiteral("APIVersion"), QStringLiteral("9")}};
    platform::UserDefaults::standard().setValue(ZLMDMManager::kMDM_ConfigurationKey, configuration);
    // Enrolment is waited for instead of read at once; a form opened before both conditions hold
    // could come up without the managed values.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return manager.isEnrolled() && manager.fillManualDefaults(); }));
    forgetSkinTexts();

    auto form = open(stateFor(Mode::AddGateway));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->envTextField()->text(), QStringLiteral("managed-env"));
    EXPECT_EQ(form->verTextField()->text(), QStringLiteral("9"));
    // The configuration above holds no client ID or secret, so there is nothing to fill these two
    // with.
    EXPECT_TRUE(form->clientIDTextField()->text().isEmpty());
    EXPECT_TRUE(form->clientSecretTextField()->text().isEmpty());
    list->dismiss(false);
    harness.flush();

    // An edit takes the stored values, never the managed ones.
    form = open(stateFor(Mode::EditGateway));
    ASSERT_TRUE(form);
    // This test stores nothing for kOtherGateway, so "managed-env" would appear here if the
    // defaults leaked into edits.
    EXPECT_TRUE(form->envTextField()->text().isEmpty());
    EXPECT_TRUE(form->verTextField()->text().isEmpty());
    list->dismiss(false);
    harness.flush();

    // With the environment flag off no gateway field shows and none is filled.
    applySkin([] {
        SkinValues values;
        values.gatewayEnvironment = false;
        return values;
    }());
    form = open(stateFor(Mode::AddGateway));
    ASSERT_TRUE(form);
    // The managed configuration is still active at this point, so an empty field shows that hidden
    // fields are left alone, not that there was nothing to fill.
    EXPECT_TRUE(form->envTextField()->text().isEmpty());
    EXPECT_TRUE(form->envTextField()->isHidden());
    list->dismiss(false);
    harness.flush();

    // The user defaults and the manager are shared beyond this test. The configuration is removed
    // and the manager's reaction awaited, so that later tests do not start enrolled.
    platform::UserDefaults::standard().remove(ZLMDMManager::kMDM_ConfigurationKey);
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !manager.isEnrolled(); }));
}

} // namespace setuptests
} // namespace serveredittest

namespace serveredittest {
namespace grabtests {

struct Profile
{
    // Used both in the names of the saved pictures and as the test's suffix, so it must be unique
    // and hold only letters, digits or underscores, as GoogleTest requires.
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const Profile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Joins the common fixture with GoogleTest's parameter interface, so the whole fixture is built
// for the device under test instead of being switched over later.
class ServerEditGrabTest : public ServerEditTest, public ::testing::WithParamInterface<Profile>
{
protected:
    // GetParam can be called this early because GoogleTest sets the parameter before it constructs
    // the fixture.
    ServerEditGrabTest() : ServerEditTest(GetParam().device) {}
};

// Looked at: the add-publisher form, the add-authentication-server form with its gateway
// fields, and the built-in authentication server, as form sheets.
TEST_P(ServerEditGrabTest, Forms_AsFormSheets)
{
    SkinValues skin;
    skin.gatewayMethod = QStringLiteral("tag");
    applySkin(skin);
    const QString profile = QLatin1String(GetParam().name);
    // The title as the form's bar draws it: whole, between Cancel and Done, on a phone too.
    auto shownTitle = [](ServerEditViewController &shown) {
        // Without a navigation controller the result is an empty string, so the title comparison
        // fails with a message instead of dereferencing null.
        kit::NavigationController *navigation = shown.navigationController();
        return navigation ? navigation->navigationBar()->displayedTitle() : QString();
    };

    FormState publisher;
    publisher.title = ServerEditViewController::AddPublisherTitle;
    auto form = open(publisher);
    ASSERT_TRUE(form);
    // What is checked is that the picture was saved; its content is not compared with anything.
    // The profile in the name keeps tablet and phone from overwriting each other.
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("server-edit-add-publisher-%1").arg(profile)));
    list->dismiss(false);
    harness.flush();

    FormState gateway;
    gateway.title = ServerEditViewController::AddGatewayTitle;
    gateway.isGatewayServer = true;
    form = open(gateway);
    ASSERT_TRUE(form);
    EXPECT_EQ(shownTitle(*form), ServerEditViewController::AddGatewayTitle);
    // Long enough to need a second line and containing tags, so the picture shows both the growth
    // of the view and markup drawn as plain characters.
    form->nameTextField()->setText(QStringLiteral("North Region <b>gateway</b> with a label long enough to wrap onto a second line"));
    form->urlTextField()->setText(QStringLiteral("https://gateway.north.example/oauth2/token"));
    form->clientIDTextField()->setText(QStringLiteral("zenlark-mobile"));
    form->clientSecretTextField()->setText(QStringLiteral("not-shown"));
    // The longer label shifts the rows below it, so the layout has to settle before the picture is
    // taken.
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("server-edit-add-gateway-%1").arg(profile)));
    list->dismiss(false);
    harness.flush();

    // Only environment and version are stored, so the picture shows filled fields next to ones
    // with their placeholders.
    ZLCredentialHelper::addTagEnvironmet(QStringLiteral("production"), kBuiltInGateway);
    ZLCredentialHelper::addTagVersion(QStringLiteral("2"), kBuiltInGateway);
    // namesDict is left empty, so the label shown is the one the form supplies for the built-in
    // server.
    FormState builtIn;
    builtIn.title = ServerEditViewController::EditGatewayTitle;
    builtIn.isGatewayServer = true;
    builtIn.editUrl = kBuiltInGateway;
    builtIn.disAllowedUrls = {kBuiltInGateway};
    form = open(builtIn);
    ASSERT_TRUE(form);
    EXPECT_EQ(shownTitle(*form), ServerEditViewController::EditGatewayTitle);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("server-edit-built-in-gateway-%1").arg(profile)));
}

// Runs the test once per profile. The generator ends the test names in "/tablet" and "/phone"
// instead of "/0" and "/1".
INSTANTIATE_TEST_SUITE_P(Profiles, ServerEditGrabTest,
                         ::testing::Values(Profile{"tablet", kit::DeviceProfile::tablet()}, Profile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

} // namespace grabtests
} // namespace serveredittest
