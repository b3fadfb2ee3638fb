/*
 * Runs the general settings table, from the choice of rows to the action behind each one. A list
 * of row keys per section is built once and kept, and for each row the catalogue turns the key
 * into a description, a cell kind and an optional computed text. The cells report taps and switch
 * changes with that same key, which selects the screen to open or the setting to store. Rows
 * depend on the stored user, the Touch ID and Salesforce state and the skin's URLs, so the kept
 * list has to be rebuilt before a reload that should show a change in them.
 */
#include "settings/SettingsDetailedTableViewController.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLReport.h"

#include "settings/AdvancedSettingsViewController.h"

#include "templates/base/MoreTextViewController.h"
#include "ui/KOVPanContainer.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/Plist/PlistHandler.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "config/ZLCredentialHelper.h"
#include "config/ZLTouchIDManager.h"
#include "server/ServerManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QMetaType>

namespace {

using Rows = SettingsDetailedTableViewController::RowKeys;
using Sections = SettingsDetailedTableViewController::SectionsKeys;

bool isSampleUserName(const QString &name)
{
    // A null name stands for no user. QString treats null and empty as equal, so without the first
    // test a missing user would match an empty sample name.
    return !name.isNull() && name == ServerManager::sampleAccountUserName();
}

// The stored user's name; null without one.
QString storedLoginName()
{
    const platform::store::Ref<ZLUser> user = ZLCoreData::currentLogin();
    return user ? user->userName() : QString();
}

// A settings entry that is a property-list Boolean; off for anything else.
bool settingsFlag(const QString &key)
{
    // The type is tested because QVariant would also convert a number or a text to a Boolean. A
    // stored integer 1 therefore reads as off.
    const QVariant value = PlistHandler::getPlistDictionary().value(key);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

void storeSettingsFlag(const QString &key, bool state)
{
    // A failed write is logged and not passed to the caller, so the switch on screen keeps the
    // position the user gave it.
    if (const platform::Error error = PlistHandler::writeToPlistWithDictionary({{key, state}}))
        ZLOG_ERROR(QStringLiteral("The setting %1 could not be stored: %2").arg(key, error.localizedDescription()));
}

bool isIntegerValue(const QVariant &value)
{
    // Booleans and floating-point numbers do not count as integers here, so a time-out of 60
    // stored as a real yields no text for the row.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- The row catalogue.

SettingsDetailedTableViewController::RowDetails SettingsDetailedTableViewController::RowKeys::detailsForRowKey(const QString &rowKey)
{
    // The two login rows are answered from the current user at each call, since their text is data
    // and not a fixed description. A missing user or empty name gives no text, which the Detailed
    // cell shows as an empty subtitle.
    if (rowKey == kLogin) {
        const platform::store::Ref<ZLUser> user = ZLCoreData::currentUser();
        const QString name = user ? user->userName() : QString();
        if (isSampleUserName(name))
            return {QStringLiteral("Sample account"), SettingCellType::Detailed};
        return {name.isEmpty() ? std::nullopt : std::optional<QString>(name), SettingCellType::Detailed};
    }
    if (rowKey == kLoginTime) {
        // The shared formatter keeps this pattern after the call; its other users set their own.
        ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
        formatter.setDateFormat(LoginTimeFormat);
        const platform::store::Ref<ZLUser> user = ZLCoreData::currentUser();
        const QDateTime loginTime = user ? user->loginTime() : QDateTime();
        // An invalid date, including the one used when there is no user, gives no text and is not
        // handed to the formatter.
        const QString text = loginTime.isValid() ? formatter.stringFromDate(loginTime) : QString();
        return {text.isEmpty() ? std::nullopt : std::optional<QString>(text), SettingCellType::Detailed};
    }
    struct Entry
    {
        // The key is held by reference in a static table, so the strings it refers to must live as
        // long as the program uses the table.
        const QString &key;
        const char *description;
        SettingCellType type;
    };
    static const Entry entries[] = {
        {kRememberMe, "Switch on to save user credentials", SettingCellType::Switch},
        {kTouchID, "Switch on to use Touch ID when signing in", SettingCellType::Switch},
        {kSalesForce, "Delete Salesforce credentials", SettingCellType::Plain},
        {kChangePassword, "Change user password", SettingCellType::Disclosure},
        {kDefaultReport, "Select a report to initialy launch after login select clear to launch home screen",
         SettingCellType::Disclosure},
        {kServer, "Select to see full server url", SettingCellType::Disclosure},
        {kPushNotif, "Push Notifications registration date", SettingCellType::Disclosure},
        {kTimeout, "Choose desired time of connection", SettingCellType::Stepper},
        {kActionsByMail, "Record your selected action parameters in an email", SettingCellType::Switch},
        {kCredits, "See third party sources", SettingCellType::Disclosure},
        {kPrivacy, "Zenlark's online privacy policy", SettingCellType::Disclosure},
        {kVersion, "What's new in current version", SettingCellType::DisclosureDetailed},
    };
    for (const Entry &entry : entries)
        if (rowKey == entry.key)
            return {QString::fromUtf8(entry.description), entry.type};
    // An unknown key, including the empty one used for a row out of range, becomes a Detailed row
    // without text.
    return {std::nullopt, SettingCellType::Detailed};
}

std::optional<QString> SettingsDetailedTableViewController::RowKeys::dynamicTextForRowKey(const QString &rowKey)
{
    // The text is computed from the stored setting, so a stored 60 gives " : 60 sec", which the
    // stepper row appends to its title. With no integer stored, the title stands alone.
    if (rowKey == kTimeout) {
        const QVariant value = PlistHandler::getPlistDictionary().value(PlistHandler::TimeOutKey);
        if (!isIntegerValue(value))
            return std::nullopt;
        return SettingsStepperCell::timeOutText(value.toLongLong());
    }
    if (rowKey == kVersion) {
        const QVariant version = platform::Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString"));
        // An entry that is missing or not a string gives no value, and the version row then has an
        // empty subtitle.
        if (version.typeId() != QMetaType::QString)
            return std::nullopt;
        return version.toString();
    }
    return std::nullopt;
}

// ---- Sections.

SettingsDetailedTableViewController::SettingsDetailedTableViewController() = default;
SettingsDetailedTableViewController::~SettingsDetailedTableViewController() = default;

void SettingsDetailedTableViewController::registerInterfaceFile()
{
    const QString board = MainScreenViewController::SettingsStoryboardName;
    // The check covers this scene alone; the registration of the advanced settings below runs on
    // every call.
    if (!kit::Storyboard::hasScene(board, Identifier)) {
        kit::SceneSpec scene;
        scene.identifier = Identifier;
        scene.create = [] { return std::make_shared<SettingsDetailedTableViewController>(); };
        kit::Storyboard::registerScene(board, std::move(scene));
    }
    AdvancedSettingsViewController::registerInterfaceFile();
}

QHash<QString, QStringList> SettingsDetailedTableViewController::settingsData()
{
    QHash<QString, QStringList> rows{
        {Sections::kUserSettings, {Rows::kLogin, Rows::kLoginTime, Rows::kChangePassword}},
        {Sections::kServerSettings, {Rows::kServer, Rows::kPushNotif, Rows::kTimeout, Rows::kActionsByMail}},
        {Sections::kAbout, {Rows::kCredits, Rows::kPrivacy, Rows::kVersion}},
    };
    const bool sample = isSampleUserName(storedLoginName());
    // The fingerprint check is made only for a user who is not the sample account.
    const bool touchID = !sample && ZLTouchIDManager::defaultManager().hasTouchID();
    const bool salesforce = ZLCredentialHelper::hasSFToken();
    // This is a reference into the hash, so no key may be inserted into it while the reference is
    // in use: an insertion can move the entries.
    QStringList &user = rows[Sections::kUserSettings];
    if (touchID || salesforce) {
        // The list is written anew instead of appended to, because the optional rows belong before
        // the password row. With Touch ID and no Salesforce token it becomes login, login time,
        // Touch ID, change password.
        user = QStringList{Rows::kLogin, Rows::kLoginTime};
        if (touchID)
            user << Rows::kTouchID;
        if (salesforce)
            user << Rows::kSalesForce;
        user << Rows::kChangePassword;
    }
    const bool passwordHidden = sample || !SkinManager::defaultManager().urls().canChangePassword();
    // The removal comes last so that it applies both to the initial list and to the rebuilt one.
    if (passwordHidden)
        user.removeOne(Rows::kChangePassword);
    return rows;
}

bool SettingsDetailedTableViewController::isSampleAccount()
{
    return isSampleUserName(storedLoginName());
}

const QHash<QString, QStringList> &SettingsDetailedTableViewController::rowKeysDict()
{
    // The list is built on first use and then kept, so the row counts and the cells the table asks
    // for come from the same state. A change in the user or token shows up only after the member
    // is assigned again.
    if (!m_rowKeysDict)
        m_rowKeysDict = settingsData();
    return *m_rowKeysDict;
}

QString SettingsDetailedTableViewController::sectionKey(int section) const
{
    const QStringList &keys = Sections::sectionKeysOrderedArray;
    // An index out of range gives a null key. Looking that up yields an empty list, so such a
    // section has no rows instead of failing.
    return section >= 0 && section < keys.size() ? keys.at(section) : QString();
}

void SettingsDetailedTableViewController::loadView()
{
    auto *table = new kit::TableView(kit::TableView::Style::Grouped);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("settingsDetailedTableView"));
    setView(table);
    m_tableView = table;
    // The cell kinds are registered before the data source is set, so that a request for a cell
    // finds its class under the raw value.
    registerSettingsCells(*table);
    // Table selection is off because taps arrive another way: the swipe panel in each cell reports
    // them and the cell passes them to its delegate.
    table->setAllowsSelection(false);
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    kit::view::setBackgroundColor(table, SkinManager::defaultManager().colors().containerBackgroundColor());
    setTitle(QStringLiteral("General"));
}

void SettingsDetailedTableViewController::viewDidLoad()
{
    if (m_tableView)
        m_tableView->reloadData();
}

int SettingsDetailedTableViewController::numberOfSectionsInTableView(kit::TableView *)
{
    return int(Sections::sectionKeysOrderedArray.size());
}

int SettingsDetailedTableViewController::numberOfRowsInSection(kit::TableView *, int section)
{
    return int(rowKeysDict().value(sectionKey(section)).size());
}

QString SettingsDetailedTableViewController::titleForHeaderInSection(kit::TableView *, int section)
{
    return sectionKey(section);
}

kit::TableViewCell *SettingsDetailedTableViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const QStringList rows = rowKeysDict().value(sectionKey(indexPath.section));
    // A row index beyond the list falls back to a null key instead of reading out of bounds.
    const QString rowKey = indexPath.row >= 0 && indexPath.row < rows.size() ? rows.at(indexPath.row) : QString();
    const RowDetails details = RowKeys::detailsForRowKey(rowKey);
    const std::optional<QString> dynamicText = RowKeys::dynamicTextForRowKey(rowKey);
    // The raw value of the kind is the reuse identifier under which registerSettingsCells
    // registered the class. A cell of another type makes the cast fail, and no cell is returned.
    auto *cell = dynamic_cast<SettingsDetailedTableViewCell *>(table->dequeueReusableCell(rawValue(details.cellType), indexPath));
    if (!cell)
        return nullptr;
    // The delegate must be in place before the model: setCellModel draws at once, and a switch row
    // asks the delegate for its state during that draw. The pointer shares ownership with this
    // controller, and the cell keeps it weakly, so cells do not keep the controller alive.
    cell->setDelegate(std::shared_ptr<SettingsDetailedTableViewCellDelegate>(
        shared_from_this(), static_cast<SettingsDetailedTableViewCellDelegate *>(this)));
    cell->setCellModel(SettingCellModel(rowKey, details.infoDescription, dynamicText));
    return cell;
}

int SettingsDetailedTableViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return int(SkinManager::defaultManager().dimensions().standardRowHeight());
}

