/*
 * Shows one value of the list picker in a chosen or a plain look. Both select methods go through
 * showLook, which fades the mark and the text colour and sees to it that the completion runs once.
 * The row stores no chosen state, so after a reuse the picker has to ask for the look again. The
 * mark's insets come from the skin's row height and drive the layout.
 */
#include "parameters/form/views/ListSelectableCell.h"

#include "parameters/form/views/FormLooks.h"

#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/View.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// The inset that centres a mark 32 high in a standard row: a row height of 52 gives 10 above and
// 10 below.
double markInset()
{
    return (SkinManager::defaultManager().dimensions().standardRowHeight() - 32) / 2;
}

} // namespace

ListSelectableCell::ListSelectableCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
    // The row shows its state by the mark and the text colour, so the table's own selection style
    // is turned off.
    setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
}

void ListSelectableCell::setValueLabel(kit::Label *label)
{
    m_valueLabel = label;
    if (label)
        label->setTextColor(SkinManager::defaultManager().colors().cellGeneralTextColor());
}

void ListSelectableCell::setImageViewTop(std::shared_ptr<kit::LayoutConstraint> constraint)
{
    m_imageViewTop = std::move(constraint);
    if (m_imageViewTop)
        m_imageViewTop->setConstant(markInset());
}

void ListSelectableCell::setImageViewBottom(std::shared_ptr<kit::LayoutConstraint> constraint)
{
    m_imageViewBottom = std::move(constraint);
    if (m_imageViewBottom)
        m_imageViewBottom->setConstant(markInset());
}

void ListSelectableCell::selectCellAnimated(bool animated, Completion compeltion)
{
    showLook(true, animated, std::move(compeltion));
}

void ListSelectableCell::deSelectCellAnimated(bool animated, Completion compeltion)
{
    showLook(false, animated, std::move(compeltion));
}

void ListSelectableCell::showLook(bool selected, bool animated, Completion completion)
{
    const double duration = animated ? FadeDuration : 0;
    SkinColors &colors = SkinManager::defaultManager().colors();
    const QColor textColor = selected ? colors.cellSelectedColor() : colors.cellGeneralTextColor();
    // The fades may run after the row has been deleted, so their closures go through this guarded
    // pointer and test it first.
    QPointer<ListSelectableCell> self(this);
    if (m_selectionMarkImageView) {
        // Rendered anew each time; a missing icon leaves the mark empty.
        const QImage mark = selected ? ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("v_icon")), colors.cellSelectedColor())
                                     : QImage();
        kit::transition(m_selectionMarkImageView, duration, kit::AnimationOptionTransitionCrossDissolve, [self, mark] {
            if (self && self->m_selectionMarkImageView)
                self->m_selectionMarkImageView->setImage(mark);
        });
    }
    // The completion belongs to the text's fade, but must not depend on the row living through
    // it: a guard runs it once, from the fade's end or from a timer the row does not own.
    auto once = std::make_shared<Completion>(std::move(completion));
    // Copies of finish share one completion through the shared pointer. It is moved out and
    // cleared before it is called, so a second call, even one made from inside the completion,
    // finds nothing to run.
    auto finish = [once](bool finished) {
        if (*once) {
            Completion run = std::move(*once);
            *once = nullptr;
            run(finished);
        }
    };
    const auto changes = [self, textColor] {
        if (self && self->m_valueLabel)
            self->m_valueLabel->setTextColor(textColor);
    };
    if (m_valueLabel)
        kit::transition(m_valueLabel, duration, kit::AnimationOptionTransitionCrossDissolve, changes, finish);
    // Without a completion no timer is started. Animated, the timer fires after 250 ms, or 200
    // without a label; unanimated, after 50 or 0.
    if (*once) {
        // 50 ms past the fade's end: the fade's own completion comes first when the row lives.
        const int fallback = int(duration * 1000) + (m_valueLabel ? 50 : 0);
        // The application object is the timer's context, so deleting the row does not cancel the
        // call.
        QTimer::singleShot(fallback, QCoreApplication::instance(), [finish] { finish(false); });
    }
}

void ListSelectableCell::awakeFromNib()
{
    if (m_valueLabel)
        m_valueLabel->setText(QStringLiteral(""));
    if (m_selectionMarkImageView)
        m_selectionMarkImageView->setImage(QImage());
    formlooks::setBackground(contentView(), SkinManager::defaultManager().colors().cellBackgroundColor());
}

void ListSelectableCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    if (m_valueLabel) {
        m_valueLabel->setText(QStringLiteral(""));
        // The colour is reset along with the text; otherwise a row last shown as chosen would pass
        // its selected colour on to the next value.
        m_valueLabel->setTextColor(SkinManager::defaultManager().colors().cellGeneralTextColor());
    }
    if (m_selectionMarkImageView)
        m_selectionMarkImageView->setImage(QImage());
}

void ListSelectableCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    QWidget *content = contentView();
    if (!content)
        return;
    const int top = int(m_imageViewTop ? m_imageViewTop->constant() : markInset());
    const int bottom = int(m_imageViewBottom ? m_imageViewBottom->constant() : markInset());
    // The mark is a square as high as the insets leave. In a content view of 320 by 52 with insets
    // of 10 the side is 32, the mark starts at 272, and the label runs from 16 to 256, 16 short of
    // it. The 48 is three gaps of 16: left edge, between the two, right edge.
    const int side = std::max(0, content->height() - top - bottom);
    if (m_selectionMarkImageView)
        m_selectionMarkImageView->setGeometry(content->width() - side - 16, top, side, side);
    if (m_valueLabel)
        m_valueLabel->setGeometry(16, 0, std::max(0, content->width() - side - 48), content->height());
}
