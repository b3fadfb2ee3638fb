/*
 * Draws one row from separately connected views and turns clicks on its three buttons into
 * delegate calls that carry the row's tag. build creates the views and hands them to the setters,
 * which mostly style them or connect their clicks; the list then fills in texts, enabled state,
 * tag and delegate. awakeFromNib and prepareForReuse both end in clearViews, so old texts and
 * colours do not carry over. heightForWidth and layoutSubviews add up the same heights and gaps
 * separately, so a change to one needs the same change in the other.
 */
#include "actions/log/ActionDispatchTableViewCell.h"

#include "actions/log/BorderedView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/View.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

// Pixel sizes of the row's fixed parts. The height sum and the layout both read the margin and the
// button height, so a new value reaches both.
constexpr int kRowMargin = 16;
constexpr int kStatusWidth = 150;
constexpr int kButtonWidth = 112;
constexpr int kButtonHeight = 34;
constexpr int kIconSide = 24;

void paintRowText(QLabel *label, const QColor &color)
{
    if (!label)
        return;
    // The palette is copied, changed in one role and set back, so the label's other colours stay
    // as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

void useRowFont(QWidget *widget, const std::optional<QFont> &font)
{
    // When the skin offers no font, the widget keeps the one it has.
    if (widget && font)
        widget->setFont(*font);
}

QLabel *rowLabel(QWidget *parent, const QString &identifier, const QString &text = {})
{
    auto *label = new QLabel(text, parent);
    // Plain text makes Qt show a name that contains markup characters as typed, instead of
    // detecting it as rich text.
    label->setTextFormat(Qt::PlainText);
    kit::view::setAccessibilityIdentifier(label, identifier);
    return label;
}

QPushButton *rowButton(QWidget *parent, const QString &identifier)
{
    // A see-through click surface: with no background or border, the caption or icon beneath stays
    // visible. It takes no focus, so a click leaves the keyboard focus where it was.
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    kit::view::setAccessibilityIdentifier(button, identifier);
    return button;
}

void frameButtonArea(BorderedView *view)
{
    if (!view)
        return;
    // Width and corner radius are set here once; later changes between the enabled and disabled
    // look replace just the border colour.
    view->setBorderWidth(1);
    view->setCornerRadius(2);
    view->setBorderColor(SkinManager::defaultManager().colors().cellSelectedColor());
}

int lineHeight(const QLabel *label)
{
    // A missing label counts as 0, so the sums still work without it, though the fixed gap after
    // it remains.
    return label ? QFontMetrics(label->font()).height() : 0;
}

// The name wraps; everything else keeps one line.
int nameHeight(const QLabel *label, int width)
{
    if (!label)
        return 0;
    // A row narrower than its two margins gives a negative inner width, hence the minimum of 1.
    // One line is the least result: if a line is 18 high, an empty name still takes 18, and a name
    // wrapped onto two lines takes about 36.
    const int wanted = label->heightForWidth(std::max(width, 1));
    return std::max(wanted, lineHeight(label));
}

} // namespace

ActionDispatchTableViewCell::ActionDispatchTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
    // The base cell's own text label is hidden because this row shows its texts in labels of its
    // own.
    textLabel()->hide();
}

int ActionDispatchTableViewCell::tag() const
{
    return kit::view::tag(this);
}

void ActionDispatchTableViewCell::setTag(int tag)
{
    kit::view::setTag(this, tag);
}

void ActionDispatchTableViewCell::setInfoIcon(kit::ImageView *view)
{
    m_infoIcon = view;
    // The icon starts in the colour that setActionsEnabled gives an enabled row.
    if (view)
        view->setImage(ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("icon_info")),
                                             SkinManager::defaultManager().colors().cellSelectedColor()));
}

void ActionDispatchTableViewCell::setDeleteView(BorderedView *view)
{
    m_deleteView = view;
    frameButtonArea(view);
}

void ActionDispatchTableViewCell::setResendView(BorderedView *view)
{
    m_resendView = view;
    frameButtonArea(view);
}

void ActionDispatchTableViewCell::setActionNameTitle(QLabel *label)
{
    m_actionNameTitle = label;
    useRowFont(label, SkinManager::defaultManager().fonts().actionDispatchCellTitle());
}

void ActionDispatchTableViewCell::setSubmittedOnTitle(QLabel *label)
{
    m_submittedOnTitle = label;
    useRowFont(label, SkinManager::defaultManager().fonts().actionDispatchCellTitle());
}