double SettingsDetailedTableViewController::heightForHeaderInSection(kit::TableView *, int)
{
    return SkinManager::defaultManager().dimensions().standardHeaderHeight();
}

double SettingsDetailedTableViewController::heightForFooterInSection(kit::TableView *, int)
{
    return 0.01;
}

void SettingsDetailedTableViewController::closeInfo()
{
    // The notification goes to the default centre, so it reaches whatever observes this name and
    // not just the rows of this table.
    platform::NotificationCenter::defaultCenter().post(kPanItemClose);
}

void SettingsDetailedTableViewController::scrollViewWillBeginDragging(kit::ScrollView *)
{
    // Scrolling closes an open info item first, so it does not travel along with its row.
    closeInfo();
}

void SettingsDetailedTableViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    kit::ViewController::viewWillTransitionToSize(size, coordinator);
    closeInfo();
}

void SettingsDetailedTableViewController::willTransitionToTraitCollection(const kit::TraitCollection &traits,
                                                                          kit::TransitionCoordinator &coordinator)
{
    kit::ViewController::willTransitionToTraitCollection(traits, coordinator);
    closeInfo();
}

// ---- Row actions and switches.

void SettingsDetailedTableViewController::detailedCelldidSelect(SettingsDetailedTableViewCell *, const QString &rowKey)
{
    // Keys without a branch, such as the login, time-out and switch rows, do nothing on a tap.
    if (rowKey == Rows::kChangePassword)
        openChangePassword();
    else if (rowKey == Rows::kDefaultReport)
        openDefaultReport();
    else if (rowKey == Rows::kSalesForce) {
        // The order matters. The token goes first because settingsData asks whether one exists,
        // and the kept list is replaced before the reload because the table reads its row counts
        // and keys from it.
        ZLCredentialHelper::clearSFToken();
        m_rowKeysDict = settingsData();
        if (m_tableView)
            m_tableView->reloadSections({0}, kit::TableView::RowAnimation::Automatic);
    } else if (rowKey == Rows::kServer)
        openServer();
    else if (rowKey == Rows::kPushNotif)
        openPushNotif();
    else if (rowKey == Rows::kCredits)
        openCredits();
    else if (rowKey == Rows::kPrivacy)
        openPrivacy();
    else if (rowKey == Rows::kVersion)
        openVersion();
}

