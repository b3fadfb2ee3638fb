#pragma once

#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class ParameterViewModel;
class ParametersFormViewController;
class ZLMainDelegate;
class ZLReport;
namespace kit {
class ViewController;
}

// The shell's calls into areas that start-up wires in: the server client with the catalogue
// import, the report opening flow, and the first screen. Each hook is filled once at start-up
// by the area that provides it. Until then a hook logs that it is missing and completes with
// failure on a later turn of the main queue, so no flow waits for ever.
struct ShellServices
{
    // Requests the application catalogue again and imports it; `completion` once, on the main
    // queue, with whether the catalogue was refreshed.
    std::function<void(std::function<void(bool refreshed)> completion)> refreshCatalogue;
    // Sends the requests of a report, imports the reply and opens it; `completion` once, on the
    // main queue, with whether the report opened.
    std::function<void(const platform::store::Ref<ZLReport> &report, std::function<void(bool opened)> completion)>
        openReport;
    // The report screen of a stored report, with the main screen as its delegate.
    std::function<kit::Ref<kit::ViewController>(const QString &reportID, const std::shared_ptr<ZLMainDelegate> &delegate)>
        makeReportScreen;
    // Sends the parameterized report request of a submitted second parameters form (whose
    // call-back object is the report's identifier), imports the reply and opens the report.
    std::function<void(ParametersFormViewController *form, const QList<std::shared_ptr<ParameterViewModel>> &viewModels,
                       const QVariant &callBackObject)>
        submitParametersForm;
    // The screen the window shows first (the sign-in screen).
    std::function<kit::Ref<kit::ViewController>()> makeFirstScreen;

    static ShellServices &shared();
    // Every hook back to its stand-in (tests).
    void reset();

    void callRefreshCatalogue(std::function<void(bool)> completion) const;
    void callOpenReport(const platform::store::Ref<ZLReport> &report, std::function<void(bool)> completion) const;
    kit::Ref<kit::ViewController> callMakeFirstScreen() const;
    void callSubmitParametersForm(ParametersFormViewController *form, const QList<std::shared_ptr<ParameterViewModel>> &viewModels,
                                  const QVariant &callBackObject) const;
};