void ActionDispatchTableViewCell::setDiscardLabel(QLabel *label)
{
    m_discardLabel = label;
    useRowFont(label, SkinManager::defaultManager().fonts().actionDispatchGeneralText());
}

void ActionDispatchTableViewCell::setResendLabel(QLabel *label)
{
    m_resendLabel = label;
    useRowFont(label, SkinManager::defaultManager().fonts().actionDispatchGeneralText());
}

void ActionDispatchTableViewCell::setActionNameLabel(QLabel *label)
{
    m_actionNameLabel = label;
    useRowFont(label, SkinManager::defaultManager().fonts().actionDispatchName());
}

void ActionDispatchTableViewCell::setDispatchDateLabel(QLabel *label)
{
    m_dispatchDateLabel = label;
    useRowFont(label, SkinManager::defaultManager().fonts().actionDispatchGeneralText());
}

void ActionDispatchTableViewCell::setReSubmitButton(QPushButton *button)
{
    m_reSubmitButton = button;
    // The row is the context of the connection, so Qt drops it when either the row or the button
    // is destroyed. Connecting the same button again would add a second connection and report one
    // click twice, so each button is to be set once.
    if (button)
        QObject::connect(button, &QPushButton::clicked, this, [this] { ReSubmit(); });
}

void ActionDispatchTableViewCell::setDeleteButton(QPushButton *button)
{
    m_deleteButton = button;
    if (button)
        QObject::connect(button, &QPushButton::clicked, this, [this] { deleteAction(); });
}

void ActionDispatchTableViewCell::setDetailsButton(QPushButton *button)
{
    m_detailsButton = button;
    if (button)
        QObject::connect(button, &QPushButton::clicked, this, [this] { showDetails(); });
}

void ActionDispatchTableViewCell::awakeFromNib()
{
    // Selection is off and both backgrounds are transparent, so the table's colour shows behind
    // the row and a tap leaves no highlight.
    setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::view::setBackgroundColor(contentView(), Qt::transparent);
    kit::view::setBackgroundColor(this, Qt::transparent);
    clearViews();
}

void ActionDispatchTableViewCell::prepareForReuse()
{
    // The base class resets its own state first, then the row clears what it added.
    kit::TableViewCell::prepareForReuse();
    clearViews();
}

void ActionDispatchTableViewCell::clearViews()
{
    // Clears the three texts that change from record to record; the fixed titles and captions
    // stay. Whether the buttons take clicks, and the colour of the info icon, are not reset here:
    // the next setActionsEnabled call sets both, so a reused row needs that call.
    for (QLabel *label : {m_actionNameLabel.data(), m_dispatchDateLabel.data(), m_statusLabel.data()})
        if (label)
            label->setText(QStringLiteral(""));
    const QColor enabled = SkinManager::defaultManager().colors().cellSelectedColor();
    for (QLabel *label : m_actionLabels)
        paintRowText(label, enabled);
    if (m_indicatorView)
        m_indicatorView->hide();
    for (BorderedView *view : {m_deleteView.data(), m_resendView.data()})
        if (view)
            view->setBorderColor(enabled);
}

void ActionDispatchTableViewCell::setActionsEnabled(bool enabled)
{
    // With this attribute Qt sends mouse events past the button to what lies beneath, so no click
    // is reported although the button still counts as enabled.
    for (QPushButton *button : {m_reSubmitButton.data(), m_deleteButton.data(), m_detailsButton.data()})
        if (button)
            button->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    SkinColors &colors = SkinManager::defaultManager().colors();
    const QColor color = enabled ? colors.cellSelectedColor() : colors.cellDisabledColor();
    for (QLabel *label : m_actionLabels)
        paintRowText(label, color);
    if (m_infoIcon)
        m_infoIcon->setImage(ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("icon_info")), color));
    // Disabling shows and starts the indicator, while enabling leaves it as it is. It is
    // clearViews that hides it, when the row is prepared for another record.
    if (!enabled && m_indicatorView) {
        m_indicatorView->show();
        m_indicatorView->startAnimating();
    }
    for (BorderedView *view : {m_deleteView.data(), m_resendView.data()})
        if (view)
            view->setBorderColor(color);
}

