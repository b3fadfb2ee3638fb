/*
 * Builds the settings menu in code, a table above a log-out control, and turns taps into
 * SettingsAction values for the delegate. Row 0 opens the General screen through a segue, while a
 * later row's number is itself the raw value of its action. Row taps and log-out are posted to the
 * main queue and hold the controller weakly, so a tap still pending when the menu goes away does
 * nothing. The activity row also carries a badge, counted from the waiting actions and the stored
 * time of the last visit.
 */
#include "settings/SettingsTableViewController.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLReport.h"

#include "platform/kit/Font.h"
#include "settings/SettingsContainerViewController.h"

#include "actions/ZLActionsDispatchCenter.h"
#include "config/Coffer.h"

#include "Model/CoreData/DispatchStatus.h"
#include "Model/CoreData/ZLActionDispatch.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QDateTime>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The control's height; LogoutMargin is the gap left at its sides and below it.
constexpr int LogoutHeight = 50;
constexpr int LogoutMargin = 20;

// The menu's view: the table above, the log-out control (a label over a rounded label) below.
class SettingsMenuView : public QWidget
{
public:
    // These stay null until loadView fills them and become null again if a child is destroyed, so
    // resizeEvent tests each before use.
    QPointer<QWidget> table;
    QPointer<QLabel> logoutBack;
    QPointer<QLabel> logoutLabel;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // At a height of 600 this gives 530: the table fills 0 to 530, the control 530 to 580, and
        // 20 stay free below. Under 70 it stops at 0, and the table gets no height.
        const int controlTop = std::max(0, height() - LogoutHeight - LogoutMargin);
        if (table)
            table->setGeometry(0, 0, width(), controlTop);
        // A width of 320 leaves a control 280 wide; the clamp keeps a very narrow view from
        // producing a negative width.
        const QRect control(LogoutMargin, controlTop, std::max(0, width() - 2 * LogoutMargin), LogoutHeight);
        if (logoutBack)
            logoutBack->setGeometry(control);
        if (logoutLabel)
            logoutLabel->setGeometry(control);
    }
};

// A label that reports a click, standing for the control over the rounded background.
class TapLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onTap;

protected:
    // Qt sends the release to the label that took the press, even when the pointer has since moved
    // away. The rectangle test therefore lets the user cancel by dragging off before letting go.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (onTap && rect().contains(event->position().toPoint()))
            onTap();
    }
};

} // namespace

SettingsTableViewController::SettingsTableViewController() = default;
SettingsTableViewController::~SettingsTableViewController() = default;

void SettingsTableViewController::registerInterfaceFile()
{
    // Makes a repeated call harmless: once the menu's scene is known, nothing is built or
    // registered again.
    if (kit::Storyboard::hasScene(MainScreenViewController::SettingsStoryboardName, Identifier))
        return;
    kit::SceneSpec menu;
    menu.identifier = Identifier;
    // The controller has to be owned by a shared_ptr, because loadView and the tap handlers rely
    // on weak_from_this, which would otherwise be empty.
    menu.create = [] { return std::make_shared<SettingsTableViewController>(); };
    kit::SegueSpec general;
    general.identifier = GeneralSegue;
    // The destination is given by name only. Its scene is registered separately, which is why
    // selectRow looks for it before performing the segue.
    general.destination = GeneralIdentifier;
    general.kind = kit::SegueKind::Show;
    menu.segues.push_back(general);
    kit::Storyboard::registerScene(MainScreenViewController::SettingsStoryboardName, std::move(menu));
}

void SettingsTableViewController::loadView()
{
    auto *root = new SettingsMenuView();
    auto *table = new kit::TableView(kit::TableView::Style::Plain, root);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("settingsTableView"));
    auto *back = new QLabel(root);
    // Created after the background label, so it is stacked above it and receives the mouse, though
    // both get the same rectangle.
    auto *label = new TapLabel(QStringLiteral("LOG OUT"), root);
    label->setAlignment(Qt::AlignCenter);
    kit::view::setAccessibilityIdentifier(label, QStringLiteral("logOutLabel"));
    root->table = table;
    root->logoutBack = back;
    root->logoutLabel = label;
    setView(root);
    // The handlers below live in objects this controller holds, so a strong pointer in them would
    // keep the controller alive for good.
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    label->onTap = [weak] {
        if (const auto self = std::static_pointer_cast<SettingsTableViewController>(weak.lock()))
            self->logoutSelected();
    };
    setTitle(QStringLiteral("Settings"));
    navigationItem().setRightBarButtonItem(kit::BarButtonItem::withSystemItem(
        kit::BarButtonItem::SystemItem::Done, [weak](kit::BarButtonItem &) {
            if (const auto self = std::static_pointer_cast<SettingsTableViewController>(weak.lock()))
                self->done();
        }));
    kit::view::setBackgroundColor(root, SkinManager::defaultManager().colors().containerBackgroundColor());
    // The outlets are connected as an interface file would connect them.
    setLogoutBack(back);
    setSettingsTableView(table);
    setLogOutLabel(label);
}

