/*
 * Provides a table cell with a wrapping title above a wrapping subtitle, whose height follows its
 * text. build() creates the labels and passes them through the setters, which apply the skin's
 * fonts. heightForWidth() and layoutSubviews() share one measuring function and the same margins,
 * so a change to the spacing in one has to be matched in the other.
 */
#include "actions/log/ActionDetailedTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

constexpr int kDetailMargin = 16;
constexpr int kDetailGap = 4;

int detailWrappedHeight(const QLabel *label, int width)
{
    if (!label)
        return 0;
    // An empty text still takes one line of the label's font, so the row does not collapse. The
    // width is raised to at least 1 because narrow cells can make it zero or negative after the
    // margins.
    return std::max(label->heightForWidth(std::max(width, 1)), QFontMetrics(label->font()).height());
}

QLabel *detailLabel(QWidget *parent, const QString &identifier, const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    kit::view::setAccessibilityIdentifier(label, identifier);
    return label;
}

} // namespace

ActionDetailedTableViewCell::ActionDetailedTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
    textLabel()->hide();
    setSelectionStyle(SelectionStyle::None);
}

void ActionDetailedTableViewCell::setTitleLabel(QLabel *label)
{
    // A null label is stored too and simply clears the outlet; the measuring and layout code copes
    // with that.
    m_titleLabel = label;
    if (label)
        if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().actionDispatchCellTitle())
            label->setFont(*font);
}

void ActionDetailedTableViewCell::setSubTitleLabel(QLabel *label)
{
    m_subTitleLabel = label;
    if (label)
        if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().actionDispatchGeneralText())
            label->setFont(*font);
}

int ActionDetailedTableViewCell::heightForWidth(int width) const
{
    const int inner = width - 2 * kDetailMargin;
    // At width 375 the text gets 343. With both labels 17 high the sum is 8 + 17 + 4 + 17 + 8 + 4
    // = 58. The last 4 is 2 extra above and 2 below: layoutSubviews() starts at 10, ends the
    // subtitle at 48 and leaves 10.
    return kDetailMargin / 2 + detailWrappedHeight(m_titleLabel, inner) + kDetailGap + detailWrappedHeight(m_subTitleLabel, inner) + kDetailMargin / 2 + 4;
}

void ActionDetailedTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const int inner = std::max(contentView()->width() - 2 * kDetailMargin, 1);
    int y = kDetailMargin / 2 + 2;
    if (m_titleLabel) {
        const int height = detailWrappedHeight(m_titleLabel, inner);
        kit::view::setFrame(m_titleLabel, QRect(kDetailMargin, y, inner, height));
        y += height + kDetailGap;
    }
    if (m_subTitleLabel)
        kit::view::setFrame(m_subTitleLabel, QRect(kDetailMargin, y, inner, detailWrappedHeight(m_subTitleLabel, inner)));
}

ActionDetailedTableViewCell *ActionDetailedTableViewCell::build()
{
    auto *cell = new ActionDetailedTableViewCell(QStringLiteral("cell"));
    cell->resize(375, 55);
    SkinColors &colors = SkinManager::defaultManager().colors();
    cell->setTitleLabel(detailLabel(cell->contentView(), QStringLiteral("dispatchDetails.title"), colors.cellGeneralTextColor()));
    cell->setSubTitleLabel(detailLabel(cell->contentView(), QStringLiteral("dispatchDetails.subTitle"), colors.cellSubTitleColor()));
    return cell;
}

void ActionDetailedTableViewCell::registerInterfaceFile()
{
    if (kit::Nib::isRegistered(NibName))
        return;
    // The factory builds a new cell on each call, so no two users share one.
    kit::Nib::registerNib(NibName, [](const kit::NibOwner &) { return QList<QWidget *>{build()}; });
}
