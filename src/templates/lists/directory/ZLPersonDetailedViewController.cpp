/*
 * Shows one person as a header, a table built from a single row model, and a bar of social links.
 * viewDidLoad() styles the views and calls reloadAll(), which derives the row model and the
 * contact model from the persons object and the row, then fills the header and the bar. The
 * setters alone do not rebuild these models. Choices in the table, the menu and the bar arrive
 * through delegate methods, which check them where needed and pass them on.
 */
#include "templates/lists/directory/ZLPersonDetailedViewController.h"

#include "templates/lists/directory/PersonImageView.h"
#include "templates/lists/directory/PersonPictures.h"

#include "actions/DetailActionsMenu.h"

#include "ui/KOVPanContainer.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLPersons.h"
#include "Model/CoreData/ZLSocialNetwork.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLService.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Transition.h"
#include "platform/kit/View.h"

#include <QPushButton>

#include <optional>

using platform::store::Ref;

ZLPersonDetailedViewController::ZLPersonDetailedViewController() = default;

ZLPersonDetailedViewController::~ZLPersonDetailedViewController()
{
    // Pictures and map snapshots still queued for the table learn that the card has gone.
    m_work.cancel();
}

// Compares the objects and not their contents, so setting the same one again does nothing. A new
// one redraws the table, but the row and contact models stay as they are until reloadAll().
void ZLPersonDetailedViewController::setPersonsModelObject(const Ref<ZLPersons> &persons)
{
    if (persons.get() == m_personsModelObject.get())
        return;
    m_personsModelObject = persons;
    if (m_outlets.rowTabelView)
        m_outlets.rowTabelView->reloadData();
}

// Only stores the row. The header and the table follow at the next reloadAll(), while the menu and
// its actions read the new row at once.
void ZLPersonDetailedViewController::setRow(const Ref<ZLDIRow> &row)
{
    m_row = row;
}

void ZLPersonDetailedViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    SkinColors &colors = SkinManager::defaultManager().colors();
    kit::view::setBackgroundColor(view(), colors.containerBackgroundColor());
    if (m_outlets.separatorView)
        kit::view::setBackgroundColor(m_outlets.separatorView, colors.cellSeparatorColor());
    setMenuButton();
    // Must run before reloadAll(), which adds letter spacing to the name's font; setting the
    // skin's font afterwards would drop the spacing.
    setFontsAndColors();
    reloadAll();
    if (ZLTemplateItemsTableView *table = m_outlets.rowTabelView) {
        table->setModelDelegate(static_cast<ZLTemplateItemsTableViewDelegate *>(this));
        kit::view::setBackgroundColor(table, colors.cellBackgroundColor());
    }
    if (m_outlets.socialConatinerView)
        kit::view::setBackgroundColor(m_outlets.socialConatinerView, colors.cellBackgroundColor());
    if (m_outlets.socialSeparatorView) {
        kit::view::setBackgroundColor(m_outlets.socialSeparatorView, colors.cellSeparatorColor());
        if (m_outlets.socialSeparatorHeight)
            m_outlets.socialSeparatorHeight->setConstant(kit::Screen::main().onePixel());
    }
}

void ZLPersonDetailedViewController::viewWillAppear(bool animated)
{
    TabContainerViewController::viewWillAppear(animated);
    // Redraws from the row model already set and does not build a new one.
    if (m_outlets.rowTabelView)
        m_outlets.rowTabelView->reloadData();
}

void ZLPersonDetailedViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    TabContainerViewController::viewWillTransitionToSize(size, coordinator);
    // The callback holds the card weakly, so a running transition does not keep it alive. The
    // pointer has the base class's type, hence the cast inside.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    coordinator.animateAlongsideTransition([weak](kit::TransitionContext &) {
        auto self = std::static_pointer_cast<ZLPersonDetailedViewController>(weak.lock());
        if (!self)
            return;
        platform::NotificationCenter::defaultCenter().post(kPanItemClose);
        // Emptied before the table is reset, so that rows built afterwards find nothing kept from
        // the old size.
        if (const PageCacheRef &cache = self->m_work.sharedCache())
            cache->removeAllObjects();
        if (self->m_outlets.rowTabelView)
            self->m_outlets.rowTabelView->reset();
    });
}

