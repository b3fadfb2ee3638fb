#include "shell/AppsMenuViewController.h"

#include "platform/kit/Font.h"
#include "shell/AppsMenuTableViewCell.h"
#include "shell/MenuRefreshControl.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLError.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Log.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Transition.h"
#include "platform/kit/View.h"

#include <QPushButton>
#include <QResizeEvent>

#include <cmath>

using platform::store::Ref;

namespace {

constexpr int AppsMenuHeadlineHeight = 56;

// The menu's root view: the headline with its title, a hairline under it, then the table.
class AppsMenuView : public QWidget
{
public:
    using QWidget::QWidget;
    QPointer<QWidget> headline;
    QPointer<QWidget> title;
    QPointer<QWidget> separator;
    QPointer<QWidget> table;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int w = width();
        if (headline)
            headline->setGeometry(0, 0, w, AppsMenuHeadlineHeight);
        if (title)
            title->setGeometry(16, 0, std::max(0, w - 32), AppsMenuHeadlineHeight);
        if (separator)
            separator->setGeometry(16, AppsMenuHeadlineHeight, std::max(0, w - 32), 1);
        if (table)
            table->setGeometry(0, AppsMenuHeadlineHeight + 1, w, std::max(0, height() - AppsMenuHeadlineHeight - 1));
    }
};

QString appsMenuSelectionFailedMessage()
{
    return QStringLiteral("The application could not be selected. Please try again.");
}

} // namespace

AppsMenuViewController::AppsMenuViewController() = default;
AppsMenuViewController::~AppsMenuViewController() = default;

void AppsMenuViewController::loadView()
{
    auto *root = new AppsMenuView();
    auto *headline = new QWidget(root);
    auto *title = new kit::Label(QString(), headline);
    auto *separator = new QWidget(root);
    auto *table = new kit::TableView(kit::TableView::Style::Plain, root);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("appsTableView"));
    root->headline = headline;
    root->title = title;
    root->separator = separator;
    root->table = table;
    setView(root);
    // The outlets are connected as an interface file would connect them.
    setDoneBarButton(kit::BarButtonItem::withSystemItem(kit::BarButtonItem::SystemItem::Done));
    navigationItem().setRightBarButtonItem(m_doneBarButton);
    setHeadlineView(headline);
    setApplicationsTitleLabel(title);
    setSeparatorView(separator);
    setAppsTableView(table);
}

void AppsMenuViewController::setDoneBarButton(const std::shared_ptr<kit::BarButtonItem> &button)
{
    m_doneBarButton = button;
    if (!button)
        return;
    // Closing is the panel's matter; the button stays neither visible nor usable.
    button->setEnabled(false);
    button->setTintColor(Qt::transparent);
    const std::weak_ptr<kit::ViewController> weakSelf = weak_from_this();
    button->setAction([weakSelf](kit::BarButtonItem &) {
        if (const auto self = std::static_pointer_cast<AppsMenuViewController>(weakSelf.lock()))
            self->donePressed();
    });
}

void AppsMenuViewController::setHeadlineView(QWidget *view)
{
    m_headlineView = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().generalContainerBackgroundColor());
}

void AppsMenuViewController::setApplicationsTitleLabel(kit::Label *label)
{
    m_applicationsTitleLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().applicationsHeadline())
        label->setFont(*font);
    label->setTextColor(skin.colors().applicationsHeadlineColor());
    label->setText(Title);
}

void AppsMenuViewController::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().generalTextColor());
}

void AppsMenuViewController::setAppsTableView(kit::TableView *table)
{
    m_appsTableView = table;
    if (!table)
        return;
    if (const std::optional<int> row = rowOfSelectedApplication())
        m_selectedIndex = row;
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setRowHeight(int(SkinManager::defaultManager().dimensions().applicationsRowHeight()));
    table->registerNib(AppsMenuTableViewCell::NibName, CellIdentifier);
    kit::view::setBackgroundColor(table, SkinManager::defaultManager().colors().generalContainerBackgroundColor());
    // The kit's tables draw no scroll indicator.
    table->setSeparatorStyleNone(true);
}

const QList<Ref<ZLApplication>> &AppsMenuViewController::appsArray()
{
    if (!m_loadedApps) {
        updateAppsData();
        m_loadedApps = m_appsArray;
    }
    return m_appsArray;
}

