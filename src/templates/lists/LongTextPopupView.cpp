/*
 * Shows a long text in a card and closes it on a left click. build() makes the card and its label
 * and picks the delegate from the owner, awakeFromNib() applies the skin, and setText() fills the
 * label. A release inside the card goes through cancel(), which reports PopupActionCancel by way
 * of the base class.
 */
#include "templates/lists/LongTextPopupView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"

#include <QLabel>
#include <QMouseEvent>

LongTextPopupView::LongTextPopupView(QWidget *parent) : BasePopupView(parent) {}

void LongTextPopupView::setText(const QString &text)
{
    if (m_textLabel)
        m_textLabel->setText(text);
}

void LongTextPopupView::cancel()
{
    actionSelected(PopupActionCancel);
}

void LongTextPopupView::awakeFromNib()
{
    BasePopupView::awakeFromNib();
    // The label must be connected by now: setTextLabel() does no styling, so one set later keeps
    // its default colour and font.
    if (!m_textLabel)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    QPalette palette = m_textLabel->palette();
    palette.setColor(QPalette::WindowText, skin.colors().cellGeneralTextColor());
    m_textLabel->setPalette(palette);
    // Without a skin font the label keeps the one it has.
    if (const std::optional<QFont> font = skin.fonts().popupSmallText())
        m_textLabel->setFont(*font);
}

LongTextPopupView *LongTextPopupView::build(const kit::NibOwner &owner)
{
    auto *view = new LongTextPopupView;
    view->resize(300, 120);
    kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().cellBackgroundColor());
    auto *label = new QLabel(view);
    // Server text, shown as it stands: never as markup or links.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lets a click on the text through to the card, whose mouseReleaseEvent() closes the popup.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    kit::view::setAccessibilityIdentifier(label, QStringLiteral("longTextPopup.text"));
    view->setTextLabel(label);
    kit::view::setAccessibilityIdentifier(view, QStringLiteral("longTextPopup"));
    // A controller owner is tried only as itself: if it is not a PopupViewDelegate, the other
    // branch is not tried and no delegate is set here.
    if (owner.controller) {
        if (auto *popupDelegate = dynamic_cast<PopupViewDelegate *>(owner.controller))
            view->setDelegate(popupDelegate);
    } else if (auto *popupDelegate = owner.as<PopupViewDelegate>()) {
        view->setDelegate(popupDelegate);
    }
    return view;
}

void LongTextPopupView::resizeEvent(QResizeEvent *event)
{
    BasePopupView::resizeEvent(event);
    // A 300 by 120 card gives the label 294 by 114 at (3, 3). The test covers a resize before the
    // label is connected.
    if (m_textLabel)
        m_textLabel->setGeometry(rect().adjusted(TextMargin, TextMargin, -TextMargin, -TextMargin));
}

void LongTextPopupView::mouseReleaseEvent(QMouseEvent *event)
{
    BasePopupView::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the position is tested: dragging off the card before letting go keeps it open.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        cancel();
}
