/*
 * Presents one long text in a card whose size follows the measured text. Both constructors store
 * the text and share setUp; once the view loads, the card comes from its nib and receives that
 * text, with this controller as its delegate. The size question measures the same text and records
 * the answer as the content size. A selected action and a size transition both end in close(),
 * which leaves the dismissal to the popup's delegate.
 */
#include "templates/lists/PopupLongTextViewController.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Application.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Window.h"
#include "platform/kit/View.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

PopupLongTextViewController::PopupLongTextViewController(const CellActionModel &model) : PopupViewController(model)
{
    // A model without a cell gives an empty text, so setUp and loading run the same way.
    m_longText = model.diCell() ? model.diCell()->value() : QString();
    setUp();
}

PopupLongTextViewController::PopupLongTextViewController(const QString &text) : m_longText(text)
{
    setUp();
}

void PopupLongTextViewController::setUp()
{
    setPreferredAnimationDuration(AnimationDuration);
    setAnchorType(PopupAnchorAtOriginatingView);
    setPreferredBackgroundColor(QColor(Qt::transparent));
}

void PopupLongTextViewController::viewDidLoad()
{
    PopupViewController::viewDidLoad();
    QWidget *root = view();
    kit::view::setBackgroundColor(root, Qt::transparent);
    m_popupView = kit::Nib::loadFirst<LongTextPopupView>(LongTextPopupView::NibName, kit::NibOwner(this));
    // When the nib yields no card, popupView() stays null and the root view is left empty and
    // transparent.
    if (!m_popupView)
        return;
    m_popupView->setText(m_longText);
    m_popupView->setDelegate(static_cast<PopupViewDelegate *>(this));
    m_popupView->setGeometry(root->rect());
    kit::view::addSubview(root, m_popupView);
    kit::view::setAutoresizingMask(m_popupView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
}

QSize PopupLongTextViewController::wantedSize(const QString &text, const QSize &area)
{
    const QFont font = SkinManager::defaultManager().fonts().popupSmallText().value_or(QFont());
    const QFontMetricsF metrics(font);
    // The box's width decides where lines wrap, but its height does not cap the result: a long
    // text can measure taller than the area.
    const QRectF box(0, 0, std::max(0, area.width()), std::max(0, area.height()));
    const QRectF measured = metrics.boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    // Fractions are rounded up before the padding so no part of a pixel is lost: 120.2 by 31.5
    // becomes 127 by 38.
    return QSize(int(std::ceil(measured.width())) + SizePadding, int(std::ceil(measured.height())) + SizePadding);
}

QSize PopupLongTextViewController::sizeForTraitCollection(const kit::TraitCollection &) const
{
    // The wanted size is read off the popup's view, which the question may have to load.
    auto *self = const_cast<PopupLongTextViewController *>(this);
    // Before it is shown the view has no size of its own yet: it is about to cover the window.
    QRect bounds = self->view()->rect();
    if (!self->view()->isVisible())
        if (kit::Window *window = kit::Application::shared().keyWindow())
            bounds = window->rect();
    // A 360 by 640 window leaves 300 by 580. Bounds under 60 would go negative here, hence the
    // clamp to 0 below.
    const QRect area = bounds.adjusted(AreaInset, AreaInset, -AreaInset, -AreaInset);
    const QSize size = wantedSize(m_longText, QSize(std::max(0, area.width()), std::max(0, area.height())));
    self->setContentSize(size);
    return size;
}

void PopupLongTextViewController::close()
{
    if (PopupViewControllerDelegate *popupDelegate = delegate())
        popupDelegate->popupViewControllerDidCancel(this);
}

void PopupLongTextViewController::popupViewSelectedPopupAction(BasePopupView *, unsigned)
{
    close();
}

void PopupLongTextViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    PopupViewController::viewWillTransitionToSize(size, coordinator);
    close();
}
