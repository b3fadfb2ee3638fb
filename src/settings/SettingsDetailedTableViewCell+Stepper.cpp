/*
 * Implements the time-out row, whose label and stepper both reflect one stored setting. The
 * constructor builds the controls, and setStepper moves the stepper to the stored number. After
 * that a change runs through stepperChanged, which rewrites the label and stores the seconds,
 * while draw takes the label's text from the cell model.
 */
#include "settings/SettingsDetailedTableViewCell.h"

#include "Model/Plist/PlistHandler.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Stepper.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QVariant>

#include <cmath>

SettingsStepperCell::SettingsStepperCell(const QString &reuseIdentifier, QWidget *parent)
    : SettingsDetailedTableViewCell(reuseIdentifier, parent)
{
    auto *label = new QLabel(containerView());
    label->setTextFormat(Qt::PlainText);
    setTitleLabel(label);
    // The row's own range and default; the stored value then moves it.
    auto *control = new kit::Stepper(containerView());
    kit::view::setAccessibilityIdentifier(control, QStringLiteral("timeOutStepper"));
    control->setMinimumValue(MinimumTimeOut);
    control->setMaximumValue(MaximumTimeOut);
    control->setStepValue(TimeOutStep);
    control->setValue(DefaultTimeOut);
    control->setValueChangedAction([this](kit::Stepper &sender) { stepperChanged(&sender); });
    // This comes after the default is set because setStepper applies the stored value; in the
    // reverse order the default would overwrite it.
    setStepper(control);
}

void SettingsStepperCell::setTitleLabel(QLabel *label)
{
    m_titleLabel = label;
    setTextColor(label, SkinManager::defaultManager().colors().cellGeneralTextColor());
}

void SettingsStepperCell::setStepper(kit::Stepper *stepper)
{
    m_stepper = stepper;
    if (!stepper)
        return;
    stepper->setTintColor(SkinManager::defaultManager().colors().cellSelectedColor());
    // Any stored number moves the stepper (clamped to its range); anything else, or an
    // unreadable list, leaves its default. Nothing is written back here.
    const QVariant stored = PlistHandler::getPlistDictionary().value(PlistHandler::TimeOutKey);
    // The type is checked before converting because QVariant would also turn a string such as "90"
    // into a number; here such an entry leaves the default in place.
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double value = stored.toDouble();
        // NaN and infinity are skipped, so they never reach the stepper.
        if (std::isfinite(value))
            stepper->setValue(value);
        break;
    }
    default:
        break;
    }
}

QString SettingsStepperCell::timeOutText(qint64 seconds)
{
    return QStringLiteral(" : %1 sec").arg(seconds);
}

void SettingsStepperCell::draw()
{
    SettingsDetailedTableViewCell::draw();
    if (!m_titleLabel || !cellModel())
        return;
    m_titleLabel->setText(cellModel()->titleText + cellModel()->dynamicText.value_or(QString()));
}

void SettingsStepperCell::stepperChanged(kit::Stepper *sender)
{
    if (!sender)
        return;
    // The fraction is cut off toward zero, so 65.0 becomes 65 and the label reads the title
    // followed by " : 65 sec".
    const qint64 seconds = qint64(std::trunc(sender->value()));
    if (m_titleLabel && cellModel())
        m_titleLabel->setText(cellModel()->titleText + timeOutText(seconds));
    // Stored as an integer, never a real.
    PlistHandler::WriteToPlistWithDictionary({{PlistHandler::TimeOutKey, QVariant::fromValue<qint64>(seconds)}});
}

void SettingsStepperCell::layoutContainer()
{
    QWidget *container = containerView();
    if (!container)
        return;
    // The 45 is a 15 margin at either side plus a 15 gap between the views. In a container 320
    // wide with a stepper 94 wide, the label spans 15 to 196 and the stepper starts at 211.
    const QSize size = m_stepper ? m_stepper->sizeHint() : QSize();
    if (m_titleLabel)
        m_titleLabel->setGeometry(15, 0, std::max(0, container->width() - 45 - size.width()), container->height());
    if (m_stepper)
        m_stepper->setGeometry(container->width() - 15 - size.width(), (container->height() - size.height()) / 2,
                               size.width(), size.height());
}