// The identifier is ignored: the card shows the one row it was given, so the table is simply
// redrawn.
void ZLPersonDetailedViewController::updateDataItemID(const QString &)
{
    if (m_outlets.rowTabelView)
        m_outlets.rowTabelView->reloadData();
}

// Rebuilds what is derived from the persons object and the row. The contact model must be made
// before setEmployeeProps(), which reads it.
void ZLPersonDetailedViewController::reloadAll()
{
    m_currentRowModel = createRowModel();
    if (m_outlets.rowTabelView)
        m_outlets.rowTabelView->setRowsModels({m_currentRowModel});
    m_contactModel = ContactViewModel::modelForPersons(m_personsModelObject.get(), m_row.get());
    if (m_outlets.rowTabelView)
        m_outlets.rowTabelView->reloadData();
    setEmployeeProps();
}

RowViewModelRef ZLPersonDetailedViewController::createRowModel()
{
    // Without a persons object the row model is made with an empty column list.
    const QList<Ref<ZLGridColumn>> columns = m_personsModelObject ? m_personsModelObject->columnsArray() : QList<Ref<ZLGridColumn>>();
    // m_work goes along so that the destructor's cancel reaches work queued for this row.
    return RowViewModel::createRowModelForRow(m_row, columns, m_work);
}

void ZLPersonDetailedViewController::setFontsAndColors()
{
    SkinManager &skin = SkinManager::defaultManager();
    // A label that is not connected is skipped. A missing font leaves the label's own, but the
    // colour is set either way.
    auto style = [](kit::Label *label, const std::optional<QFont> &font, const QColor &color) {
        if (!label)
            return;
        if (font)
            label->setFont(*font);
        label->setTextColor(color);
    };
    style(m_outlets.personNameLabel, skin.fonts().employeeNameHeadline(), skin.colors().employeeNameHeadlineColor());
    style(m_outlets.personJobLabel, skin.fonts().employeeJobHeadline(), skin.colors().employeeDetailsHeadlineColor());
    style(m_outlets.personDepatmentLabel, skin.fonts().employeeDepartmentHeadline(), skin.colors().employeeDetailsHeadlineColor());
    if (m_outlets.separatorLine)
        kit::view::setBackgroundColor(m_outlets.separatorLine, skin.colors().employeeDetailsHeadlineColor());
}