void ActionDispatchTableViewCell::showDetails()
{
    // The tag is read at the moment of the call, so a reused row reports the index it was last
    // given. If the delegate can't be locked, nothing happens.
    if (const kit::DelegateLock<ActionDispatchTableViewCellDelegate> delegate = m_delegate.lock())
        delegate->actionCellDidSelectMoreDetails(this, tag());
}

void ActionDispatchTableViewCell::ReSubmit()
{
    if (const kit::DelegateLock<ActionDispatchTableViewCellDelegate> delegate = m_delegate.lock())
        delegate->actionCellDidSelectReSubmit(this, tag());
}

void ActionDispatchTableViewCell::deleteAction()
{
    if (const kit::DelegateLock<ActionDispatchTableViewCellDelegate> delegate = m_delegate.lock())
        delegate->actionCellDidSelectDelete(this, tag());
}

int ActionDispatchTableViewCell::heightForWidth(int width) const
{
    // Adds up the row from top to bottom. The fixed parts make 16 + 4 + 12 + 4 + 16 + 34 + 16 =
    // 102; with four single lines of 18 the row is 174 high, and a name on two lines makes it 192.
    const int inner = width - 2 * kRowMargin;
    int height = kRowMargin;
    height += lineHeight(m_actionNameTitle) + 4;
    height += nameHeight(m_actionNameLabel, inner) + 12;
    height += lineHeight(m_submittedOnTitle) + 4;
    height += lineHeight(m_dispatchDateLabel) + 16;
    height += kButtonHeight + kRowMargin;
    return height;
}

void ActionDispatchTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const int width = contentView()->width();
    const int inner = std::max(width - 2 * kRowMargin, 1);
    int y = kRowMargin;
    auto place = [&](QWidget *view, int x, int w, int h) {
        if (view)
            kit::view::setFrame(view, QRect(x, y, std::max(w, 1), std::max(h, 1)));
    };
    const int titleHeight = lineHeight(m_actionNameTitle);
    // At a width of 375, inner is 343: the title runs from 16 to 209 and the status from 209 to
    // 359, so they meet without overlapping.
    place(m_actionNameTitle, kRowMargin, inner - kStatusWidth, titleHeight);
    if (m_statusLabel) {
        m_statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(m_statusLabel, width - kRowMargin - kStatusWidth, kStatusWidth, std::max(titleHeight, lineHeight(m_statusLabel)));
    }
    // The status may be taller than the title and reach into the gap below. The step down still
    // uses the title's height alone, which is what heightForWidth counts.
    y += titleHeight + 4;
    const int name = nameHeight(m_actionNameLabel, inner);
    place(m_actionNameLabel, kRowMargin, inner, name);
    y += name + 12;
    place(m_submittedOnTitle, kRowMargin, inner, lineHeight(m_submittedOnTitle));
    y += lineHeight(m_submittedOnTitle) + 4;
    place(m_dispatchDateLabel, kRowMargin, inner, lineHeight(m_dispatchDateLabel));
    y += lineHeight(m_dispatchDateLabel) + 16;

    // A button and the area it covers get the same frame. Resend runs from 16 to 128, and delete
    // starts at 16 + 112 + 12 = 140.
    place(m_resendView, kRowMargin, kButtonWidth, kButtonHeight);
    place(m_reSubmitButton, kRowMargin, kButtonWidth, kButtonHeight);
    place(m_deleteView, kRowMargin + kButtonWidth + 12, kButtonWidth, kButtonHeight);
    place(m_deleteButton, kRowMargin + kButtonWidth + 12, kButtonWidth, kButtonHeight);
    // The captions are children of the bordered areas and fill them in the parent's own
    // coordinates. This has to follow the placing of the areas, or the captions would take their
    // previous size.
    for (QLabel *label : {m_resendLabel.data(), m_discardLabel.data()})
        if (label && label->parentWidget())
            kit::view::setFrame(label, label->parentWidget()->rect());
    // Worked out from the right edge. At a width of 375 the icon runs from 335 to 359, its click
    // area from 325 to 369, and the indicator from 299 to 323, clear of that area. The icon sits
    // (34 - 24) / 2 = 5 below the top of the buttons.
    const int iconX = width - kRowMargin - kIconSide;
    const int iconY = y + (kButtonHeight - kIconSide) / 2;
    if (m_infoIcon)
        kit::view::setFrame(m_infoIcon, QRect(iconX, iconY, kIconSide, kIconSide));
    if (m_detailsButton)
        kit::view::setFrame(m_detailsButton, QRect(iconX - 10, y, kIconSide + 20, kButtonHeight));
    if (m_indicatorView)
        kit::view::setFrame(m_indicatorView, QRect(iconX - 12 - kIconSide, iconY, kIconSide, kIconSide));
    // The buttons lie over what they frame.
    for (QWidget *button : {static_cast<QWidget *>(m_reSubmitButton.data()), static_cast<QWidget *>(m_deleteButton.data()),
                            static_cast<QWidget *>(m_detailsButton.data())})
        if (button)
            button->raise();
}

