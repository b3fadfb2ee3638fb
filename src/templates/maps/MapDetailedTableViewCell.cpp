/*
 * Shows one place in the map popup's table and passes taps on its phone and navigation buttons to
 * a delegate. The setters connect and style the views, which may be missing, so their uses are
 * guarded. Setting a model draws it at once; showing or hiding the navigation part changes the
 * stored widths that layoutSubviews reads, so a change there needs a new layout. Corner rounding
 * and the separator's visibility are not part of the model: roundDown sets them and reuse clears
 * them.
 */
#include "templates/maps/MapDetailedTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

void MapCellRoundView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(path, m_fill);
}

MapDetailedTableViewCell::MapDetailedTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
}

void MapDetailedTableViewCell::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().cellSeparatorColor());
}

void MapDetailedTableViewCell::setSubjectLabel(kit::Label *label)
{
    m_subjectLabel = label;
    if (!label)
        return;
    label->setFont(SkinManager::defaultManager().fonts().mapCellTitle().value_or(label->font()));
    label->setTextColor(SkinManager::defaultManager().colors().generalTextColor());
}

void MapDetailedTableViewCell::setAdditionalLabel(kit::Label *label)
{
    m_additionalLabel = label;
    if (!label)
        return;
    label->setFont(SkinManager::defaultManager().fonts().mapCellSubtitle().value_or(label->font()));
    label->setTextColor(SkinManager::defaultManager().colors().generalTextColor());
}

void MapDetailedTableViewCell::setPhoneButton(QPushButton *button)
{
    m_phoneButton = button;
    if (!button)
        return;
    kit::view::setAccessibilityIdentifier(button, QStringLiteral("BTNmapphoneiconID"));
    // Each call adds a connection, so a button is to be set once; with this as the context, the
    // connection ends with the cell.
    QObject::connect(button, &QPushButton::clicked, this, [this] { didSelectPhone(); });
}

void MapDetailedTableViewCell::setNavigationButton(QPushButton *button)
{
    m_navigationButton = button;
    if (!button)
        return;
    kit::view::setAccessibilityIdentifier(button, QStringLiteral("Icon_Map_Navigation"));
    QObject::connect(button, &QPushButton::clicked, this, [this] { didSelectNavigation(); });
}

void MapDetailedTableViewCell::setPhoneImageView(kit::ImageView *view)
{
    m_phoneImageView = view;
    // Recolours the image the view already holds, so the view needs its image before it is
    // connected here.
    if (view)
        view->setImage(ZLFormats::maskedIcon(view->image(), SkinManager::defaultManager().colors().cellSelectedColor()));
}

void MapDetailedTableViewCell::setNavImageView(kit::ImageView *view)
{
    m_navImageView = view;
    if (view)
        view->setImage(ZLFormats::maskedIcon(view->image(), SkinManager::defaultManager().colors().cellSelectedColor()));
}

void MapDetailedTableViewCell::awakeFromNib()
{
    clearRound();
    kit::view::setBackgroundColor(this, Qt::transparent);
    kit::view::setBackgroundColor(contentView(), Qt::transparent);
}

void MapDetailedTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // Without this, a cell that had roundDown called would come back for another row still rounded
    // and without its separator.
    clearRound();
}

void MapDetailedTableViewCell::setCellModel(const std::optional<MapCellModel> &model)
{
    m_cellModel = model;
    draw();
}

void MapDetailedTableViewCell::draw()
{
    // An empty model leaves the previous texts and icons on show, but the tap handlers check the
    // model too and then do nothing.
    if (!m_cellModel)
        return;
    if (m_cellModel->hasNavigation)
        showNavigation();
    else
        hideNavigation();
    if (m_subjectLabel)
        m_subjectLabel->setText(m_cellModel->subject.value_or(QString()));
    if (m_additionalLabel)
        m_additionalLabel->setText(m_cellModel->additional.value_or(QString()));
    // No phone and an empty phone count the same, here and in didSelectPhone, so an icon in the
    // disabled colour goes with a button that does nothing.
    const bool hasPhone = m_cellModel->phone && !m_cellModel->phone->isEmpty();
    SkinColors &colors = SkinManager::defaultManager().colors();
    // Coloured in both cases, as a reused cell may still carry the other colour.
    if (m_phoneImageView)
        m_phoneImageView->setImage(ZLFormats::maskedIcon(m_phoneImageView->image(),
                                                         hasPhone ? colors.cellSelectedColor() : colors.disabledColor()));
}

