#pragma once

#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLParameter.h"

#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Ref.h"
#include "platform/kit/ViewController.h"
#include "platform/store/Ref.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <any>
#include <functional>
#include <optional>

class PickerBaseViewController;
class ZLDataItem;

namespace kit {
class BarButtonItem;
class NavigationController;
} // namespace kit

// The opaque object a picker was created with and hands back with every result: the parameter on
// the parameter screen and the action form, the tapped cell's model on a template screen.
using PickerCallbackObject = std::any;

// How every value picker hands its value back. Each operation does nothing unless the receiver
// overrides it; none reports a cancel, and the picker never dismisses itself after reporting.
class PickerBaseViewControllerDelegate
{
public:
    virtual ~PickerBaseViewControllerDelegate() = default;
    virtual void pickerViewControllerDidSelectText(PickerBaseViewController * /*picker*/, const QString & /*text*/,
                                                   const PickerCallbackObject & /*callbackObject*/)
    {
    }
    virtual void pickerViewControllerDidSelectDate(PickerBaseViewController * /*picker*/, const QDateTime & /*date*/,
                                                   const PickerCallbackObject & /*callbackObject*/)
    {
    }
    // A date whose time of day is the chosen time.
    virtual void pickerViewControllerDidSelectTime(PickerBaseViewController * /*picker*/, const QDateTime & /*time*/,
                                                   const PickerCallbackObject & /*callbackObject*/)
    {
    }
    // Positions in the parameter's full list of values, ascending.
    virtual void pickerViewControllerDidSelectResultArray(PickerBaseViewController * /*picker*/, const QList<qint64> & /*positions*/,
                                                          const PickerCallbackObject & /*callbackObject*/)
    {
    }
    // Positions of found rows, with the data item that holds them.
    virtual void pickerViewControllerDidSelectResultArrayWithDataItem(PickerBaseViewController * /*picker*/, const QList<qint64> & /*positions*/,
                                                          const platform::store::Ref<ZLDataItem> & /*dataItem*/,
                                                          const PickerCallbackObject & /*callbackObject*/)
    {
    }
};

// The kinds of picker, each naming its picker class and the scene of the storyboard "Pickers"
// that the class's createFormNib() loads (the class name followed by "NAV").
class PickerViewType
{
public:
    enum Case : int { compactDate = 0, date, compactTime, time, qr, text, table, search };

    constexpr PickerViewType(Case value) : m_value(value) {}
    constexpr Case value() const { return m_value; }
    bool operator==(const PickerViewType &) const = default;

    // The picker class's name.
    QString classType() const;
    QString sceneIdentifier() const { return classType() + QStringLiteral("NAV"); }

    // The kind for the parameter's disclosureType, or nothing for a code without a picker. Runs
    // `completion` before returning, except while the camera permission has to be asked: then
    // later, on the main queue, once the user has answered.
    static void typeForParameter(const platform::store::Ref<ZLParameter> &parameter,
                                 std::function<void(std::optional<PickerViewType>)> completion);

private:
    Case m_value;
};

size_t qHash(const PickerViewType &type, size_t seed = 0);

