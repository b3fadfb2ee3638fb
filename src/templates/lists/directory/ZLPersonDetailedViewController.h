#pragma once

#include "templates/base/PageWork.h"
#include "templates/base/RowViewModel.h"
#include "templates/base/TabContainerViewController.h"
#include "templates/lists/ZLTemplateItemsTableView.h"
#include "templates/lists/directory/ContactViewModel.h"

#include "ui/ZLSocialStackView.h"

#include "actions/ZLDetailedDelegate.h"

#include "platform/kit/Layout.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class PersonImageView;
class ZLAction;
class ZLDIRow;
class ZLPersons;

namespace kit {
class BarButtonItem;
class Label;
} // namespace kit

// A person's card, opened from the directory: a header with the picture, the department's
// colour, name, job title and department, a bar of the person's social links, and every column
// of the directory template for this person in the templates items table, with the cell
// actions of every other screen. The menu button offers the template's row actions.
class ZLPersonDetailedViewController : public TabContainerViewController,
                                       public ZLTemplateItemsTableViewDelegate,
                                       public ZLSocialStackViewDeleagte,
                                       public ZLDetailedDelegate,
                                       public kit::PopoverPresentationControllerDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ZLPersonDetailedViewController");
    static inline const QString SegueIdentifier = QStringLiteral("SegueToPesonDetails");
    static inline const QString MenuSegue = QStringLiteral("PersonsActionsRightMenu");
    static constexpr double CollapsedHeaderHeight = 139;
    static constexpr int SocialBarHeight = 44;

    struct Outlets
    {
        ZLTemplateItemsTableView *rowTabelView = nullptr;
        QWidget *departmentColorView = nullptr;
        PersonImageView *personImageView = nullptr;
        kit::Label *personNameLabel = nullptr;
        kit::Label *personJobLabel = nullptr;
        kit::Label *personDepatmentLabel = nullptr;
        QWidget *separatorView = nullptr;
        QWidget *socialConatinerView = nullptr;
        QWidget *socialSeparatorView = nullptr;
        kit::Ref<kit::LayoutConstraint> socialSeparatorHeight;
        QWidget *separatorLine = nullptr;
        kit::Ref<kit::LayoutConstraint> innerBackHeightReg;
        kit::Ref<kit::LayoutConstraint> innerBackHeightCom;
        kit::Ref<kit::LayoutConstraint> containerHeightReg;
        kit::Ref<kit::LayoutConstraint> containerHeightCom;
        kit::Ref<kit::LayoutConstraint> imageViewHeight;
        kit::Ref<kit::LayoutConstraint> nameLabelTop;
    };

    ZLPersonDetailedViewController();
    ~ZLPersonDetailedViewController() override;

    void setOutlets(const Outlets &outlets) { m_outlets = outlets; }
    const Outlets &outlets() const { return m_outlets; }

    const platform::store::Ref<ZLPersons> &personsModelObject() const { return m_personsModelObject; }
    // A different template is stored and the table reloads (when there is one yet).
    void setPersonsModelObject(const platform::store::Ref<ZLPersons> &persons);
    const platform::store::Ref<ZLDIRow> &row() const { return m_row; }
    void setRow(const platform::store::Ref<ZLDIRow> &row);
    const kit::Ref<kit::BarButtonItem> &menuButton() const { return m_menuButton; }
    ZLTemplateItemsTableView *rowTabelView() const { return m_outlets.rowTabelView; }
    const RowViewModelRef &currentRowModel() const { return m_currentRowModel; }
    const ContactViewModelRef &contactModel() const { return m_contactModel; }
    PageWork &pageWork() { return m_work; }
    // The links the social bar was built from, by lower-cased type.
    const QHash<QString, QString> &socialLinks() const { return m_socialLinks; }
    ZLSocialStackView *socialStackView() const { return m_socialStackView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    void updateDataItemID(const QString &dataItemID) override;

    void reloadAll();
    void setFontsAndColors();
    void setEmployeeProps();
    RowViewModelRef createRowModel();
    void setMenuButton();
    // The row's actions menu, by "PersonsActionsRightMenu".
    void openMenu();

    // What the actions menu reports; both pass on to the report screen.
    bool answers(ZLDetailedDelegate::Operation operation) const override;
    void actionsRightMenuDidSelectAction(const platform::store::Ref<ZLAction> &action) override;
    void screenCaptureButtonAction() override;

    void templatesTableViewDidSelectCellModel(ZLTemplateItemsTableView *table, const CellViewModelRef &model,
                                              QWidget *originView, const QRect &sourceRect) override;
    void templatesTableViewDidSelectMoreText(ZLTemplateItemsTableView *table, const CellViewModelRef &model) override;
    void templatesTableViewDidTap(ZLTemplateItemsTableView *table, const CellViewModelRef &model, KOVPanItemType itemType,
                                  QWidget *originView, const QRect &sourceRect) override;
    void templatesTableViewDidClickHeder(ZLTemplateItemsTableView *) override {}

    // Only web links open, in the in-app browser; anything else does nothing.
    void stackView(ZLSocialStackView *stackView, ZLSocialNet didSelectNetworkType, const QString &content) override;

    // The actions menu stays a popover on a phone.
    std::optional<kit::ModalPresentationStyle> adaptivePresentationStyle(kit::PresentationController *controller,
                                                                        const kit::TraitCollection &traits) override;

protected:
    // The in-app browser, without reader mode; until it comes, the base's stand-in.
    virtual void presentBrowserForUrl(const QUrl &url);
    // The skin's flag; once the skin has said yes it stays yes for the process.
    virtual bool isDefaultAppearance() const;

private:
    Outlets m_outlets;
    platform::store::Ref<ZLPersons> m_personsModelObject;
    platform::store::Ref<ZLDIRow> m_row;
    kit::Ref<kit::BarButtonItem> m_menuButton;
    RowViewModelRef m_currentRowModel;
    ContactViewModelRef m_contactModel;
    QHash<QString, QString> m_socialLinks;
    QPointer<ZLSocialStackView> m_socialStackView;
    // Its queues have no label.
    PageWork m_work{QString(), QString()};
};