void MapDetailedTableViewCell::showNavigation()
{
    if (m_navigationButton)
        m_navigationButton->setVisible(true);
    if (m_navImageView)
        m_navImageView->setVisible(true);
    // Only a width of 0 is opened again, so drawing a cell that already shows the button costs no
    // extra layout pass. The icon's width changes together with the button's and is not tested
    // itself.
    if (m_navigationButtonWidth && m_navigationButtonWidth->constant() == 0) {
        m_navigationButtonWidth->setConstant(NavigationButtonWidth);
        if (m_navigationIconWidth)
            m_navigationIconWidth->setConstant(NavigationIconWidth);
        layoutNow();
    }
}

void MapDetailedTableViewCell::hideNavigation()
{
    if (m_navigationButton)
        m_navigationButton->setVisible(false);
    if (m_navImageView)
        m_navImageView->setVisible(false);
    // A width of 0 hands the room to the text: layoutSubviews places the phone button and sizes
    // the labels from the navigation button's left edge.
    if (m_navigationButtonWidth && m_navigationButtonWidth->constant() > 0) {
        m_navigationButtonWidth->setConstant(0);
        if (m_navigationIconWidth)
            m_navigationIconWidth->setConstant(0);
        layoutNow();
    }
}

void MapDetailedTableViewCell::layoutNow()
{
    ++m_layoutPasses;
    // Called directly and not left to a later layout event, so the frames already match the new
    // widths when draw returns.
    layoutSubviews();
}

void MapDetailedTableViewCell::roundDown()
{
    // Kept in the member as well, so the radius is recorded even when the lower view is missing or
    // is not a MapCellRoundView.
    m_lowwerRadius = 2;
    if (auto *round = dynamic_cast<MapCellRoundView *>(m_lowwerRoundView.data()))
        round->setCornerRadius(2);
    if (m_separatorView)
        m_separatorView->setVisible(false);
}

void MapDetailedTableViewCell::clearRound()
{
    m_upperRadius = 0;
    m_lowwerRadius = 0;
    if (auto *round = dynamic_cast<MapCellRoundView *>(m_upperRoundView.data()))
        round->setCornerRadius(0);
    if (auto *round = dynamic_cast<MapCellRoundView *>(m_lowwerRoundView.data()))
        round->setCornerRadius(0);
    if (m_separatorView)
        m_separatorView->setVisible(true);
}

// Reads the model at the moment of the tap, as didSelectPhone does, so a reused cell reports the
// row it shows now.
void MapDetailedTableViewCell::didSelectNavigation()
{
    MapDetailedTableViewCellDelegate *delegate = m_delegate.get();
    if (!delegate || !m_cellModel)
        return;
    delegate->mapCell(this, m_cellModel->row);
}

void MapDetailedTableViewCell::didSelectPhone()
{
    if (!m_cellModel || !m_cellModel->phone || m_cellModel->phone->isEmpty())
        return;
    if (MapDetailedTableViewCellDelegate *delegate = m_delegate.get())
        delegate->mapCell(this, *m_cellModel->phone, m_phoneButton.data());
}

int MapDetailedTableViewCell::heightForWidth(int) const
{
    return 83;
}

void MapDetailedTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int navButton = m_navigationButtonWidth ? int(m_navigationButtonWidth->constant()) : 0;
    const int navIcon = m_navigationIconWidth ? int(m_navigationIconWidth->constant()) : 0;
    // Reaches 2 past the middle: at height 83 it covers 0 to 43 while the lower view starts at 41,
    // so its square bottom overlaps the top corners that roundDown bends.
    if (m_upperRoundView)
        m_upperRoundView->setGeometry(0, 0, w, h / 2 + 2);
    if (m_lowwerRoundView)
        m_lowwerRoundView->setGeometry(0, h / 2, w, h - h / 2);
    if (m_separatorView)
        m_separatorView->setGeometry(16, h - 1, std::max(0, w - 32), 1);
    // The row is measured from the right. At 320 wide with no navigation, navLeft is 312,
    // phoneLeft 264 and the text width 264 - 24 = 240, so the text ends at 256, 8 before the phone
    // button.
    const int navLeft = w - 8 - navButton;
    if (m_navigationButton)
        m_navigationButton->setGeometry(navLeft, 0, navButton, h);
    if (m_navImageView)
        m_navImageView->setGeometry(navLeft + (navButton - navIcon) / 2, (h - navIcon) / 2, navIcon, navIcon);
    const int phoneLeft = navLeft - 48;
    if (m_phoneButton)
        m_phoneButton->setGeometry(phoneLeft, (h - 44) / 2, 44, 44);
    if (m_phoneImageView)
        m_phoneImageView->setGeometry(phoneLeft + 10, (h - 24) / 2, 24, 24);
    const int textWidth = std::max(0, phoneLeft - 16 - 8);
    if (m_subjectLabel)
        m_subjectLabel->setGeometry(16, 14, textWidth, 26);
    if (m_additionalLabel)
        m_additionalLabel->setGeometry(16, 44, textWidth, 24);
}
