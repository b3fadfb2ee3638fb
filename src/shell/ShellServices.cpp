#include "shell/ShellServices.h"

#include "shell/MainReportsMenuViewController.h"
#include "shell/MainScreenViewController.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/NavigationController.h"

namespace {

void failLater(const char *hook, std::function<void(bool)> completion)
{
    ZLOG_WARNING(QStringLiteral("%1 is not wired in yet").arg(QLatin1String(hook)));
    platform::dispatch::Queue::main()->async([completion = std::move(completion)] {
        if (completion)
            completion(false);
    });
}

// Until the sign-in screen and the main screen exist, the window shows the reports menu of
// whatever the store holds, and its pull and taps go through the hooks.
class StoreMenuDelegate : public ZLMainDelegate
{
public:
    bool respondsToDidSelectReport() const override { return true; }
    void didSelectReport(const platform::store::Ref<ZLReport> &report) override
    {
        ShellServices::shared().callOpenReport(report, {});
    }
    bool respondsToRefershAppsList() const override { return true; }
    void refershAppsList(std::function<void()> completion) override
    {
        ShellServices::shared().callRefreshCatalogue([completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
    }
};

class StoreMenuController : public MainReportsMenuViewController
{
public:
    StoreMenuController() { setMainDelegate(m_delegate); }

private:
    std::shared_ptr<StoreMenuDelegate> m_delegate = std::make_shared<StoreMenuDelegate>();
};

} // namespace

ShellServices &ShellServices::shared()
{
    static ShellServices services;
    return services;
}

void ShellServices::reset()
{
    *this = ShellServices();
}

void ShellServices::callRefreshCatalogue(std::function<void(bool)> completion) const
{
    if (!refreshCatalogue)
        return failLater("The catalogue refresh", std::move(completion));
    refreshCatalogue(std::move(completion));
}

void ShellServices::callSubmitParametersForm(ParametersFormViewController *form,
                                             const QList<std::shared_ptr<ParameterViewModel>> &viewModels,
                                             const QVariant &callBackObject) const
{
    // Nothing is shown before the hook runs, so a missing one leaves the user at the form.
    if (!submitParametersForm) {
        ZLOG_WARNING(QStringLiteral("The parameterized report request is not wired in yet"));
        return;
    }
    submitParametersForm(form, viewModels, callBackObject);
}

void ShellServices::callOpenReport(const platform::store::Ref<ZLReport> &report, std::function<void(bool)> completion) const
{
    if (!openReport)
        return failLater("The report opening", std::move(completion));
    openReport(report, std::move(completion));
}

kit::Ref<kit::ViewController> ShellServices::callMakeFirstScreen() const
{
    if (makeFirstScreen)
        if (kit::Ref<kit::ViewController> screen = makeFirstScreen())
            return screen;
    // A user already signed in works from the main screen; without one there is nothing to
    // show but the store's (empty) menu until the sign-in screen exists.
    if (ZLCoreData::currentUser()) {
        ZLOG_WARNING(QStringLiteral("The sign-in screen is not wired in yet; the main screen of the stored user stands in"));
        return std::make_shared<kit::NavigationController>(std::make_shared<MainScreenViewController>());
    }
    ZLOG_WARNING(QStringLiteral("The sign-in screen is not wired in yet; the reports menu of the store stands in"));
    auto menu = std::make_shared<StoreMenuController>();
    menu->setTitle(QStringLiteral("Reports"));
    return std::make_shared<kit::NavigationController>(menu);
}
