#pragma once

// The parameter pickers over list parameters in a fresh store: a recording result receiver and
// a list parameter of given value texts.

#include "tests/pickers/PickersTestSupport.h"

#include "pickers/PickerBaseViewController.h"
#include "pickers/TablePickerViewController.h"
#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportListParameter.h"

#include "platform/kit/NavigationController.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace pickerstest {

// Hears every result kind; dismisses the picker the way the parameter screen does, unless told
// not to.
class RecordingPickerReceiver : public PickerBaseViewControllerDelegate
{
public:
    bool dismisses = true;
    std::vector<QList<qint64>> positions;
    std::vector<QString> texts;
    std::vector<PickerCallbackObject> callbackObjects;

    void pickerViewControllerDidSelectResultArray(PickerBaseViewController *picker, const QList<qint64> &chosen,
                                                  const PickerCallbackObject &callbackObject) override
    {
        positions.push_back(chosen);
        callbackObjects.push_back(callbackObject);
        if (dismisses && picker)
            picker->dismiss(true);
    }
    void pickerViewControllerDidSelectText(PickerBaseViewController *picker, const QString &text,
                                           const PickerCallbackObject &callbackObject) override
    {
        texts.push_back(text);
        callbackObjects.push_back(callbackObject);
        if (dismisses && picker)
            picker->dismiss(true);
    }
};

class ParameterPickerTest : public PickerStoreTest
{
protected:
    // A list parameter with one member per text, in that order; member IDs order as texts, so
    // they are zero-padded.
    static Ref<ZLReportListParameter> listParameter(const QStringList &values, bool multiSelect, const QList<qint64> &chosen = {})
    {
        Ref<ZLReportListParameter> parameter = main()->insert<ZLReportListParameter>();
        parameter->setParameterID(QStringLiteral("P_LIST"));
        parameter->setName(QStringLiteral("Customer"));
        parameter->setType(QStringLiteral("List"));
        parameter->setDisclosureType(2);
        parameter->setIsMultiSelect(multiSelect);
        for (qsizetype i = 0; i < values.size(); ++i) {
            Ref<ZLReportAllowedMember> member = main()->insert<ZLReportAllowedMember>();
            member->setMemberID(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
            member->setValue(values.at(i));
            member->setReportListParameter(parameter.get());
        }
        if (!chosen.isEmpty())
            ZLParametersHelper::fillValuesForReportParameter(parameter, chosen);
        return parameter;
    }

    // The table picker from the factory, its view loaded inside its navigation controller.
    static kit::Ref<kit::NavigationController> tablePickerFor(const Ref<ZLParameter> &parameter,
                                                              const std::optional<QString> &initialValue = std::nullopt)
    {
        kit::Ref<kit::NavigationController> result;
        PickerBaseViewController::pickerForParameter(parameter, {}, QStringLiteral("Customer"), initialValue,
                                                     PickerCallbackObject(parameter),
                                                     [&result](kit::Ref<kit::NavigationController> navigation) { result = navigation; });
        return result;
    }

    static TablePickerViewController *tablePickerIn(const kit::Ref<kit::NavigationController> &navigation)
    {
        return navigation && !navigation->viewControllers().empty()
                   ? dynamic_cast<TablePickerViewController *>(navigation->viewControllers().front().get())
                   : nullptr;
    }
};

} // namespace pickerstest