void SettingsDetailedTableViewController::detailedCelldidSelectInfo(SettingsDetailedTableViewCell *, const QString &rowKey)
{
    closeInfo();
    // The description is looked up afresh by key, so a login row gives the current user's data. A
    // row without a description closes its panel and opens nothing.
    const std::optional<QString> description = RowKeys::detailsForRowKey(rowKey).infoDescription;
    if (!description)
        return;
    auto viewer = std::make_shared<MoreTextViewController>();
    viewer->setDisplayText(*description);
    showController(viewer);
}

bool SettingsDetailedTableViewController::detailedCellSwitchStateForRowKey(const QString &rowKey)
{
    // A switch row calls this on each draw, so the answer comes from the stored state each time.
    // Touch ID has its own manager, the other two are settings entries, and an unknown key reads
    // as off.
    if (rowKey == Rows::kRememberMe)
        return settingsFlag(PlistHandler::RememberMeKey);
    if (rowKey == Rows::kTouchID)
        return ZLTouchIDManager::defaultManager().userWantsToUseTouchID();
    if (rowKey == Rows::kActionsByMail)
        return settingsFlag(PlistHandler::ActionByMailKey);
    return false;
}

void SettingsDetailedTableViewController::detailedCellDidSwitchState(SettingsDetailedTableViewCell *, bool state,
                                                                     const QString &rowKey)
{
    // Each branch writes to the same place detailedCellSwitchStateForRowKey reads from; a new
    // switch row needs a branch in both methods, or its state will not survive a redraw.
    if (rowKey == Rows::kTouchID)
        ZLTouchIDManager::defaultManager().setUserWantsToUseTouchID(state);
    else if (rowKey == Rows::kRememberMe)
        storeSettingsFlag(PlistHandler::RememberMeKey, state);
    else if (rowKey == Rows::kActionsByMail)
        storeSettingsFlag(PlistHandler::ActionByMailKey, state);
}

