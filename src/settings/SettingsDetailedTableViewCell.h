#pragma once

#include "ui/KOVPanContainer.h"

#include "platform/kit/Stepper.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TableView.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class IconPanItemView;
class QLabel;
class SettingsDetailedTableViewCell;

// The kind of a settings row; its raw value (the case name) is also the reuse identifier of the
// row's cell class.
enum class SettingCellType { Plain, Detailed, Switch, Disclosure, DisclosureDetailed, Stepper };

QString rawValue(SettingCellType type);
// The kind whose raw value is exactly `rawValue`; none for any other text.
std::optional<SettingCellType> settingCellTypeFromRawValue(const QString &rawValue);
inline constexpr SettingCellType AllSettingCellTypes[] = {SettingCellType::Plain,      SettingCellType::Detailed,
                                                          SettingCellType::Switch,     SettingCellType::Disclosure,
                                                          SettingCellType::DisclosureDetailed, SettingCellType::Stepper};

// One settings row: its key and title, the information text, and a value computed for it.
struct SettingCellModel
{
    SettingCellModel(QString titleText, std::optional<QString> infoText, std::optional<QString> dynamicText)
        : titleText(std::move(titleText)), infoText(std::move(infoText)), dynamicText(std::move(dynamicText))
    {
    }
    QString titleText;
    std::optional<QString> infoText;
    std::optional<QString> dynamicText;
};

// What the settings rows tell the table that hands them out; every call carries the row key.
class SettingsDetailedTableViewCellDelegate
{
public:
    virtual ~SettingsDetailedTableViewCellDelegate() = default;
    virtual void detailedCelldidSelect(SettingsDetailedTableViewCell *cell, const QString &rowKey) = 0;
    virtual void detailedCelldidSelectInfo(SettingsDetailedTableViewCell *cell, const QString &rowKey) = 0;
    virtual bool detailedCellSwitchStateForRowKey(const QString &rowKey) = 0;
    virtual void detailedCellDidSwitchState(SettingsDetailedTableViewCell *cell, bool state, const QString &rowKey) = 0;
};

// The base of the settings rows: holds the row's model and delegate, redraws on every model
// assignment, and gives the row one swipe panel with a 50-point info item. A tap on the closed
// row asks the delegate to act on it, a tap on the info item to show its information.
class SettingsDetailedTableViewCell : public kit::TableViewCell,
                                      public KOVPanContainerViewDataSource,
                                      public KOVPanContainerViewDelegate
{
public:
    static constexpr double InfoItemWidth = 50;
    static constexpr double SwipeLimit = 300;

    explicit SettingsDetailedTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    std::shared_ptr<SettingsDetailedTableViewCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<SettingsDetailedTableViewCellDelegate> &delegate) { m_delegate = delegate; }
    QWidget *containerView() const { return m_containerView; }
    void setContainerView(QWidget *view);
    bool hasPan() const { return m_hasPan; }
    const std::optional<SettingCellModel> &cellModel() const { return m_cellModel; }
    void setCellModel(std::optional<SettingCellModel> model);
    // The row key: the model's title, the empty text without a model.
    QString rowKey() const;
    // The installed panel, none before the first draw (and always for the "Detailed" kind).
    KOVPanContainer *panContainer() const;

    void addPanView();
    virtual void draw();

    void didTapItem(KOVPanContainer *container, const KOVPanContainerItem &item) override;
    void didTapContainer(KOVPanContainer *container) override;
    KOVPanContainerItemView *viewForItem(const KOVPanContainerItem &item) override;
    std::vector<KOVPanContainerItem> containerItems(KOVPanContainer *container) override;
    IconPanItemView *itemViewForPanContainer(const KOVPanContainerItem &item);

protected:
    void layoutSubviews() override;
    // Lays out the row's own views inside the container view.
    virtual void layoutContainer() {}
    static void setTextColor(QLabel *label, const QColor &color);

private:
    std::weak_ptr<SettingsDetailedTableViewCellDelegate> m_delegate;
    QPointer<QWidget> m_containerView;
    bool m_hasPan = false;
    std::optional<SettingCellModel> m_cellModel;
};

// A row with a title in the skin's selected colour.
class SettingsPlainCell : public SettingsDetailedTableViewCell
{
public:
    explicit SettingsPlainCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(QLabel *label);
    void draw() override;

protected:
    void layoutContainer() override;

private:
    QPointer<QLabel> m_titleLabel;
};

// A title with a subtitle; it never gets the info panel and reports no taps.
class SettingsDetailedCell : public SettingsDetailedTableViewCell
{
public:
    explicit SettingsDetailedCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(QLabel *label);
    QLabel *subTitleLabel() const { return m_subTitleLabel; }
    void setSubTitleLabel(QLabel *label);
    void draw() override;

protected:
    void layoutContainer() override;

private:
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_subTitleLabel;
};

// A title and a switch whose state the delegate supplies and hears about.
class SettingsSwitchCell : public SettingsDetailedTableViewCell
{
public:
    explicit SettingsSwitchCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(QLabel *label);
    kit::Switch *cellSwitch() const { return m_cellSwitch; }
    void setCellSwitch(kit::Switch *control);
    void draw() override;
    void switchChanged(kit::Switch *sender);

protected:
    void layoutContainer() override;

private:
    QPointer<QLabel> m_titleLabel;
    QPointer<kit::Switch> m_cellSwitch;
};

// A title with a disclosure mark.
class SettingsDisclosureCell : public SettingsDetailedTableViewCell
{
public:
    explicit SettingsDisclosureCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(QLabel *label);
    void draw() override;

protected:
    void layoutContainer() override;

private:
    QPointer<QLabel> m_titleLabel;
};

// A title and the row's dynamic text as subtitle, with a disclosure mark.
class SettingsDisclosureDetailedCell : public SettingsDetailedTableViewCell
{
public:
    explicit SettingsDisclosureDetailedCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(QLabel *label);
    QLabel *subTitleLabel() const { return m_subTitleLabel; }
    void setSubTitleLabel(QLabel *label);
    void draw() override;

protected:
    void layoutContainer() override;

private:
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_subTitleLabel;
};

// The connection time-out row: the title with the stored seconds, and a stepper (10 to 300 in
// steps of 5) whose every change is stored at once as the integer "TimeOut" of the settings.
class SettingsStepperCell : public SettingsDetailedTableViewCell
{
public:
    static constexpr double MinimumTimeOut = 10;
    static constexpr double MaximumTimeOut = 300;
    static constexpr double TimeOutStep = 5;
    static constexpr double DefaultTimeOut = 60;

    explicit SettingsStepperCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(QLabel *label);
    kit::Stepper *stepper() const { return m_stepper; }
    void setStepper(kit::Stepper *stepper);
    void draw() override;
    void stepperChanged(kit::Stepper *sender);
    // The label's form of a time-out: " : N sec".
    static QString timeOutText(qint64 seconds);

protected:
    void layoutContainer() override;

private:
    QPointer<QLabel> m_titleLabel;
    QPointer<kit::Stepper> m_stepper;
};

// A new cell of the kind, made under its raw value as reuse identifier.
SettingsDetailedTableViewCell *makeSettingsCell(SettingCellType type);
// Registers the six kinds with the table under their raw values.
void registerSettingsCells(kit::TableView &table);