void AppsMenuViewController::updateAppsData()
{
    const Ref<ZLUser> user = ZLCoreData::currentUser();
    m_appsArray = user ? user->applicationsArray() : QList<Ref<ZLApplication>>{};
    m_loadedApps = m_appsArray;
}

Ref<ZLApplication> AppsMenuViewController::applicationAt(int row)
{
    const QList<Ref<ZLApplication>> &apps = appsArray();
    if (row < 0 || row >= apps.size())
        return {};
    return apps.at(row);
}

std::optional<int> AppsMenuViewController::rowOfSelectedApplication()
{
    const Ref<ZLApplication> current = selectedAppliacation();
    if (!current)
        return std::nullopt;
    const QList<Ref<ZLApplication>> &apps = appsArray();
    for (int row = 0; row < apps.size(); ++row)
        if (apps.at(row) == current)
            return row;
    return std::nullopt;
}

Ref<ZLApplication> AppsMenuViewController::selectedAppliacation() const
{
    return ZLCoreData::currentApplication();
}

bool AppsMenuViewController::setSelectedAppliacation(const Ref<ZLApplication> &application)
{
    return application && ZLCoreData::setSelectedAppID(application->appID());
}

void AppsMenuViewController::viewDidLoad()
{
    kit::view::setBackgroundColor(view(), Qt::transparent);
    setRefreshControl();
    // The kit's tables read their rows when first laid out on screen; a menu laid out before it
    // is shown would otherwise stay empty.
    if (m_appsTableView)
        m_appsTableView->reloadData();
}

void AppsMenuViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    kit::ViewController::viewWillTransitionToSize(size, coordinator);
    QPointer<kit::TableView> table(m_appsTableView);
    coordinator.animateAlongsideTransition([table](kit::TransitionContext &) {
        if (table)
            table->reloadData();
    });
}

void AppsMenuViewController::donePressed()
{
    done();
}

void AppsMenuViewController::done()
{
    dismiss(true);
}

int AppsMenuViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return int(appsArray().size());
}

kit::TableViewCell *AppsMenuViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    kit::TableViewCell *dequeued = table->dequeueReusableCell(CellIdentifier, indexPath);
    auto *cell = dynamic_cast<AppsMenuTableViewCell *>(dequeued);
    const Ref<ZLApplication> application = applicationAt(indexPath.row);
    if (!cell || !application)
        return dequeued;
    const int row = indexPath.row;
    if (!application->appDescription().isEmpty()) {
        cell->showInfo();
        QPushButton *button = cell->infoButton();
        kit::view::setTag(button, row);
        // A reused row keeps the one connection it got when it was first handed out.
        if (!button->property("zlDescTarget").toBool()) {
            button->setProperty("zlDescTarget", true);
            const std::weak_ptr<kit::ViewController> weakSelf = weak_from_this();
            QPointer<QPushButton> weakButton(button);
            QObject::connect(button, &QPushButton::clicked, button, [weakSelf, weakButton] {
                const auto self = std::static_pointer_cast<AppsMenuViewController>(weakSelf.lock());
                if (self && weakButton)
                    self->descTapped(weakButton);
            });
        }
    } else {
        cell->hideInfo();
    }
    if (kit::Label *icon = cell->iconLabel()) {
        if (const Ref<ZLAppIcon> appIcon = application->appIcon()) {
            icon->setTextColor(appIcon->backgroundColor());
            // A family the font database does not know would fall back silently to another one
            // and draw a wrong glyph; the label is then given no font of its own, so the
            // platform's default label font draws the glyph, also on a row reused from an
            // application whose font exists.
            if (SkinFonts::isInstalledFamily(appIcon->fontName())) {
                QFont font(appIcon->fontName());
                kit::setFontSize(font, 18);
                icon->setFont(font);
            } else {
                icon->setFont(kit::bodyFont());
            }
            icon->setText(ZLFormats::unicodeForValue(appIcon->value()));
        } else {
            icon->setText(QString(""));
        }
        kit::view::setBackgroundColor(icon, Qt::transparent);
    }
    if (kit::Label *name = cell->appNameLabel())
        name->setText(application->name());
    if (m_selectedIndex && *m_selectedIndex == row)
        cell->showSelected(false);
    else
        cell->showUnselected(false);
    return cell;
}

