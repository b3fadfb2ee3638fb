/*
 * Builds the settings rows: a shared base cell, five of its row kinds and the factory that
 * registers every kind with a table. Assigning a model redraws the row, and the first base draw
 * also moves the container view into a swipe panel. Taps on that panel and switch changes go to
 * the delegate with the row key, which is the model's title. The container reports its own
 * resizes, which trigger the row kind's layout. The delegate should be set before the model, since
 * drawing a switch row asks it for the state.
 */
#include "settings/SettingsDetailedTableViewCell.h"

#include "ui/IconPanItemView.h"
#include "ui/KOVPanItemType.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Switch.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QResizeEvent>

#include <array>
#include <functional>

namespace {

// The view that holds a row's visible content; it tells its cell when its size changes, also
// once the swipe panel moves it.
class RowContainerView : public QWidget
{
public:
    using QWidget::QWidget;
    // Set by the cell's constructor; while it is empty, a resize has no further effect.
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (onResize)
            onResize();
    }
};

// Indexed by the numeric value of SettingCellType, so the order must follow the enum and a new
// kind needs its entry at the same position. These texts also serve as reuse identifiers.
constexpr std::array<const char *, 6> RawValues = {"Plain", "Detailed", "Switch", "Disclosure", "DisclosureDetailed",
                                                   "Stepper"};

} // namespace

QString rawValue(SettingCellType type)
{
    // The checked access throws std::out_of_range for a value beyond the table instead of reading
    // past it.
    return QString::fromLatin1(RawValues.at(std::size_t(type)));
}

std::optional<SettingCellType> settingCellTypeFromRawValue(const QString &text)
{
    // The comparison is exact and case-sensitive: "Switch" finds its kind, "switch" finds none.
    for (const SettingCellType type : AllSettingCellTypes)
        if (text == rawValue(type))
            return type;
    return std::nullopt;
}

// ---- The base.

SettingsDetailedTableViewCell::SettingsDetailedTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
    auto *container = new RowContainerView(contentView());
    // The call is virtual, so later resizes reach the layout of the concrete row kind. While this
    // base constructor runs, it would reach only the empty base version.
    container->onResize = [this] { layoutContainer(); };
    kit::view::setBackgroundColor(this, Qt::white);
    // Connected as the row's interface definition would connect it.
    setContainerView(container);
}

void SettingsDetailedTableViewCell::setContainerView(QWidget *view)
{
    // The container copies the cell's background as it is at this moment, which is why the
    // constructor colours the cell first. A later change of the cell's colour is not carried over
    // here.
    m_containerView = view;
    if (view)
        kit::view::setBackgroundColor(view, kit::view::backgroundColor(this));
}

void SettingsDetailedTableViewCell::setCellModel(std::optional<SettingCellModel> model)
{
    // The model is stored first because draw reads it back. Passing no model also redraws, which
    // lets the row kinds blank their texts.
    m_cellModel = std::move(model);
    draw();
}

QString SettingsDetailedTableViewCell::rowKey() const
{
    return m_cellModel ? m_cellModel->titleText : QString();
}

KOVPanContainer *SettingsDetailedTableViewCell::panContainer() const
{
    // The panel is a direct child of the cell, so the search does not descend into the content
    // view. No separate pointer to it is kept.
    for (QObject *child : children())
        if (auto *panel = dynamic_cast<KOVPanContainer *>(child))
            return panel;
    return nullptr;
}

void SettingsDetailedTableViewCell::draw()
{
    addPanView();
}

