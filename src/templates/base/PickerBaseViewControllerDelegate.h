#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <any>

namespace kit {
class ViewController;
}

// What a value picker hands back to the screen that opened it: the chosen text, date, time or
// row indexes, with the object the screen gave it when it opened (the screen decides from it
// what the value is for).
class PickerBaseViewControllerDelegate
{
public:
    virtual ~PickerBaseViewControllerDelegate() = default;
    virtual void pickerViewControllerDidSelectText(kit::ViewController * /*picker*/, const QString & /*text*/,
                                                   const std::any & /*callbackObject*/) {}
    virtual void pickerViewControllerDidSelectDate(kit::ViewController * /*picker*/, const QDateTime & /*date*/,
                                                   const std::any & /*callbackObject*/) {}
    virtual void pickerViewControllerDidSelectTime(kit::ViewController * /*picker*/, const QDateTime & /*time*/,
                                                   const std::any & /*callbackObject*/) {}
    virtual void pickerViewControllerDidSelectResultArray(kit::ViewController * /*picker*/, const QList<int> & /*indexes*/,
                                                          const std::any & /*callbackObject*/) {}
};