void AppsMenuViewController::didSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    if (const Ref<ZLApplication> application = applicationAt(indexPath.row))
        selectNewApp(application, indexPath.row);
}

void AppsMenuViewController::selectNewApp(const Ref<ZLApplication> &application, int newSelectedIndex)
{
    if (application == selectedAppliacation()) {
        done();
        return;
    }
    // The mark and the main screen follow the store: when it did not take the selection, both
    // stay on the application that is still current.
    if (!setSelectedAppliacation(application)) {
        ZLOG_WARNING(QStringLiteral("The store did not select the tapped application"));
        ZLError(QStringLiteral("AppsMenu"), 0, appsMenuSelectionFailedMessage()).showErrorMessage();
        return;
    }
    kit::TableView *table = m_appsTableView;
    if (m_selectedIndex && table) {
        if (auto *old = dynamic_cast<AppsMenuTableViewCell *>(table->cellForRowAtIndexPath(kit::IndexPath::forRow(*m_selectedIndex, 0))))
            old->showUnselected(true);
    }
    m_selectedIndex = newSelectedIndex;
    auto *cell = table ? dynamic_cast<AppsMenuTableViewCell *>(table->cellForRowAtIndexPath(kit::IndexPath::forRow(newSelectedIndex, 0)))
                       : nullptr;
    if (!cell)
        return;
    const std::weak_ptr<kit::ViewController> weakSelf = weak_from_this();
    cell->showSelected(true, [weakSelf] {
        const auto self = std::static_pointer_cast<AppsMenuViewController>(weakSelf.lock());
        if (!self)
            return;
        const std::shared_ptr<AppsMenuViewControllerDelegate> delegate = self->delegate();
        if (delegate && delegate->respondsToAppMenuDidChangeApplication())
            delegate->appMenuDidChangeApplication(self.get());
    });
}

void AppsMenuViewController::descTapped(QPushButton *button)
{
    if (!button)
        return;
    const Ref<ZLApplication> application = applicationAt(kit::view::tag(button));
    const std::shared_ptr<AppsMenuDescDelegate> delegate = descDelegate();
    if (application && delegate)
        delegate->appMenu(this, application);
}

void AppsMenuViewController::setRefreshControl()
{
    kit::TableView *table = m_appsTableView;
    if (!table)
        return;
    const std::weak_ptr<kit::ViewController> weakSelf = weak_from_this();
    auto *refresh = makeMenuRefreshControl(RefreshControlTag, RefreshingTitle,
                                           SkinFonts::fontWithName(QStringLiteral("HelveticaNeue"), 15),
                                           [weakSelf](kit::RefreshControl *control) {
                                               if (const auto self = std::static_pointer_cast<AppsMenuViewController>(weakSelf.lock()))
                                                   self->refreshDataSource(control);
                                           });
    table->setRefreshControl(refresh);
}

kit::RefreshControl *AppsMenuViewController::refreshControl() const
{
    if (!m_appsTableView)
        return nullptr;
    kit::RefreshControl *control = m_appsTableView->refreshControl();
    return control && kit::view::tag(control) == RefreshControlTag ? control : nullptr;
}

void AppsMenuViewController::refreshDataSource(kit::RefreshControl *control)
{
    const std::shared_ptr<ZLMainDelegate> delegate = mainDelegate();
    if (!delegate || !delegate->respondsToRefershAppsList()) {
        if (control)
            control->endRefreshing();
        return;
    }
    const std::shared_ptr<kit::ViewController> self = shared_from_this();
    QPointer<kit::RefreshControl> weakControl(control);
    delegate->refershAppsList([self, weakControl] {
        auto *menu = static_cast<AppsMenuViewController *>(self.get());
        menu->updateAppsData();
        // The list may have changed order or lost the current application: the mark is found
        // again, so it stays on the application the store has selected.
        menu->m_selectedIndex = menu->rowOfSelectedApplication();
        if (menu->m_appsTableView)
            menu->m_appsTableView->reloadData();
        if (weakControl)
            weakControl->endRefreshing();
    });
}