void SettingsDetailedTableViewController::openChangePassword()
{
    // settingsData leaves this row out for the sample account, but the kept list may be older than
    // the present login, so the account is checked again at the tap.
    if (isSampleAccount()) {
        auto alert = kit::AlertController::create(QString(), SampleAccountAlert);
        alert->addAction(kit::AlertAction::create(QStringLiteral("OK")));
        present(alert, true);
        return;
    }
    showChangePassword();
}

void SettingsDetailedTableViewController::showChangePassword()
{
    const kit::Ref<kit::Storyboard> board = storyboard();
    // The scene is looked for before it is instantiated; without a storyboard or without that
    // scene, the tap leaves a warning in the log and the table stays as it is.
    if (!board || !kit::Storyboard::hasScene(board->name(), ChangePasswordIdentifier)) {
        ZLOG_WARNING(QStringLiteral("The change of password has no screen here"));
        return;
    }
    const auto form = board->instantiate<ChangePasswordTableViewController>(ChangePasswordIdentifier);
    if (!form)
        return;
    // The form gets its delegate before it is shown, so its first report can already reach
    // changePasswordTableViewController. The pointer shares this controller's ownership instead of
    // starting a second one.
    form->setDelegate(std::shared_ptr<ChangePasswordTableViewControllerDelegate>(
        shared_from_this(), static_cast<ChangePasswordTableViewControllerDelegate *>(this)));
    showController(form);
}

