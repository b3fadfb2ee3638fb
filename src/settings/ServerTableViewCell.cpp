/*
 * Builds, styles and lays out three kinds of table row: a one-line server, a two-line server and a
 * titled switch. Each constructor makes its subviews under the content view and passes them
 * through the outlet setters, which take fonts and colours from the current skin. The owner of a
 * server row then calls selectedCell or unSelectedCell, which set the mark and the label colours
 * together. The switch row sends its changes through switchChanged to its delegate. Skin values
 * are read at the moment of each call, so a finished row keeps its look until one of these methods
 * runs again.
 */
#include "settings/ServerTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/View.h"

#include <algorithm>

namespace {

constexpr int kServerRowMargin = 15;
constexpr int kServerMarkSize = 22;
constexpr int kServerMarkGap = 12;

// Without a skin font the label keeps the font it already has; the colour and the single line are
// set either way.
void styleServerLabel(kit::Label *label, const std::optional<QFont> &font)
{
    if (font)
        label->setFont(*font);
    label->setTextColor(SkinManager::defaultManager().colors().generalTextColor());
    label->setNumberOfLines(1);
}

QImage markImage(bool chosen)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    return chosen ? ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("action_icon_green")), colors.cellSelectedColor())
                  : ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("empty_circle")), colors.generalTextColor());
}

// The mark on the left, centred; the text to its right.
QRect placeMark(kit::ImageView *mark, const QWidget *content)
{
    // In a content view of 320 by 50 the mark sits at x 15, y 14, and the text starts at 15 + 22 +
    // 12 = 49 with a width of 320 - 49 - 15 = 256. A view too narrow for that gives width 0, not a
    // negative one.
    const int left = kServerRowMargin;
    if (mark)
        mark->setGeometry(left, (content->height() - kServerMarkSize) / 2, kServerMarkSize, kServerMarkSize);
    const int textLeft = left + kServerMarkSize + kServerMarkGap;
    return QRect(textLeft, 0, std::max(0, content->width() - textLeft - kServerRowMargin), content->height());
}

// The mark starts with an empty image and shows nothing until the row is selected, unselected or
// prepared for reuse.
kit::ImageView *makeMark(QWidget *parent)
{
    auto *mark = new kit::ImageView(QImage(), parent);
    mark->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setAccessibilityIdentifier(mark, QStringLiteral("selectionImageView"));
    return mark;
}

kit::Label *makeLabel(QWidget *parent, const QString &identifier)
{
    auto *label = new kit::Label(QString(), parent);
    kit::view::setAccessibilityIdentifier(label, identifier);
    return label;
}

} // namespace

// ---- ServerTableViewCell ----

ServerTableViewCell::ServerTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
    // The prototype's subviews, connected as the interface file connects them.
    setUrlLabel(makeLabel(contentView(), QStringLiteral("urlLabel")));
    setSelectionImageView(makeMark(contentView()));
    // Called by hand because the row is assembled here in code; without it the row would keep the
    // base class's selection style.
    awakeFromNib();
}

// Null is accepted and just clears the outlet. A label that was connected before is not deleted.
void ServerTableViewCell::setUrlLabel(kit::Label *label)
{
    m_urlLabel = label;
    if (label)
        styleServerLabel(label, SkinManager::defaultManager().fonts().generalCellTitle());
}

void ServerTableViewCell::awakeFromNib()
{
    setSelectionStyle(SelectionStyle::None);
}

// Both outlets must be connected, here and in unSelectedCell; only layoutSubviews copes with a
// missing one.
void ServerTableViewCell::selectedCell()
{
    m_selectionImageView->setImage(markImage(true));
    m_urlLabel->setTextColor(SkinManager::defaultManager().colors().cellSelectedColor());
}

void ServerTableViewCell::unSelectedCell()
{
    m_selectionImageView->setImage(markImage(false));
    m_urlLabel->setTextColor(SkinManager::defaultManager().colors().generalTextColor());
}

// Only the mark is reset. The label colour is set by the selectedCell or unSelectedCell call that
// follows when the row is filled again.
void ServerTableViewCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    m_selectionImageView->setImage(markImage(false));
}

// Fixed, so a larger skin font does not make this row taller, whereas ServerDetailedTableViewCell
// measures its fonts.
int ServerTableViewCell::heightForWidth(int) const
{
    return 50;
}

void ServerTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const QRect text = placeMark(m_selectionImageView, contentView());
    if (m_urlLabel)
        m_urlLabel->setGeometry(text);
}

// ---- ServerDetailedTableViewCell ----

ServerDetailedTableViewCell::ServerDetailedTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
    setNameLabel(makeLabel(contentView(), QStringLiteral("nameLabel")));
    setUrlLabel(makeLabel(contentView(), QStringLiteral("urlLabel")));
    setSelectionImageView(makeMark(contentView()));
}

