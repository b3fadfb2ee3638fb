#include "pickers/ZLTypedValueRules.h"

#include "pickers/PickerBaseViewController.h"

#include "Model/CoreData/ZLParameter.h"
#include "Model/ZLFormats.h"
#include "Model/ZLService.h"
#include "Model/ZLTypedNumber.h"

#include "platform/kit/View.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBoundaryFinder>

#include <algorithm>

using platform::store::Ref;

ZLKeyboardBar::ZLKeyboardBar(QList<kit::Ref<kit::BarButtonItem>> items, QWidget *parent) : QWidget(parent), m_items(std::move(items))
{
    resize(Width, Height);
    setAutoFillBackground(true);
    kit::view::setBackgroundColor(this, QColor(247, 247, 247));
    kit::view::setAccessibilityIdentifier(this, QStringLiteral("picker.keyboardBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    for (const kit::Ref<kit::BarButtonItem> &item : m_items) {
        if (item->systemItem() == kit::BarButtonItem::SystemItem::FlexibleSpace) {
            row->addStretch(1);
            continue;
        }
        auto *button = new QPushButton(item->title(), this);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        QFont font = button->font();
        font.setBold(item->style() == kit::BarButtonItem::Style::Done);
        button->setFont(font);
        kit::view::setAccessibilityIdentifier(button, item->accessibilityIdentifier());
        std::weak_ptr<kit::BarButtonItem> weak = item;
        QObject::connect(button, &QPushButton::clicked, button, [weak] {
            if (auto locked = weak.lock())
                locked->trigger();
        });
        row->addWidget(button);
    }
}

ZLKeyboardBar::~ZLKeyboardBar() = default;

kit::BarButtonItem *ZLKeyboardBar::item(const QString &title) const
{
    for (const kit::Ref<kit::BarButtonItem> &item : m_items)
        if (!item->isSpace() && item->title() == title)
            return item.get();
    return nullptr;
}

ZLKeyboardType ZLTypedValueRules::keyboardKind(const Ref<ZLParameter> &parameter)
{
    return parameter ? ZLFormats::keyBoardTypeForDataType(parameter->dataType()) : ZLKeyboardType::Default;
}

ZLTypedValueRules::Start ZLTypedValueRules::startingText(const Ref<ZLParameter> &parameter, const std::optional<QString> &initialValue,
                                                         ZLKeyboardType kind)
{
    Start start;
    const QString stored = parameter ? parameter->selectedValue() : QString();
    if (initialValue && !initialValue->isEmpty()) {
        // Both numeric keyboards start from any number, fractions included; Done tests the kind.
        if (!isNumericKind(kind) || ZLTypedNumber::isTypedDecimal(*initialValue))
            start.text = *initialValue;
    } else if (initialValue) {
        if (!stored.isEmpty()) {
            start.clearsPreventsOldValueSelection = true;
            start.text = stored;
        }
    } else if (!stored.isEmpty()) {
        start.text = stored;
    }
    return start;
}

std::optional<QString> ZLTypedValueRules::checkAtDone(const QString &text, ZLKeyboardType kind, const Ref<ZLParameter> &parameter)
{
    const bool mandatory = parameter && parameter->isMandatory();
    if (mandatory && text.isEmpty())
        return PickerBaseViewController::DataValidationAlert::noValue;
    // An optional value may be cleared.
    if (text.isEmpty())
        return std::nullopt;
    if (kind == ZLKeyboardType::DecimalPad && !ZLTypedNumber::isTypedDecimal(text))
        return PickerBaseViewController::DataValidationAlert::mustInt;
    if (kind == ZLKeyboardType::NumberPad && !ZLTypedNumber::isTypedInteger(text))
        return PickerBaseViewController::DataValidationAlert::mustDec;
    return std::nullopt;
}

QString ZLTypedValueRules::toggledSign(const QString &text)
{
    // The first character as a person sees it: a "-" that carries a combining mark is another
    // character, not a leading minus sign.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    const qsizetype firstEnd = text.isEmpty() ? 0 : boundaries.toNextBoundary();
    if (text.isEmpty() || QStringView(text).left(std::max<qsizetype>(firstEnd, 0)) != QLatin1String("-"))
        return QStringLiteral("-") + text;
    QString result = text;
    result.remove(QLatin1Char('-'));
    return result;
}

ZLKeyboardBar *ZLTypedValueRules::keyboardBar(ZLKeyboardType kind, const BarActions &actions)
{
    auto make = [](const QString &title, const QString &identifier, std::function<void()> action) {
        auto item = kit::BarButtonItem::withTitle(title, kit::BarButtonItem::Style::Done, [action](kit::BarButtonItem &) {
            if (action)
                action();
        });
        item->setAccessibilityIdentifier(identifier);
        return item;
    };
    auto done = make(QStringLiteral("Done"), QStringLiteral("picker.keyboardDone"), actions.done);
    auto space = kit::BarButtonItem::flexibleSpace();
    QList<kit::Ref<kit::BarButtonItem>> items;
    const bool withDismiss = bool(actions.dismiss);
    if (isNumericKind(kind)) {
        items << make(QStringLiteral("+/-"), QStringLiteral("picker.keyboardSign"), actions.toggleSign) << space;
        if (withDismiss)
            items << make(QStringLiteral("Dismiss"), QStringLiteral("picker.keyboardDismiss"), actions.dismiss);
        items << done;
    } else {
        if (withDismiss)
            items << make(QStringLiteral("Dismiss"), QStringLiteral("picker.keyboardDismiss"), actions.dismiss);
        items << space << done;
    }
    return new ZLKeyboardBar(items);
}

ZLTypedValueRules::ScanResult ZLTypedValueRules::filterScanedValue(const QString &value, ZLKeyboardType kind,
                                                                   const std::function<void(const QString &)> &showMessage)
{
    std::optional<QString> failure;
    if (kind == ZLKeyboardType::DecimalPad && !ZLTypedNumber::isTypedDecimal(value))
        failure = PickerBaseViewController::DataValidationAlert::qrMustInt + value;
    else if (kind == ZLKeyboardType::NumberPad && !ZLTypedNumber::isTypedInteger(value))
        failure = PickerBaseViewController::DataValidationAlert::qrMustDec + value;
    if (failure) {
        if (showMessage)
            showMessage(*failure);
        return {QString(), false};
    }
    ZLService::SystemSounds::vibrate();
    ZLService::SystemSounds::shutter();
    return {value, true};
}

bool ZLTypedValueRules::isFilledAfterChange(const QString &text, int location, int length, const QString &replacement)
{
    const int size = int(text.size());
    const int from = std::clamp(location, 0, size);
    const int count = std::clamp(length, 0, size - from);
    return size - count + int(replacement.size()) > 0;
}