void SettingsDetailedTableViewCell::addPanView()
{
    // A cell is drawn again with every model it receives, so this flag keeps a reused row from
    // stacking a second panel. Without a container the flag stays clear, and a later draw can
    // still install the panel.
    if (m_hasPan || !m_containerView)
        return;
    m_hasPan = true;
    kit::view::setAutoresizingMask(m_containerView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    // This rectangle is in the cell's coordinates, which suits the panel because the panel is
    // added to the cell. The container takes just the size and starts at the origin.
    const QRect bounds = contentView()->geometry();
    m_containerView->setGeometry(QRect(QPoint(0, 0), bounds.size()));
    // The panel does not exist yet while its items are collected, hence the null argument;
    // containerItems ignores its parameter. An override that uses it must accept null.
    auto *panel = new KOVPanContainer(bounds, m_containerView, containerItems(nullptr), this, InfoItemWidth);
    panel->setOpenItemsOnTap(false);
    panel->setSwipeLimit(SwipeLimit);
    panel->setDelegate(static_cast<KOVPanContainerViewDelegate *>(this));
    kit::view::setAutoresizingMask(panel, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    // On the cell itself, in front of its other views.
    kit::view::addSubview(this, panel);
    panel->raise();
    panel->show();
}

std::vector<KOVPanContainerItem> SettingsDetailedTableViewCell::containerItems(KOVPanContainer *)
{
    return {panItem(KOVPanItemType::info)};
}

KOVPanContainerItemView *SettingsDetailedTableViewCell::viewForItem(const KOVPanContainerItem &item)
{
    return itemViewForPanContainer(item);
}

IconPanItemView *SettingsDetailedTableViewCell::itemViewForPanContainer(const KOVPanContainerItem &item)
{
    IconPanItemView *view = kit::Nib::loadFirst<IconPanItemView>(QStringLiteral("IconPanItemView"));
    if (!view)
        return nullptr;
    view->setPanContainerItem(item);
    // The icon is a character drawn with its own font, so font and text have to be set together;
    // in another font the same character could show a different glyph.
    const KOVPanItemIconAndTitle icon = iconAndTitle(item.itemType);
    if (kit::Label *label = view->iconLabel()) {
        label->setFont(icon.charFont);
        label->setText(icon.character);
        label->setTextColor(Qt::white);
    }
    return view;
}

void SettingsDetailedTableViewCell::didTapItem(KOVPanContainer *, const KOVPanContainerItem &)
{
    // Items are not told apart here: containerItems supplies just the info item, so a tap on an
    // item means a request for information. A second item would need a check of its type.
    if (const auto target = delegate())
        target->detailedCelldidSelectInfo(this, rowKey());
}

void SettingsDetailedTableViewCell::didTapContainer(KOVPanContainer *)
{
    if (const auto target = delegate())
        target->detailedCelldidSelect(this, rowKey());
}

void SettingsDetailedTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    // Until the panel takes it, the container fills the content view.
    if (!m_hasPan && m_containerView)
        m_containerView->setGeometry(contentView()->rect());
    // The panel covers the content view at every size: a cell drawn before the table gave it
    // its row's size would otherwise keep the size it had then.
    if (KOVPanContainer *panel = panContainer(); panel && panel->geometry() != contentView()->geometry())
        panel->setGeometry(contentView()->geometry());
}

void SettingsDetailedTableViewCell::setTextColor(QLabel *label, const QColor &color)
{
    if (!label)
        return;
    // The palette is copied, changed and set back, so the label's other colours stay as they were.
    // WindowText is the role QLabel draws its text with.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

namespace {

constexpr int Inset = 15;

QLabel *rowLabel(QWidget *container)
{
    auto *label = new QLabel(container);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A title filling the row, or a title over a subtitle.
void layOutTitles(QWidget *container, QLabel *title, QLabel *subtitle, int trailing)
{
    if (!container)
        return;
    // Both side margins and the trailing space come off the width. A container 320 wide with
    // nothing trailing leaves 290; one narrower than the margins gives 0 rather than a negative
    // width.
    const int width = std::max(0, container->width() - 2 * Inset - trailing);
    const int height = container->height();
    if (!subtitle) {
        if (title)
            title->setGeometry(Inset, 0, width, height);
        return;
    }
    // The row is split at half its height. At a height of 44 the title starts at 4 and is 20 high,
    // while the subtitle starts at 22, is 18 high and ends 4 above the bottom.
    if (title)
        title->setGeometry(Inset, 4, width, height / 2 - 2);
    subtitle->setGeometry(Inset, height / 2, width, height / 2 - 4);
}

QColor selectedColor()
{
    return SkinManager::defaultManager().colors().cellSelectedColor();
}

QColor generalTextColor()
{
    return SkinManager::defaultManager().colors().cellGeneralTextColor();
}

} // namespace

// ---- Plain.

SettingsPlainCell::SettingsPlainCell(const QString &reuseIdentifier, QWidget *parent)
    : SettingsDetailedTableViewCell(reuseIdentifier, parent)
{
    setTitleLabel(rowLabel(containerView()));
}

void SettingsPlainCell::setTitleLabel(QLabel *label)
{
    m_titleLabel = label;
    setTextColor(label, selectedColor());
}

void SettingsPlainCell::draw()
{
    SettingsDetailedTableViewCell::draw();
    // Without a model the text is cleared, so a reused cell does not keep the previous row's
    // title.
    if (m_titleLabel)
        m_titleLabel->setText(cellModel() ? cellModel()->titleText : QString());
}

void SettingsPlainCell::layoutContainer()
{
    layOutTitles(containerView(), m_titleLabel, nullptr, 0);
}

// ---- Detailed.

SettingsDetailedCell::SettingsDetailedCell(const QString &reuseIdentifier, QWidget *parent)
    : SettingsDetailedTableViewCell(reuseIdentifier, parent)
{
    setTitleLabel(rowLabel(containerView()));
    setSubTitleLabel(rowLabel(containerView()));
}

void SettingsDetailedCell::setTitleLabel(QLabel *label)
{
    m_titleLabel = label;
    setTextColor(label, generalTextColor());
}

void SettingsDetailedCell::setSubTitleLabel(QLabel *label)
{
    m_subTitleLabel = label;
    setTextColor(label, generalTextColor());
}

void SettingsDetailedCell::draw()
{
    // This kind carries no info panel: the base's draw is not run.
    if (m_titleLabel)
        m_titleLabel->setText(cellModel() ? cellModel()->titleText : QString());
    // The information text is displayed in the row itself here, since this kind has no info item
    // to open it from.
    if (m_subTitleLabel)
        m_subTitleLabel->setText(cellModel() ? cellModel()->infoText.value_or(QString()) : QString());
}

void SettingsDetailedCell::layoutContainer()
{
    layOutTitles(containerView(), m_titleLabel, m_subTitleLabel, 0);
}

// ---- Switch.

SettingsSwitchCell::SettingsSwitchCell(const QString &reuseIdentifier, QWidget *parent)
    : SettingsDetailedTableViewCell(reuseIdentifier, parent)
{
    setTitleLabel(rowLabel(containerView()));
    auto *control = new kit::Switch(containerView());
    kit::view::setAccessibilityIdentifier(control, QStringLiteral("cellSwitch"));
    // The control is captured as well because the callback delivers just a bool, whereas
    // switchChanged reads the state from the switch.
    control->setAction([this, control](bool) { switchChanged(control); });
    setCellSwitch(control);
}

void SettingsSwitchCell::setTitleLabel(QLabel *label)
{
    m_titleLabel = label;
    setTextColor(label, generalTextColor());
}

void SettingsSwitchCell::setCellSwitch(kit::Switch *control)
{
    m_cellSwitch = control;
    if (!control)
        return;
    control->setOnTintColor(selectedColor());
    control->setTintColor(selectedColor());
}

void SettingsSwitchCell::draw()
{
    SettingsDetailedTableViewCell::draw();
    if (m_titleLabel)
        m_titleLabel->setText(rowKey());
    // The state is not part of the model: it is asked from the delegate by row key on each draw,
    // and without a delegate the switch shows off.
    if (m_cellSwitch) {
        const auto target = delegate();
        m_cellSwitch->setOn(target ? target->detailedCellSwitchStateForRowKey(rowKey()) : false, false);
    }
}

void SettingsSwitchCell::switchChanged(kit::Switch *sender)
{
    // Without a delegate the change is not reported to anyone. The next draw sets the switch from
    // the delegate again.
    const auto target = delegate();
    if (!target || !sender)
        return;
    target->detailedCellDidSwitchState(this, sender->isOn(), rowKey());
}

void SettingsSwitchCell::layoutContainer()
{
    QWidget *container = containerView();
    if (!container)
        return;
    const int switchWidth = m_cellSwitch ? m_cellSwitch->sizeHint().width() : 0;
    // The trailing space is the switch plus one inset as a gap. In a container 320 wide with a
    // switch 50 wide, the title spans 15 to 240 and the switch starts at 255.
    layOutTitles(container, m_titleLabel, nullptr, switchWidth + Inset);
    if (m_cellSwitch) {
        const QSize size = m_cellSwitch->sizeHint();
        m_cellSwitch->setGeometry(container->width() - Inset - size.width(), (container->height() - size.height()) / 2,
                                  size.width(), size.height());
    }
}

// ---- Disclosure.

SettingsDisclosureCell::SettingsDisclosureCell(const QString &reuseIdentifier, QWidget *parent)
    : SettingsDetailedTableViewCell(reuseIdentifier, parent)
{
    setTitleLabel(rowLabel(containerView()));
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

void SettingsDisclosureCell::setTitleLabel(QLabel *label)
{
    m_titleLabel = label;
    setTextColor(label, generalTextColor());
}

void SettingsDisclosureCell::draw()
{
    SettingsDetailedTableViewCell::draw();
    if (m_titleLabel)
        m_titleLabel->setText(cellModel() ? cellModel()->titleText : QString());
}

void SettingsDisclosureCell::layoutContainer()
{
    layOutTitles(containerView(), m_titleLabel, nullptr, 0);
}

// ---- Disclosure with a subtitle.

SettingsDisclosureDetailedCell::SettingsDisclosureDetailedCell(const QString &reuseIdentifier, QWidget *parent)
    : SettingsDetailedTableViewCell(reuseIdentifier, parent)
{
    setTitleLabel(rowLabel(containerView()));
    setSubTitleLabel(rowLabel(containerView()));
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

void SettingsDisclosureDetailedCell::setTitleLabel(QLabel *label)
{
    m_titleLabel = label;
    setTextColor(label, generalTextColor());
}

void SettingsDisclosureDetailedCell::setSubTitleLabel(QLabel *label)
{
    m_subTitleLabel = label;
    setTextColor(label, generalTextColor());
}

void SettingsDisclosureDetailedCell::draw()
{
    SettingsDetailedTableViewCell::draw();
    if (m_titleLabel)
        m_titleLabel->setText(cellModel() ? cellModel()->titleText : QString());
    // The subtitle is the computed value, such as a version number, while the information text
    // stays behind the info item. A missing value clears the subtitle left by an earlier row.
    if (m_subTitleLabel)
        m_subTitleLabel->setText(cellModel() ? cellModel()->dynamicText.value_or(QString()) : QString());
}

void SettingsDisclosureDetailedCell::layoutContainer()
{
    layOutTitles(containerView(), m_titleLabel, m_subTitleLabel, 0);
}

// ---- Making them.

SettingsDetailedTableViewCell *makeSettingsCell(SettingCellType type)
{
    const QString identifier = rawValue(type);
    // There is no default case, so a compiler can warn when a kind is added to the enum but not
    // handled here.
    switch (type) {
    case SettingCellType::Plain:
        return new SettingsPlainCell(identifier);
    case SettingCellType::Detailed:
        return new SettingsDetailedCell(identifier);
    case SettingCellType::Switch:
        return new SettingsSwitchCell(identifier);
    case SettingCellType::Disclosure:
        return new SettingsDisclosureCell(identifier);
    case SettingCellType::DisclosureDetailed:
        return new SettingsDisclosureDetailedCell(identifier);
    case SettingCellType::Stepper:
        return new SettingsStepperCell(identifier);
    }
    return nullptr;
}

void registerSettingsCells(kit::TableView &table)
{
    // The kind is captured by value because the factory can run after the loop variable is gone.
    // Registering under the raw value lets a table find the cell class from the kind alone.
    for (const SettingCellType type : AllSettingCellTypes)
        table.registerCellClass(rawValue(type), [type]() -> kit::TableViewCell * { return makeSettingsCell(type); });
}
