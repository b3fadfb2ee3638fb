/*
 * Shows a title over a text of several lines and makes the row as tall as the text needs. draw()
 * formats the value and hands it to the subtitle label, then asks for a new layout and a new
 * height. heightForWidth() and layOutContainer() add up the same top, title, spacing and value
 * heights, so a change to one must be made in the other. runTruncationTest() copies the subtitle's
 * state into a separate label to find out whether the text is cut.
 */
#include "templates/lists/ZLTemplatesPlainTableViewCell.h"

#include "platform/kit/Font.h"
#include "templates/lists/TextLines.h"

#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QFontMetrics>

#include <cmath>

namespace {

double constantOf(const std::weak_ptr<kit::LayoutConstraint> &c)
{
    // A constraint that is gone or inactive counts as 0, so the height and the layout need no
    // checks of their own.
    const kit::Ref<kit::LayoutConstraint> constraint = c.lock();
    return constraint && constraint->isActive() ? constraint->constant() : 0;
}

// The icon kit's right-pointing angle, as the token ends with it.
AttributedRun rightAngleIcon(const QColor &color)
{
    QFont font;
    kit::setFontSize(font, 15);
    return {QString(QChar(0x203A)), {font, color}};
}

} // namespace

ZLTemplatesPlainTableViewCell::ZLTemplatesPlainTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ZLGroupedRowTableViewCell(reuseIdentifier, parent), m_testLabel(std::make_unique<kit::Label>())
{
}

ZLTemplatesPlainTableViewCell::~ZLTemplatesPlainTableViewCell() = default;

void ZLTemplatesPlainTableViewCell::setSubTitleLabel(AttributedLabel *label)
{
    m_subTitleLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    const QColor color = skin.colors().generalTextColor();
    // The token's font and colour are read once, when the label is connected, whereas
    // subTitleAttrs() reads the skin at each call.
    QList<AttributedRun> token{{TruncationText, {skin.fonts().templatesCellSubtitle(), color}}};
    // The last of the two spaces gives way to the arrow.
    token.first().text.chop(1);
    token.append(rightAngleIcon(color));
    // With this attribute on, Qt would pass presses on the label to the widgets beneath it; off,
    // the label receives them itself.
    label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    label->setTruncationToken(std::move(token));
}

void ZLTemplatesPlainTableViewCell::setTextSpacingConstraint(const kit::Ref<kit::LayoutConstraint> &c)
{
    m_textSpacingConstraint = c;
    // In the default appearance the constant that came with the constraint stays. Only a weak
    // reference is kept, so the row does not keep the constraint alive.
    if (c && !SkinManager::defaultManager().colors().isDefaultAppearance())
        c->setConstant(0);
}

void ZLTemplatesPlainTableViewCell::setHelperViewTop(const kit::Ref<kit::LayoutConstraint> &c)
{
    m_helperViewTop = c;
    if (c && !SkinManager::defaultManager().colors().isDefaultAppearance())
        c->setConstant(11.5);
}

TextAttributes ZLTemplatesPlainTableViewCell::subTitleAttrs() const
{
    SkinManager &skin = SkinManager::defaultManager();
    return {skin.fonts().templatesCellSubtitle(), skin.colors().generalTextColor()};
}

bool ZLTemplatesPlainTableViewCell::runTruncationTest()
{
    if (!m_subTitleLabel)
        return false;
    // The test uses the subtitle's present size, so its answer holds only once the row has been
    // laid out for the current text and width.
    m_testLabel->setGeometry(m_subTitleLabel->rect());
    m_testLabel->setNumberOfLines(m_subTitleLabel->numberOfLines());
    m_testLabel->setText(m_subTitleLabel->text());
    // Measured in the font the value is drawn in: a test label left in the default font judges
    // a text of another size, and opens (or withholds) the full text wrongly.
    m_testLabel->setFont(m_subTitleLabel->textFont());
    return isTruncated(*m_testLabel);
}

void ZLTemplatesPlainTableViewCell::draw()
{
    adjustSeparator();
    const CellViewModelRef &model = cellModel();
    if (!model)
        return;
    model->setColumnType(QStringLiteral("Text"));
    // The last row may use ten lines. The limit is set before the height is asked for, because the
    // label's height depends on it.
    if (model->isLast() && m_subTitleLabel)
        m_subTitleLabel->setNumberOfLines(10);
    const ZLDICell *cell = model->diCell().get();
    QString text = cell && !cell->value().isNull() ? cell->value() : QString(QLatin1String(""));
    const ZLGridColumn *column = model->metaDataColumn().get();
    if (kit::Label *title = titleLabel())
        title->setText(column ? column->columnFriendlyName() : QString());
    if (column && column->format()) {
        // A value the formats cannot write shows as it came.
        const QString formatted = NSStringFormats::formatForGridColumn(text, column);
        // Only a null result keeps the raw value; an empty but non-null one replaces it.
        if (!formatted.isNull())
            text = formatted;
    }
    if (m_subTitleLabel)
        m_subTitleLabel->setAttributedText(text, subTitleAttrs());
    setNeedsContentLayout();
    // The row's height follows its text, so Qt's layout must be told to ask heightForWidth()
    // again.
    updateGeometry();
}

void ZLTemplatesPlainTableViewCell::prepareForReuse()
{
    ZLGroupedRowTableViewCell::prepareForReuse();
    if (kit::Label *title = titleLabel())
        title->setText(QLatin1String(""));
    if (m_subTitleLabel) {
        m_subTitleLabel->setText(QLatin1String(""));
        // Undoes the ten lines draw() gives a last row; otherwise the cell would keep them for an
        // ordinary row.
        m_subTitleLabel->setNumberOfLines(5);
    }
}

int ZLTemplatesPlainTableViewCell::heightForWidth(int width) const
{
    const int textWidth = std::max(1, frame().containerWidthForRowWidth(width) - 2 * TextInset);
    // A constant of 11.5 rounds to 12. With a title of 20, spacing 0 and a value 54 high, the
    // container needs 12 + 20 + 0 + 54 + 10 = 96, which the frame then turns into the row's
    // height.
    const int top = int(std::lround(constantOf(m_helperViewTop)));
    const int spacing = int(std::lround(constantOf(m_textSpacingConstraint)));
    const int value = m_subTitleLabel ? m_subTitleLabel->heightForWidth(textWidth) : 0;
    return frame().rowHeightForContainerHeight(top + titleHeight() + spacing + value + BottomPadding);
}

void ZLTemplatesPlainTableViewCell::layOutContainer(const QSize &)
{
    QWidget *container = containerView();
    if (!container)
        return;
    // The width comes from the container itself, not from the size passed in: 343 leaves 343 - 32
    // = 311 for the texts. It must equal the width heightForWidth() measured with, or the value
    // would wrap into a different number of lines than the row has room for.
    const int width = std::max(1, container->width() - 2 * TextInset);
    const int top = int(std::lround(constantOf(m_helperViewTop)));
    const int spacing = int(std::lround(constantOf(m_textSpacingConstraint)));
    if (kit::Label *title = titleLabel())
        kit::view::setFrame(title, QRect(TextInset, top, width, titleHeight()));
    if (m_subTitleLabel)
        kit::view::setFrame(m_subTitleLabel, QRect(TextInset, top + titleHeight() + spacing, width, m_subTitleLabel->heightForWidth(width)));
}
