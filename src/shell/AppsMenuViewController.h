#pragma once

#include "shell/ZLMainDelegate.h"

#include "Model/CoreData/ZLApplication.h"

#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"
#include "platform/store/Ref.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class AppsMenuViewController;
class QPushButton;
namespace kit {
class BarButtonItem;
class Label;
class RefreshControl;
} // namespace kit

// Told when the user has made another application the current one.
class AppsMenuViewControllerDelegate
{
public:
    virtual ~AppsMenuViewControllerDelegate() = default;
    virtual bool respondsToAppMenuDidChangeApplication() const { return false; }
    virtual void appMenuDidChangeApplication(AppsMenuViewController *) {}
};

// Asked to show the description of an application whose info button was tapped.
class AppsMenuDescDelegate
{
public:
    virtual ~AppsMenuDescDelegate() = default;
    virtual void appMenu(AppsMenuViewController *menu, const platform::store::Ref<ZLApplication> &application) = 0;
};

// The signed-in user's applications, one row each, the current one marked. A tap on another
// row makes that application the current one in the store and, once the mark has moved, tells
// the delegate; a tap on the marked row only closes the panel. Pulling the list down asks the
// main screen to fetch the catalogue again and then re-reads the list.
class AppsMenuViewController : public kit::ViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate
{
public:
    static inline const QString CellIdentifier = QStringLiteral("cell");
    static inline const QString Title = QStringLiteral("Applications");
    static inline const QString RefreshingTitle = QStringLiteral("Refreshing ...");
    static constexpr int RefreshControlTag = 111;
    // The single section's header and footer: as good as none, yet not the table's default.
    static constexpr double SectionSpacing = 0.1;

    AppsMenuViewController();
    ~AppsMenuViewController() override;

    void setDelegate(const std::shared_ptr<AppsMenuViewControllerDelegate> &delegate) { m_delegate = delegate; }
    std::shared_ptr<AppsMenuViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDescDelegate(const std::shared_ptr<AppsMenuDescDelegate> &delegate) { m_descDelegate = delegate; }
    std::shared_ptr<AppsMenuDescDelegate> descDelegate() const { return m_descDelegate.lock(); }
    void setMainDelegate(const std::shared_ptr<ZLMainDelegate> &delegate) { m_mainDelegate = delegate; }
    std::shared_ptr<ZLMainDelegate> mainDelegate() const { return m_mainDelegate.lock(); }

    std::optional<int> selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(std::optional<int> index) { m_selectedIndex = index; }

    kit::BarButtonItem *doneBarButton() const { return m_doneBarButton.get(); }
    void setDoneBarButton(const std::shared_ptr<kit::BarButtonItem> &button);
    QWidget *headlineView() const { return m_headlineView; }
    void setHeadlineView(QWidget *view);
    kit::Label *applicationsTitleLabel() const { return m_applicationsTitleLabel; }
    void setApplicationsTitleLabel(kit::Label *label);
    QWidget *separatorView() const { return m_separatorView; }
    void setSeparatorView(QWidget *view);
    kit::TableView *appsTableView() const { return m_appsTableView; }
    void setAppsTableView(kit::TableView *table);

    // Read from the store on first use; writing replaces the list without reloading the table.
    const QList<platform::store::Ref<ZLApplication>> &appsArray();
    void setAppsArray(const QList<platform::store::Ref<ZLApplication>> &apps) { m_appsArray = apps; }

    // The store's current application; writing asks the store to select it and says whether
    // it did.
    platform::store::Ref<ZLApplication> selectedAppliacation() const;
    bool setSelectedAppliacation(const platform::store::Ref<ZLApplication> &application);

    void viewDidLoad() override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;

    void donePressed();
    void done();
    void descTapped(QPushButton *button);
    void setRefreshControl();
    void refreshDataSource(kit::RefreshControl *control);
    kit::RefreshControl *refreshControl() const;

    // Table data source and delegate.
    int numberOfRowsInSection(kit::TableView *, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath) override;
    // The table lays rows out in whole points, so the 0.1-point spacing takes no room there.
    double heightForHeaderInSection(kit::TableView *, int) override { return 0; }
    double heightForFooterInSection(kit::TableView *, int) override { return 0; }
    double sectionHeaderHeight(int) const { return SectionSpacing; }
    double sectionFooterHeight(int) const { return SectionSpacing; }

protected:
    void loadView() override;

private:
    void updateAppsData();
    // The row of the store's current application in the list, or none.
    std::optional<int> rowOfSelectedApplication();
    void selectNewApp(const platform::store::Ref<ZLApplication> &application, int newSelectedIndex);
    platform::store::Ref<ZLApplication> applicationAt(int row);

    std::weak_ptr<AppsMenuViewControllerDelegate> m_delegate;
    std::weak_ptr<AppsMenuDescDelegate> m_descDelegate;
    std::weak_ptr<ZLMainDelegate> m_mainDelegate;
    std::optional<int> m_selectedIndex;
    std::shared_ptr<kit::BarButtonItem> m_doneBarButton;
    QPointer<QWidget> m_headlineView;
    QPointer<kit::Label> m_applicationsTitleLabel;
    QPointer<QWidget> m_separatorView;
    QPointer<kit::TableView> m_appsTableView;
    std::optional<QList<platform::store::Ref<ZLApplication>>> m_loadedApps;
    QList<platform::store::Ref<ZLApplication>> m_appsArray;
};
