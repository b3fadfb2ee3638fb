#include "opening/OpeningRegistration.h"

#include "opening/ReportOpeningFlow.h"
#include "parameters/form/ParameterViewModel.h"
#include "parameters/form/screen/ParametersFormViewController.h"
#include "report/TemplatesViewController.h"
#include "shell/ShellServices.h"
#include "ui/EmptyDataView.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"
#include "ui/ZLActivityIndicatorViewController.h"
#include "ui/ZLEmptyStateView.h"

#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLReport.h"
#include "platform/kit/Label.h"

void registerReportOpening()
{
    ShellServices &services = ShellServices::shared();
    services.openReport = [](const platform::store::Ref<ZLReport> &report, std::function<void(bool)> completion) {
        ReportOpeningFlow::shared().didSelectReport(report, std::move(completion));
    };
    services.refreshCatalogue = [](std::function<void(bool)> completion) {
        ReportOpeningFlow::shared().applicationRequestCompletion(std::move(completion));
    };
    services.submitParametersForm = [](ParametersFormViewController *form, const QList<ParameterViewModel::Ref> &viewModels,
                                       const QVariant &callBackObject) {
        ReportOpeningFlow::shared().formViewControllerDidFillResults(form, viewModels, callBackObject);
    };
    services.makeReportScreen = [](const QString &reportID, const std::shared_ptr<ZLMainDelegate> &delegate) {
        auto screen = std::make_shared<TemplatesViewController>();
        screen->setReportID(reportID);
        screen->setDelegate(delegate);
        return kit::Ref<kit::ViewController>(screen);
    };
}