void SettingsDetailedTableViewController::changePasswordTableViewController(kit::ViewController *, const QString &)
{
    // Both arguments are ignored: any report from the form takes the top controller off the
    // navigation stack.
    if (kit::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SettingsDetailedTableViewController::openDefaultReport()
{
    openAdvancedSettingsForType(QStringLiteral("Default report"));
}

void SettingsDetailedTableViewController::openServer()
{
    openAdvancedSettingsForType(Rows::kServer);
}

void SettingsDetailedTableViewController::openPushNotif()
{
    openAdvancedSettingsForType(Rows::kPushNotif);
}

void SettingsDetailedTableViewController::openCredits()
{
    openAdvancedSettingsForType(Rows::kCredits);
}

void SettingsDetailedTableViewController::openVersion()
{
    openAdvancedSettingsForType(Rows::kVersion);
}

void SettingsDetailedTableViewController::openPrivacy()
{
    // This row opens no screen of its own: the action is handed to the delegate under the row key,
    // and nothing happens when there is no delegate.
    if (const std::shared_ptr<SettingsDetailedTableViewControllerDelegate> target = delegate())
        target->settingsDetailedTableViewControllerDidSelectAction(this, Rows::kPrivacy);
}

void SettingsDetailedTableViewController::openAdvancedSettingsForType(const QString &type)
{
    const kit::Ref<kit::Storyboard> board = storyboard();
    // A missing storyboard or scene ends the tap without a message, unlike the password form,
    // which logs a warning.
    if (!board || !kit::Storyboard::hasScene(board->name(), AdvancedSettingsIdentifier))
        return;
    const auto detail = board->instantiate<AdvancedSettingsViewController>(AdvancedSettingsIdentifier);
    if (!detail)
        return;
    // The type tells the one shared screen which row it was opened for, so it is set before the
    // screen is shown.
    detail->setType(type);
    showController(detail);
}

void SettingsDetailedTableViewController::showController(const kit::Ref<kit::ViewController> &controller)
{
    // Inside a navigation controller the screen is pushed, which keeps the way back to this table;
    // without one it is presented over this controller.
    if (kit::NavigationController *navigation = navigationController())
        navigation->pushViewController(controller, true);
    else
        present(controller, true);
}
