/*
 * Wraps a PlainTablePopupView in a popup controller and relays its events to the popup's own
 * delegate. withDataSourceArray() creates the controller and then calls setUp(), which loads the
 * view, fills and sizes it, and registers the controller as its table delegate. Picked rows and
 * cancels come back through the two delegate methods and go on to delegate(), if there is one.
 */
#include "ui/PopupPlainTablpopupViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Nib.h"
#include "platform/kit/View.h"

PopupPlainTablpopupViewController::PopupPlainTablpopupViewController() = default;

kit::Ref<PopupPlainTablpopupViewController>
PopupPlainTablpopupViewController::withDataSourceArray(const QStringList &strings, const QList<int> &selectedIndexes)
{
    auto popup = std::make_shared<PopupPlainTablpopupViewController>();
    // This cannot move into the constructor: setUp() calls shared_from_this(), which needs the
    // owning shared pointer that exists only once make_shared has returned.
    popup->setUp(strings, selectedIndexes);
    return popup;
}

void PopupPlainTablpopupViewController::setUp(const QStringList &strings, const QList<int> &selectedIndexes)
{
    setPreferredAnimationDuration(AnimationDuration);
    setAnchorType(PopupAnchorTop);
    setPreferredBackgroundColor(SkinManager::defaultManager().colors().popupBackgroundColor());
    QWidget *root = view();
    kit::view::setBackgroundColor(root, Qt::transparent);

    // Passing this controller as the nib owner lets PlainTablePopupView::build() set it as the
    // view's popup delegate, the route by which a cancel arrives here.
    m_popupView = kit::Nib::loadFirst<PlainTablePopupView>(PlainTablePopupView::NibName, kit::NibOwner(this));
    if (!m_popupView)
        return;
    // The strings first, so that the selection finds its row.
    m_popupView->setDataSourceArray(strings);
    m_popupView->setSelectedArray(selectedIndexes);
    m_popupView->setGeometry(root->rect());
    setContentSize(m_popupView->popupSize());
    // The Ref shares ownership with self but points at the delegate base. The view holds it
    // weakly, so controller and view do not keep each other alive.
    if (auto self = std::dynamic_pointer_cast<PopupPlainTablpopupViewController>(shared_from_this()))
        m_popupView->setTableDelegate(kit::Ref<PlainTablePopupViewDelegate>(self, static_cast<PlainTablePopupViewDelegate *>(this)));
    kit::view::setAutoresizingMask(m_popupView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::addSubview(root, m_popupView);
    kit::view::setAutoresizingMask(m_popupView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
}

void PopupPlainTablpopupViewController::popupPlainTableViewSelectedResultsArray(PlainTablePopupView *, const QList<int> &rows)
{
    if (PopupViewControllerDelegate *popupDelegate = delegate())
        popupDelegate->popupPlaneTableViewControllerDidSelectResultsArray(this, rows);
}

void PopupPlainTablpopupViewController::popupViewSelectedPopupAction(BasePopupView *, unsigned action)
{
    // Actions other than a cancel are dropped here; picked rows arrive through the method above.
    if (action != PopupActionCancel)
        return;
    if (PopupViewControllerDelegate *popupDelegate = delegate())
        popupDelegate->popupViewControllerDidCancel(this);
}

QSize PopupPlainTablpopupViewController::sizeForTraitCollection(const kit::TraitCollection &) const
{
    // The pointer is null when the nib did not load or the view has been destroyed since.
    if (m_popupView)
        return m_popupView->popupPrefferedSize();
    return contentSize();
}