ActionDispatchTableViewCell *ActionDispatchTableViewCell::build()
{
    auto *cell = new ActionDispatchTableViewCell(QStringLiteral("cell"));
    cell->resize(375, 206);
    QWidget *content = cell->contentView();
    content->resize(cell->size());
    cell->setActionNameTitle(rowLabel(content, QStringLiteral("activityRow.actionNameTitle"), QStringLiteral("Action")));
    auto *status = rowLabel(content, QStringLiteral("activityRow.status"));
    // setStatusLabel applies no font, so the bold one is made here, on a local copy of the skin's
    // font.
    if (std::optional<QFont> font = SkinManager::defaultManager().fonts().actionDispatchGeneralText()) {
        font->setBold(true);
        status->setFont(*font);
    }
    cell->setStatusLabel(status);
    auto *name = rowLabel(content, QStringLiteral("activityRow.actionName"));
    // Wrapping lets a long name grow downwards; nameHeight then measures the lines it needs at the
    // row's width.
    name->setWordWrap(true);
    cell->setActionNameLabel(name);
    cell->setSubmittedOnTitle(rowLabel(content, QStringLiteral("activityRow.submittedOnTitle"), QStringLiteral("Submitted on")));
    cell->setDispatchDateLabel(rowLabel(content, QStringLiteral("activityRow.dispatchDate")));

    auto *resendArea = new BorderedView(content);
    kit::view::setAccessibilityIdentifier(resendArea, QStringLiteral("activityRow.resendView"));
    cell->setResendView(resendArea);
    // The caption belongs to its bordered area, while the click button made further down belongs
    // to the content view. That makes area and button siblings, so raising the button puts it over
    // both area and caption.
    auto *resend = rowLabel(resendArea, QStringLiteral("activityRow.resendLabel"), QStringLiteral("Resend"));
    resend->setAlignment(Qt::AlignCenter);
    cell->setResendLabel(resend);
    auto *deleteArea = new BorderedView(content);
    kit::view::setAccessibilityIdentifier(deleteArea, QStringLiteral("activityRow.deleteView"));
    cell->setDeleteView(deleteArea);
    auto *discard = rowLabel(deleteArea, QStringLiteral("activityRow.discardLabel"), QStringLiteral("Discard"));
    discard->setAlignment(Qt::AlignCenter);
    cell->setDiscardLabel(discard);
    // These two captions change colour with the enabled state; the buttons over them carry no text
    // of their own.
    cell->setActionLabels({resend, discard});

    auto *info = new kit::ImageView({}, content);
    info->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setAccessibilityIdentifier(info, QStringLiteral("activityRow.infoIcon"));
    cell->setInfoIcon(info);
    auto *indicator = new kit::ActivityIndicatorView(kit::ActivityIndicatorView::Style::Gray, content);
    kit::view::setAccessibilityIdentifier(indicator, QStringLiteral("activityRow.indicator"));
    cell->setIndicatorView(indicator);

    // The click handlers are connected as the buttons are handed over, so the row is ready for
    // taps once it has a delegate and a tag.
    cell->setReSubmitButton(rowButton(content, QStringLiteral("activityRow.resend")));
    cell->setDeleteButton(rowButton(content, QStringLiteral("activityRow.delete")));
    cell->setDetailsButton(rowButton(content, QStringLiteral("activityRow.details")));
    return cell;
}

void ActionDispatchTableViewCell::registerInterfaceFile()
{
    if (kit::Nib::isRegistered(NibName))
        return;
    // The list holds just the row itself, since the views inside it belong to it through their Qt
    // parents.
    kit::Nib::registerNib(NibName, [](const kit::NibOwner &) { return QList<QWidget *>{build()}; });
}
