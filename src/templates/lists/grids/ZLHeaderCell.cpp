/*
 * Builds a column header from a title label and a sort arrow placed directly after it. The
 * constructor creates both and ends with layoutForFrame, which can run again for a new frame
 * without creating anything anew.
 */
#include "templates/lists/grids/ZLHeaderCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <algorithm>
#include <cmath>

int ZLHeaderCell::titleWidth(double titleLength)
{
    // Single precision drops a tiny excess before the rounding: 80.00000001 becomes 80 and stays
    // 80, where rounding up the double would give 81.
    const float single = float(titleLength);
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(single > 0))
        return 0;
    return int(std::ceil(single));
}

ZLHeaderCell::ZLHeaderCell(const QString &reuseIdentifier, const QRect &frame, double titleLength, bool isFrozen)
    : kit::FrozenGridViewCell(reuseIdentifier), m_cellFrame(frame), m_isFrozen(isFrozen)
{
    SkinManager &skin = SkinManager::defaultManager();
    const QColor background = skin.colors().gridHeaderBackgroundColor();
    setPlainBackgroundColor(background);
    setSelectedBackgroundColor(background);
    setNormalBackgroundColor(background);
    setGeometry(frame);
    auto *label = new kit::Label({}, this);
    label->setTextColor(skin.colors().gridHeaderTextColor());
    kit::view::setBackgroundColor(label, Qt::transparent);
    if (const std::optional<QFont> font = skin.fonts().gridText())
        label->setFont(*font);
    label->setNumberOfLines(2);
    // A title wraps between its words; a word too wide for the column is cut, not broken.
    label->setBreaksWithinWords(false);
    setTextLabel(label);
    m_sortIcon = new kit::ImageView({}, this);
    m_sortIcon->setContentMode(kit::ImageView::ContentMode::Center);
    m_sortIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutForFrame(frame, titleLength);
}

// Moves the two children and records the frame, but leaves the cell's own geometry alone. A title
// length of 60.2 rounds up to 61, so the label covers 5 to 66 and the arrow starts at 66.
void ZLHeaderCell::layoutForFrame(const QRect &frame, double titleLength)
{
    m_cellFrame = frame;
    const int width = titleWidth(titleLength);
    if (kit::Label *label = textLabel())
        label->setGeometry(int(TitleX), 0, width, frame.height());
    if (m_sortIcon)
        m_sortIcon->setGeometry(int(TitleX) + width, 0, int(SortIconWidth), frame.height());
}