// Null is accepted and just clears the stored outlet; the two outlet setters that follow do the
// same.
void SettingsTableViewController::setLogoutBack(QLabel *label)
{
    m_logoutBack = label;
    if (!label)
        return;
    const QColor color = SkinManager::defaultManager().colors().logoutButton();
    // HexArgb keeps the skin colour's alpha in the style sheet; HexRgb would make a translucent
    // colour opaque.
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border-radius: 4px; }").arg(color.name(QColor::HexArgb)));
}

void SettingsTableViewController::setSettingsTableView(kit::TableView *table)
{
    m_settingsTableView = table;
    if (!table)
        return;
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    // Registers the cells under the identifier that cellForRowAtIndexPath dequeues, so the two
    // must stay the same.
    table->registerCellClass(CellIdentifier,
                             [] { return new kit::TableViewCell(kit::TableViewCell::Style::Value1, CellIdentifier); });
    kit::view::setBackgroundColor(table, SkinManager::defaultManager().colors().containerBackgroundColor());
}

void SettingsTableViewController::setLogOutLabel(QLabel *label)
{
    m_logOutLabel = label;
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    // A skin without a log-out font falls back to the one the label already has.
    QFont font = SkinManager::defaultManager().fonts().loginButtonText().value_or(label->font());
    // The letter spacing runs over the whole text.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    label->setFont(font);
}

// Called from inside the label's mouse handler. Posting the work lets that handler return before
// the delegate reacts, and the locked pointer then keeps the controller alive during the call.
void SettingsTableViewController::logoutSelected()
{
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    platform::dispatch::Queue::main()->async([weak] {
        auto self = std::static_pointer_cast<SettingsTableViewController>(weak.lock());
        if (!self)
            return;
        if (const std::shared_ptr<SettingsInternalDelegate> target = self->delegate())
            target->settingsViewControllerDidSelectAction(self.get(), SettingsAction::logout);
    });
}

void SettingsTableViewController::done()
{
    dismiss(true);
}

int SettingsTableViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return int(m_dataSource.size());
}

kit::TableViewCell *SettingsTableViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    kit::TableViewCell *cell = table->dequeueReusableCell(CellIdentifier, indexPath);
    if (!cell)
        return nullptr;
    SkinManager &skin = SkinManager::defaultManager();
    QLabel *title = cell->textLabel();
    const int row = indexPath.row;
    if (title) {
        // A row outside the titles gets an empty text, so a reused cell can't go on showing its
        // former title.
        title->setText(row >= 0 && row < m_dataSource.size() ? m_dataSource.at(row) : QString());
        if (const std::optional<QFont> font = skin.fonts().generalCellTitle())
            title->setFont(*font);
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, skin.colors().generalTextColor());
        title->setPalette(palette);
    }
    // The row is recognised by its text, not its position, so it keeps its badge when moved. The
    // count is read again whenever this cell is prepared.
    if (title && title->text() == ActivityCenterTitle)
        updateDetailLabelForDispatchCount(cell->detailTextLabel(), waitingActionsCount());
    return cell;
}

// Sets the same palette role as cellForRowAtIndexPath but from another skin colour, so whichever
// of the two runs last decides the title's colour.
void SettingsTableViewController::willDisplayCell(kit::TableView *, kit::TableViewCell *cell, const kit::IndexPath &)
{
    if (!cell || !cell->textLabel())
        return;
    QPalette palette = cell->textLabel()->palette();
    palette.setColor(QPalette::WindowText, SkinManager::defaultManager().colors().cellGeneralTextColor());
    cell->textLabel()->setPalette(palette);
}

int SettingsTableViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    // The conversion drops any fraction: 44.5 becomes 44.
    return int(SkinManager::defaultManager().dimensions().listPickerRowHeight());
}

double SettingsTableViewController::heightForHeaderInSection(kit::TableView *, int)
{
    return 0.01;
}

void SettingsTableViewController::didSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    const int row = indexPath.row;
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The row is copied because the index path is only a reference and may be gone when the block
    // runs.
    platform::dispatch::Queue::main()->async([weak, row] {
        if (const auto self = std::static_pointer_cast<SettingsTableViewController>(weak.lock()))
            self->selectRow(row);
    });
}

