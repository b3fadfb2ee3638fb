/*
 * Draws a list row in one of two looks: a check mark with accented text, or an empty circle with
 * general text. Both public show methods go through showLook, which picks the colours and icon,
 * fades them in and then updates the flag behind showsSelection. A running number, m_look, ties
 * the end of a fade to the call that started it. The base skin is applied in awakeFromNib, and the
 * frames are computed by hand in layoutSubviews.
 */
#include "parameters/ZLDataListTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/View.h"

#include <QPalette>

#include <memory>

ZLDataListTableViewCell::ZLDataListTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
}

void ZLDataListTableViewCell::awakeFromNib()
{
    SkinManager &skin = SkinManager::defaultManager();
    setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    if (QWidget *content = contentView()) {
        QPalette palette = content->palette();
        palette.setColor(QPalette::Window, skin.colors().cellBackgroundColor());
        content->setPalette(palette);
        content->setAutoFillBackground(true);
    }
    // Left on its automatic format, QLabel would render a value that looks like HTML as rich text;
    // plain text shows it literally.
    if (m_valueLabel) {
        m_valueLabel->setTextFormat(Qt::PlainText);
        if (const std::optional<QFont> font = skin.fonts().generalCellSubtitle())
            m_valueLabel->setFont(*font);
        QPalette palette = m_valueLabel->palette();
        palette.setColor(QPalette::WindowText, skin.colors().cellGeneralTextColor());
        m_valueLabel->setPalette(palette);
    }
    // This sets the flag alone; the mark's image and tint come from showLook.
    m_showsSelection = false;
}

void ZLDataListTableViewCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    if (m_valueLabel)
        m_valueLabel->setText(QString());
    // Going through showLook, even without animation, also raises m_look, so a fade begun for the
    // previous row cannot set the flag on the reused one.
    showUnselectedAnimated(false);
}

void ZLDataListTableViewCell::showSelectedAnimated(bool animated)
{
    showLook(true, animated);
}

void ZLDataListTableViewCell::showUnselectedAnimated(bool animated)
{
    showLook(false, animated);
}

void ZLDataListTableViewCell::showLook(bool selected, bool animated)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    const QColor tint = selected ? colors.cellSelectedValueColor() : colors.zenlarkLightGrey();
    const QString name = selected ? QStringLiteral("action_icon_green") : QStringLiteral("empty_circle");
    const QColor text = selected ? colors.cellSelectedValueColor() : colors.cellGeneralTextColor();
    // The duration is in seconds: 300 / 1000.0 gives 0.3, where an integer division would give 0.
    const double duration = animated ? FadeMilliseconds / 1000.0 : 0;
    // The mark and the text each cross-fade from the earlier look into the new one; the
    // transitions hold the views weakly, so a row gone meanwhile makes them do nothing. Neither
    // takes touches of its own, so a tap on a fading row still reaches the row.
    const kit::AnimationOptions fade = kit::AnimationOptionTransitionCrossDissolve | kit::AnimationOptionAllowUserInteraction;
    if (QPointer<kit::ImageView> mark = m_checkMarkImageView) {
        const QImage image = ZLFormats::maskedIcon(ZLFormats::imageNamed(name), tint);
        kit::transition(mark, duration, fade, [mark, image] {
            if (mark)
                mark->setImage(image);
        });
    }
    if (QPointer<QLabel> label = m_valueLabel) {
        kit::transition(label, duration, fade, [label, text] {
            if (!label)
                return;
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, text);
            label->setPalette(palette);
        });
    }
    // The number rises for unanimated looks too. Say an animated select takes 5 and an unanimated
    // unselect then takes 6 and clears the flag: when the first fade ends, 5 no longer equals 6
    // and the flag stays false.
    const quint64 look = ++m_look;
    if (!animated) {
        m_showsSelection = selected;
        return;
    }
    // The flag follows once the fades have ended, whether or not the row is on screen to fade;
    // a later look supersedes this one.
    QPointer<ZLDataListTableViewCell> self(this);
    kit::AnimationClock::shared().add(std::make_shared<kit::Animation>(
        duration, 0.0, kit::TimingCurve::linear(), [](double) {}, [self, look, selected](bool) {
            if (self && self->m_look == look)
                self->m_showsSelection = selected;
        }));
}

void ZLDataListTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    QWidget *content = contentView();
    if (!content)
        return;
    const int height = content->height();
    const int side = 24;
    // In a content view 320 wide and 44 high the mark sits at x 280, y 10, and the label runs from
    // 16 to 264, which leaves 16 between them. Below a width of 72 the label's width is held at 0
    // instead of going negative.
    if (m_checkMarkImageView)
        m_checkMarkImageView->setGeometry(content->width() - side - 16, (height - side) / 2, side, side);
    if (m_valueLabel)
        m_valueLabel->setGeometry(16, 0, std::max(0, content->width() - side - 48), height);
}
