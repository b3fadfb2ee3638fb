/*
 * Builds and colours the header of a multi-select list: a panel, a flat button across it and a
 * thin line at its top. build() creates panel and button, hands them to PickerHeaderContent, which
 * stretches them at each resize, and passes them to the two setters, which apply the skin.
 * Colours, font and line height are read at that moment, so a later change of skin or scale does
 * not reach an existing header by itself.
 */
#include "pickers/PickerTableHeaderView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// A line thinner than a point: the widget is one point tall and paints only its own height,
// so at scale 2 or 3 it covers exactly one device pixel.
class PickerHeaderHairline : public QWidget
{
public:
    PickerHeaderHairline(double height, const QColor &colour, QWidget *parent) : QWidget(parent), m_height(height), m_colour(colour)
    {
        setObjectName(QStringLiteral("pickerHeader.hairline"));
        // In build() the line is created after the button and lies above it; ignoring the mouse
        // lets clicks on that strip reach the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    double lineHeight() const { return m_height; }
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), m_height), m_colour);
    }

private:
    double m_height;
    QColor m_colour;
};

// The panel fills the header, and the button the panel, whatever width the table gives.
class PickerHeaderContent : public QWidget
{
public:
    using QWidget::QWidget;
    // A QPointer turns null when its widget is deleted, and is null until build() sets it;
    // resizeEvent() skips it in both cases.
    QPointer<QWidget> panel;
    QPointer<QPushButton> button;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (panel)
            panel->setGeometry(rect());
        // The button is a child of the panel, so its rectangle starts at 0, 0 in the panel's own
        // coordinates.
        if (button)
            button->setGeometry(0, 0, width(), height());
    }
};

} // namespace

PickerTableHeaderView::PickerTableHeaderView(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewHeaderFooterView(reuseIdentifier, parent)
{
}

void PickerTableHeaderView::setBackView(QWidget *view)
{
    m_backView = view;
    if (!view)
        return;
    SkinColors &colors = SkinManager::defaultManager().colors();
    kit::view::setBackgroundColor(view, colors.cellBackgroundColor());
    // The screen's scale as it is now, not as the first reader saw it: the profile may change.
    const double height = kit::Screen::main().onePixel();
    auto *line = new PickerHeaderHairline(height, colors.cellSeparatorColor(), view);
    line->setGeometry(0, 0, view->width(), 1);
    // No layout manages the line, so the mask makes it follow the panel's width and stay at the
    // top edge.
    kit::view::setAutoresizingMask(line, kit::view::FlexibleWidth | kit::view::FlexibleBottomMargin);
    // Qt keeps a child hidden when it is added to a parent that is already visible, so it is shown
    // explicitly.
    line->show();
    m_hairline = line;
}

void PickerTableHeaderView::setSelectAllButton(QPushButton *button)
{
    m_selectAllButton = button;
    if (!button)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, skin.colors().cellGeneralActionColor());
    button->setPalette(palette);
    // Resets the title as well: a user whose rows are all selected sets "Deselect All" again after
    // this call.
    button->setText(SelectAllTitle);
    if (const std::optional<QFont> font = skin.fonts().parametersListSelectBtn())
        button->setFont(*font);
}

// Gives the painted height, for example 0.5 at scale 2, where the widget's own height() would say
// 1. It is 0 before a panel is set and after the line has been deleted with its panel.
double PickerTableHeaderView::hairlineHeight() const
{
    auto *line = dynamic_cast<PickerHeaderHairline *>(m_hairline.data());
    return line ? line->lineHeight() : 0;
}

PickerTableHeaderView *PickerTableHeaderView::build()
{
    auto *header = new PickerTableHeaderView(QStringLiteral("header"));
    header->resize(320, 45);
    auto *content = new PickerHeaderContent(header->contentView());
    content->setGeometry(header->contentView()->rect());
    kit::view::setAutoresizingMask(content, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    auto *panel = new QWidget(content);
    panel->setObjectName(QStringLiteral("backView"));
    panel->setGeometry(content->rect());
    auto *button = new QPushButton(panel);
    button->setObjectName(QStringLiteral("selectAllButton"));
    button->setFlat(true);
    button->setGeometry(panel->rect());
    kit::view::setAccessibilityIdentifier(button, QStringLiteral("picker.selectAll"));
    content->panel = panel;
    content->button = button;
    // The setters come after the geometry, because setBackView() takes the line's first width from
    // the panel.
    header->setBackView(panel);
    header->setSelectAllButton(button);
    return header;
}
