#pragma once

#include "Model/CoreData/ZLParameter.h"
#include "Model/ZLKeyboardType.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The bar above the keyboard of the typing pickers: a row of bar button items, left to right,
// a flexible space taking what the buttons leave.
class ZLKeyboardBar : public QWidget
{
public:
    static constexpr int Width = 320;
    static constexpr int Height = 44;

    explicit ZLKeyboardBar(QList<kit::Ref<kit::BarButtonItem>> items, QWidget *parent = nullptr);
    ~ZLKeyboardBar() override;

    const QList<kit::Ref<kit::BarButtonItem>> &items() const { return m_items; }
    // The item of that title, or null.
    kit::BarButtonItem *item(const QString &title) const;

private:
    QList<kit::Ref<kit::BarButtonItem>> m_items;
};

// The rules for a value typed (or scanned) into a picker's field, shared by the text picker and
// the scan picker: the keyboard from the parameter's data type, the starting text, the bar, the
// sign toggle, the check at Done and the check of a scanned value.
//
// Numbers are tested as the server reads them (ASCII digits, an optional leading "-", "." before
// the decimals of a decimal value; no grouping, no locale), never in the device's locale: the
// text is sent as typed, so "3,5" must not pass under a German locale.
class ZLTypedValueRules
{
public:
    ZLTypedValueRules() = delete;

    static bool isNumericKind(ZLKeyboardType kind) { return kind == ZLKeyboardType::NumberPad || kind == ZLKeyboardType::DecimalPad; }
    // The keyboard of the parameter's data type (exact text, case included); default without one.
    static ZLKeyboardType keyboardKind(const platform::store::Ref<ZLParameter> &parameter);

    struct Start
    {
        // What the field starts with; none: it starts empty.
        std::optional<QString> text;
        // The caller gave an empty initial value and the parameter's own value is shown: an
        // unchanged value is then sent, not dropped.
        bool clearsPreventsOldValueSelection = false;
    };
    // A numeric initial value that is no number (fractions allowed for both keyboards) is
    // dropped; the stored value is shown untested.
    static Start startingText(const platform::store::Ref<ZLParameter> &parameter, const std::optional<QString> &initialValue,
                              ZLKeyboardType kind);

    // The message that stops Done, or none when the text may be sent. A mandatory parameter
    // needs a text; a numeric keyboard needs a number of its kind, except that a parameter that is
    // not mandatory may be left empty. The text is tested as it is, blanks and line breaks count.
    static std::optional<QString> checkAtDone(const QString &text, ZLKeyboardType kind, const platform::store::Ref<ZLParameter> &parameter);

    // "-" before a text whose first character (as a person sees it) is not a lone "-"; otherwise
    // the text without any "-".
    static QString toggledSign(const QString &text);

    // Done, for the scan picker also Dismiss, and for a numeric keyboard "+/-"; each call makes a
    // new bar. The actions run on the main thread when the buttons are tapped.
    struct BarActions
    {
        std::function<void()> done;
        std::function<void()> toggleSign;
        // Set only by the scan picker: its bar then carries "Dismiss".
        std::function<void()> dismiss;
    };
    static ZLKeyboardBar *keyboardBar(ZLKeyboardType kind, const BarActions &actions);

    struct ScanResult
    {
        QString result;
        bool isValidData = false;
    };
    // A scanned value for a field of `kind`. One that passes vibrates, then plays the shutter;
    // one that fails gets its message through `showMessage` and gives the empty text.
    static ScanResult filterScanedValue(const QString &value, ZLKeyboardType kind, const std::function<void(const QString &)> &showMessage);

    // Whether the field holds a text once `replacement` takes the place of `length` UTF-16 units
    // at `location` (clamped to the text).
    static bool isFilledAfterChange(const QString &text, int location, int length, const QString &replacement);
};