// Fills the header from the contact model and the social bar from the persons object and the row.
// Without a contact model nothing changes; with one, but without the persons object or the row,
// the header is filled and the bar is hidden.
void ZLPersonDetailedViewController::setEmployeeProps()
{
    if (!m_contactModel)
        return;
    const ContactViewModel &model = *m_contactModel;
    SkinColors &colors = SkinManager::defaultManager().colors();
    // The default appearance shows the department's own colour; any other uses the skin's header
    // colour for everyone.
    if (m_outlets.departmentColorView)
        kit::view::setBackgroundColor(m_outlets.departmentColorView,
                                      isDefaultAppearance() ? model.departmentColor() : colors.employeeHeaderBackgroundColor());
    if (kit::Label *name = m_outlets.personNameLabel) {
        QFont font = name->font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        name->setFont(font);
        name->setText(model.fullName());
    }
    if (m_outlets.personJobLabel)
        m_outlets.personJobLabel->setText(model.jobTitle());
    if (m_outlets.personDepatmentLabel)
        m_outlets.personDepatmentLabel->setText(model.departmentTitle());

    if (PersonImageView *picture = m_outlets.personImageView) {
        picture->setClipsToBounds(true);
        // Half the height turns a square view into a circle: a height of 120 gives a radius of 60.
        // Without the height constraint the corners stay square.
        picture->setCornerRadius(m_outlets.imageViewHeight ? m_outlets.imageViewHeight->constant() / 2 : 0);
    }
    // Case does not matter, so "None" counts as no picture too. An empty kind does not, and goes
    // to the image service.
    if (model.imageType().toLower() != QLatin1String("none")) {
        // Set before the lookup, because the service may answer before its call returns and the
        // placeholder would then replace the picture.
        if (m_outlets.personImageView)
            m_outlets.personImageView->setImage(PersonPictures::placeholder());
        std::weak_ptr<kit::ViewController> weak = weak_from_this();
        ZLService::imageForModelType(model.imageType(), model.imageContent(), PersonPictures::placeholder(),
                                     [weak](const QImage &image) {
                                         auto self = std::static_pointer_cast<ZLPersonDetailedViewController>(weak.lock());
                                         // The card may have gone by now, and a null image leaves
                                         // the placeholder in place.
                                         if (self && !image.isNull() && self->m_outlets.personImageView)
                                             self->m_outlets.personImageView->setImage(image);
                                     });
    } else {
        // All four heights get the same value, so the header collapses alike whichever of them is
        // in force.
        for (const kit::Ref<kit::LayoutConstraint> &height : {m_outlets.innerBackHeightReg, m_outlets.innerBackHeightCom,
                                                               m_outlets.containerHeightReg, m_outlets.containerHeightCom})
            if (height)
                height->setConstant(CollapsedHeaderHeight);
        if (m_outlets.imageViewHeight)
            m_outlets.imageViewHeight->setConstant(1);
        if (m_outlets.nameLabelTop)
            m_outlets.nameLabelTop->setConstant(0);
    }

    QHash<QString, QString> links;
    if (m_personsModelObject && m_row) {
        for (const Ref<ZLSocialNetwork> &network : m_personsModelObject->socialNetworks()) {
            if (!network)
                continue;
            // A network names a column; the person's link is the row's cell in that column.
            const Ref<ZLDICell> cell = m_row->DIcellForDIcolumnID(network->linkColumnID());
            const QString value = cell ? cell->value() : QString();
            // A missing cell or an empty value gives no link. Keys are in lower case, so the types
            // "Abc" and "abc" share one entry and the later value wins.
            if (!value.isEmpty())
                links.insert(network->type().toLower(), value);
        }
    }
    m_socialLinks = links;
    ZLTemplateItemsTableView *table = m_outlets.rowTabelView;
    QWidget *container = m_outlets.socialConatinerView;
    // The inset is set back to zero because an earlier call may have made room for the bar.
    if (links.isEmpty()) {
        if (table)
            table->setContentInset(QMargins());
        if (container)
            container->hide();
        return;
    }
    // QMargins takes left, top, right and bottom, so this leaves room below the last row for the
    // bar.
    if (table)
        table->setContentInset(QMargins(0, 0, 0, SocialBarHeight));
    if (!container)
        return;
    container->show();
    // (findChildren cannot tell the class: it has no meta-object of its own.)
    const QObjectList children = container->children();
    // Walks a copy of the list, since deleting a child removes it from the container's own. The
    // cast gives null for children of other classes, and deleting null does nothing.
    for (QObject *child : children)
        delete dynamic_cast<ZLSocialStackView *>(child);
    // The container owns the new stack as its parent; the next call with links deletes it in the
    // loop above.
    auto *stack = new ZLSocialStackView(links, true, container);
    stack->setDelegate(static_cast<ZLSocialStackViewDeleagte *>(this));
    // The first size is set by hand, as the mask below only follows later changes of the
    // container's size.
    stack->setGeometry(container->rect());
    // Pinned to the container's four edges.
    kit::view::setAutoresizingMask(stack, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    // A child added to a parent that is already visible stays hidden until it is shown itself.
    stack->show();
    m_socialStackView = stack;
}

void ZLPersonDetailedViewController::setMenuButton()
{
    // The callback captures nothing and gets the screen as its argument, so it holds no reference
    // to the card. The cast relies on that screen being the one passed here.
    m_menuButton = DetailActionsMenu::placeMenuButton(*this, QStringLiteral("personMenuButton"), [](kit::ViewController &screen) {
        static_cast<ZLPersonDetailedViewController &>(screen).openMenu();
    });
}

bool ZLPersonDetailedViewController::isDefaultAppearance() const
{
    return SkinManager::defaultManager().colors().isDefaultAppearance();
}

// The row and the actions are read at each opening, so the menu follows data set after the view
// loaded. Without a persons object it opens with an empty action list.
void ZLPersonDetailedViewController::openMenu()
{
    DetailActionsMenu menu;
    menu.segueIdentifier = MenuSegue;
    menu.menuButton = m_menuButton;
    menu.detailedDelegate = static_cast<ZLDetailedDelegate *>(this);
    menu.popoverDelegate = static_cast<kit::PopoverPresentationControllerDelegate *>(this);
    menu.row = m_row;
    menu.actions = m_personsModelObject ? m_personsModelObject->outGridActionsArray() : QList<Ref<ZLAction>>();
    menu.open(*this);
}

std::optional<kit::ModalPresentationStyle> ZLPersonDetailedViewController::adaptivePresentationStyle(kit::PresentationController *,
                                                                                                     const kit::TraitCollection &)
{
    // None stops the popover from turning into a full-screen sheet where space is narrow.
    return kit::ModalPresentationStyle::None;
}

void ZLPersonDetailedViewController::actionsRightMenuDidSelectAction(const Ref<ZLAction> &action)
{
    ZLTemplateDelegate *delegate = templateDelegate();
    // The delegate may support only some operations, so it is asked first; if it is absent or
    // declines, the choice has no effect.
    if (delegate && delegate->answers(ZLTemplateDelegate::Operation::LaunchActionViewControllerWithActionAndRow))
        delegate->launchActionViewControllerWithAction(action, m_row);
}

bool ZLPersonDetailedViewController::answers(ZLDetailedDelegate::Operation) const
{
    // Says yes to whatever is asked, so a caller that checks first does not skip the card.
    return true;
}

void ZLPersonDetailedViewController::screenCaptureButtonAction()
{
    ZLTemplateDelegate *delegate = templateDelegate();
    if (delegate && delegate->answers(ZLTemplateDelegate::Operation::ScreenCaptureButtonAction))
        delegate->screenCaptureButtonAction();
}

void ZLPersonDetailedViewController::templatesTableViewDidSelectCellModel(ZLTemplateItemsTableView *, const CellViewModelRef &model,
                                                                          QWidget *originView, const QRect &sourceRect)
{
    performActionForCellModel(model, originView, sourceRect);
}

void ZLPersonDetailedViewController::templatesTableViewDidSelectMoreText(ZLTemplateItemsTableView *, const CellViewModelRef &model)
{
    openMoreTextForCellModel(model);
}

void ZLPersonDetailedViewController::templatesTableViewDidTap(ZLTemplateItemsTableView *, const CellViewModelRef &model,
                                                              KOVPanItemType itemType, QWidget *originView, const QRect &sourceRect)
{
    performActionForPanItemType(itemType, model, originView, sourceRect);
}

void ZLPersonDetailedViewController::stackView(ZLSocialStackView *, ZLSocialNet, const QString &content)
{
    // Strict parsing makes malformed text invalid instead of repairing it, as the tolerant mode
    // would.
    const QUrl url(content, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Validity alone is not enough: "profile/12" parses as a relative address but has no scheme,
    // and "mailto:" text has the wrong one. An http address without a host is refused as well.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        // Server text: the address itself stays out of the log.
        ZLOG_WARNING(QStringLiteral("a social link that is no web address was not opened"));
        return;
    }
    presentBrowserForUrl(url);
}

void ZLPersonDetailedViewController::presentBrowserForUrl(const QUrl &url)
{
    openInAppBrowserForUrl(url);
}