// The order of the titles must match the raw values of SettingsAction: a tap on row 2 sends the
// action whose raw value is 2. A row without a matching action is ignored.
void SettingsTableViewController::selectRow(int row)
{
    if (row == 0) {
        // The General screen comes with its own interface-file entry.
        if (!kit::Storyboard::hasScene(MainScreenViewController::SettingsStoryboardName, GeneralIdentifier)) {
            ZLOG_WARNING(QStringLiteral("The General settings screen is not wired in yet"));
            return;
        }
        performSegue(GeneralSegue, QVariant());
        return;
    }
    const std::optional<SettingsAction> action = settingsActionFromRawValue(row);
    if (!action)
        return;
    if (const std::shared_ptr<SettingsInternalDelegate> target = delegate())
        target->settingsViewControllerDidSelectAction(this, *action);
}

void SettingsTableViewController::prepareForSegue(kit::StoryboardSegue &segue, const QVariant &)
{
    if (segue.identifier() != GeneralSegue)
        return;
    // The General screen takes the menu as its delegate through this interface.
    if (auto *general = dynamic_cast<SettingsDetailedTableViewControllerDelegateHolder *>(segue.destination())) {
        const std::shared_ptr<kit::ViewController> self = shared_from_this();
        // This pointer shares ownership with self but points at the delegate base. A fresh
        // shared_ptr made from the raw pointer would delete the controller a second time. The
        // General screen keeps only a weak pointer, so no ownership cycle arises.
        general->setDelegate(std::shared_ptr<SettingsDetailedTableViewControllerDelegate>(
            self, static_cast<SettingsDetailedTableViewControllerDelegate *>(this)));
    }
}

// Passes on the privacy policy alone, naming the menu as the sender; other actions of the General
// screen end here.
void SettingsTableViewController::settingsDetailedTableViewControllerDidSelectAction(SettingsDetailedTableViewController *,
                                                                                     const QString &action)
{
    if (action != PrivacyPolicyAction)
        return;
    if (const std::shared_ptr<SettingsInternalDelegate> target = delegate())
        target->settingsViewControllerDidSelectAction(this, SettingsAction::privacyPolicy);
}

// 1 gives " 1 new action is waiting  " and 3 gives " 3 new actions are waiting  "; the outer
// blanks pad the text inside the badge.
QString SettingsTableViewController::badgeText(int count)
{
    return QStringLiteral(" %1%2").arg(count).arg(count == 1 ? QStringLiteral(" new action is waiting  ")
                                                             : QStringLiteral(" new actions are waiting  "));
}

void SettingsTableViewController::updateDetailLabelForDispatchCount(QLabel *label, int dispatchCount)
{
    if (!label)
        return;
    // Clearing the text removes a badge left on a reused cell.
    if (dispatchCount <= 0) {
        label->setText(QString());
        return;
    }
    QFont font = label->font();
    font.setFamily(QFont().defaultFamily());
    kit::setFontSize(font, 17);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    const QColor text = ZLFormats::colorFromHexString(QStringLiteral("#c9c9c9"));
    const QColor background = ZLFormats::colorFromHexString(QStringLiteral("#e6e6e6"));
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border-radius: 8px; }")
                             .arg(text.name(QColor::HexRgb), background.name(QColor::HexRgb)));
    label->setText(badgeText(dispatchCount));
    // Comes last because the size depends on both the font and the text set above.
    label->adjustSize();
}

// Gives the time, in seconds since 1970, after which an action counts as new. An empty text means
// no visit yet and gives 0, so "1700000000.5" is used as it stands, while "abc", blanks alone or
// "inf" give nowSeconds, which leaves out everything up to the present.
double SettingsTableViewController::lastVisitThreshold(const QString &stored, double nowSeconds)
{
    const QString text = stored.isEmpty() ? QStringLiteral("0") : stored;
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return nowSeconds;
    return seconds;
}

// The comparison is strict: with a threshold of 1000, a date at 1000.0 seconds is not counted and
// one at 1000.5 is. Invalid dates are skipped.
int SettingsTableViewController::countAfter(const QList<QDateTime> &dispatchDates, double threshold)
{
    int count = 0;
    for (const QDateTime &date : dispatchDates)
        if (date.isValid() && double(date.toMSecsSinceEpoch()) / 1000.0 > threshold)
            ++count;
    return count;
}

int SettingsTableViewController::waitingActionsCount()
{
    // Milliseconds are turned into seconds, the unit of the stored visit time.
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    platform::Error error;
    const qint64 count = ZLActionsDispatchCenter::defaultCenter().countDispatchActions(
        {DispatchStatus::waiting}, lastVisitThreshold(Coffer::loadStringForKey(LastVisitKey), now), &error);
    if (count < 0) {
        // The row then shows no badge; nothing is made up for the records that could not be read.
        ZLOG_ERROR(QStringLiteral("The waiting actions could not be counted: %1").arg(error.localizedDescription()));
        return 0;
    }
    // Limits the 64-bit count before narrowing, so a huge value can't wrap to a negative one and
    // hide the badge.
    return int(std::min<qint64>(count, std::numeric_limits<int>::max()));
}