// The base of every value picker opened for one parameter. A picker reports a plain value with
// its callback object and never writes the parameter; the receiver stores the value and
// dismisses the picker. It is the delegate of its own popover and adaptive presentation.
class PickerBaseViewController : public kit::ViewController, public kit::PopoverPresentationControllerDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("Pickers");

    // The validation messages of the text and scan pickers, each named by the check that failed.
    struct DataValidationAlert
    {
        static inline const QString noValue = QStringLiteral("No value typed.");
        // The decimal check failed.
        static inline const QString mustInt = QStringLiteral("Value must be numeric");
        // The integer check failed.
        static inline const QString mustDec = QStringLiteral("Value must be integer");
        static inline const QString qrMustInt = QStringLiteral("Scanned value is not numeric:\n");
        static inline const QString qrMustDec = QStringLiteral("Scanned value is not integer:\n");
    };

    PickerBaseViewController();
    ~PickerBaseViewController() override;

    // Every assignment, also of the same parameter again, runs dataSourceParameterDidSet().
    platform::store::Ref<ZLParameter> dataSourceParameter() const { return m_dataSourceParameter; }
    void setDataSourceParameter(const platform::store::Ref<ZLParameter> &parameter);
    std::optional<QString> initialValue() const { return m_initialValue; }
    void setInitialValue(const std::optional<QString> &value) { m_initialValue = value; }
    bool preventsOldValueSelection() const { return m_preventsOldValueSelection; }
    void setPreventsOldValueSelection(bool prevents) { m_preventsOldValueSelection = prevents; }
    QString pickerTitle() const { return m_pickerTitle; }
    void setPickerTitle(const QString &title) { m_pickerTitle = title; }
    const PickerCallbackObject &callbackObject() const { return m_callbackObject; }
    void setCallbackObject(const PickerCallbackObject &object) { m_callbackObject = object; }
    // Held weakly.
    PickerBaseViewControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(const kit::Ref<PickerBaseViewControllerDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(PickerBaseViewControllerDelegate *delegate) { m_delegate.set(delegate); }

    // --- What the picker classes override ---
    virtual void didEndSelecting() {}
    virtual void dataSourceParameterDidSet() {}
    // False keeps the picker open; the picker has shown its own message.
    virtual bool validateData() { return true; }
    virtual void didCancel() {}

    // The entry by which screens get a picker: `completion` gets the navigation controller whose
    // first view controller is the picker, filled for the parameter, or nothing when the parameter
    // has no picker. Same timing as typeForParameter.
    static void pickerForParameter(const platform::store::Ref<ZLParameter> &parameter, const platform::store::Ref<ZLDIRow> &row,
                                   const QString &pickerTitle, const std::optional<QString> &initialValue,
                                   const PickerCallbackObject &callBackObject,
                                   const std::function<void(kit::Ref<kit::NavigationController>)> &completion);
    // The scene of `type` from the storyboard "Pickers" when it is a navigation controller whose
    // first view controller is a picker; nothing (logged) for a kind whose picker is not here.
    static kit::Ref<kit::NavigationController> createFormNib(PickerViewType type);

    // The actions of the scene's Cancel and Done buttons; the item is not read.
    void cancel(const kit::Ref<kit::BarButtonItem> &sender = {});
    void done(const kit::Ref<kit::BarButtonItem> &sender = {});
    void finishSelection();

    // --- Presentation ---
    bool popoverPresentationControllerShouldDismissPopover(kit::PopoverPresentationController *controller) override;
    void popoverPresentationControllerDidDismissPopover(kit::PopoverPresentationController *controller) override;
    // What a popover becomes at a compact width: full screen unless a picker class says otherwise.
    virtual kit::ModalPresentationStyle adaptivePresentationStyle() const { return kit::ModalPresentationStyle::FullScreen; }
    std::optional<kit::ModalPresentationStyle> adaptivePresentationStyle(kit::PresentationController *controller,
                                                                        const kit::TraitCollection &traits) override;
    void presentationControllerWillPresentWithAdaptiveStyle(kit::PresentationController *controller, kit::ModalPresentationStyle style,
                                                            kit::TransitionCoordinator *coordinator) override;
    // The content offset of the compact date and time sheets, in points.
    double datePickerHeight() const { return 236.0; }

    // The kind createFormNib() loaded this picker as; the presenting screens recognise the
    // compact, search and scan pickers by it.
    std::optional<PickerViewType> pickerType() const { return m_pickerType; }

    // A video capture device is listed (or the override says so).
    static bool isCameraAvailable();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void adjustCancelButtonForStyle(kit::ModalPresentationStyle style);
    void adjustBackColorForController(kit::PopoverPresentationController *controller);

    platform::store::Ref<ZLParameter> m_dataSourceParameter;
    std::optional<QString> m_initialValue;
    bool m_preventsOldValueSelection = true;
    QString m_pickerTitle;
    PickerCallbackObject m_callbackObject;
    kit::DelegateRef<PickerBaseViewControllerDelegate> m_delegate;
    std::optional<PickerViewType> m_pickerType;
};