void ServerDetailedTableViewCell::setNameLabel(kit::Label *label)
{
    m_nameLabel = label;
    if (label)
        styleServerLabel(label, SkinManager::defaultManager().fonts().generalCellTitle());
}

void ServerDetailedTableViewCell::setUrlLabel(kit::Label *label)
{
    m_urlLabel = label;
    if (label)
        styleServerLabel(label, SkinManager::defaultManager().fonts().generalCellSubtitle());
}

void ServerDetailedTableViewCell::selectedCell()
{
    const QColor selected = SkinManager::defaultManager().colors().cellSelectedColor();
    m_selectionImageView->setImage(markImage(true));
    m_nameLabel->setTextColor(selected);
    m_urlLabel->setTextColor(selected);
}

void ServerDetailedTableViewCell::unSelectedCell()
{
    const QColor normal = SkinManager::defaultManager().colors().generalTextColor();
    m_selectionImageView->setImage(markImage(false));
    m_nameLabel->setTextColor(normal);
    m_urlLabel->setTextColor(normal);
}

void ServerDetailedTableViewCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    m_selectionImageView->setImage(markImage(false));
}

// Font heights of 20 and 18 give 10 + 20 + 4 + 18 + 10 = 62; the minimum of 50 applies once the
// two lines together are under 26. The fallback heights stand in for a label that is gone.
int ServerDetailedTableViewCell::heightForWidth(int) const
{
    const int name = m_nameLabel ? m_nameLabel->fontMetrics().height() : 20;
    const int url = m_urlLabel ? m_urlLabel->fontMetrics().height() : 18;
    return std::max(50, 10 + name + 4 + url + 10);
}

void ServerDetailedTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const QRect text = placeMark(m_selectionImageView, contentView());
    const int name = m_nameLabel ? m_nameLabel->fontMetrics().height() : 20;
    const int url = m_urlLabel ? m_urlLabel->fontMetrics().height() : 18;
    // Centres the two lines and their gap of 4 as one block. These heights and this gap must match
    // heightForWidth: at height 62 with lines of 20 and 18, top is 10, the padding counted there.
    // A row that is too short starts the name at 0.
    const int top = std::max(0, (text.height() - name - 4 - url) / 2);
    if (m_nameLabel)
        m_nameLabel->setGeometry(text.left(), top, text.width(), name);
    if (m_urlLabel)
        m_urlLabel->setGeometry(text.left(), top + name + 4, text.width(), url);
}

// ---- ServerSwitchTableViewCell ----

ServerSwitchTableViewCell::ServerSwitchTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
    auto *title = makeLabel(contentView(), QStringLiteral("titleLabel"));
    title->setText(QStringLiteral("Use authentication server"));
    setTitleLabel(title);
    auto *control = new kit::Switch(contentView());
    kit::view::setAccessibilityIdentifier(control, QStringLiteral("cellSwitch"));
    setCellSwitch(control);
    // The value-changed event, as the interface file connects it.
    const QPointer<kit::Switch> sender(control);
    // The action is installed on this switch only; another one given to setCellSwitch gets its
    // tint but does not report. The guarded pointer turns null if the switch is destroyed, which
    // switchChanged checks.
    control->setAction([this, sender](bool) { switchChanged(sender); });
}

// Sets the colour alone, so the title keeps its own font and line count, unlike the server labels.
void ServerSwitchTableViewCell::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    if (label)
        label->setTextColor(SkinManager::defaultManager().colors().cellGeneralTextColor());
}

void ServerSwitchTableViewCell::setCellSwitch(kit::Switch *control)
{
    m_cellSwitch = control;
    if (control)
        control->setOnTintColor(SkinManager::defaultManager().colors().cellSelectedColor());
}

void ServerSwitchTableViewCell::switchChanged(kit::Switch *sender)
{
    if (!sender)
        return;
    // The state is read from the switch itself. If the delegate no longer exists, the change is
    // dropped silently.
    if (auto delegate = m_delegate.lock())
        delegate->switchCell(this, sender->isOn());
}

void ServerSwitchTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    QWidget *content = contentView();
    const QSize size = m_cellSwitch ? m_cellSwitch->sizeHint() : QSize();
    if (m_cellSwitch)
        m_cellSwitch->setGeometry(content->width() - kServerRowMargin - size.width(), (content->height() - size.height()) / 2,
                                  size.width(), size.height());
    // The three margins are the left edge, the gap before the switch and the right edge. With a
    // width of 320 and a switch 50 wide, the title spans 15 to 240 and the switch starts at 255.
    if (m_titleLabel)
        m_titleLabel->setGeometry(kServerRowMargin, 0, std::max(0, content->width() - 3 * kServerRowMargin - size.width()),
                                  content->height());
}
