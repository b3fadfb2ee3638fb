#pragma once

#include "platform/store/Ref.h"

#include <QString>

#include <functional>

class ZLReport;

// What the menus, the report screen and the report screens' forms ask of the main screen. One
// protocol for all of them: the report screen and the shell hold the same main screen. Every
// operation is optional; a holder asks respondsTo… before calling one whose absence matters,
// and an operation the main screen does not answer does nothing.
class ZLMainDelegate
{
public:
    virtual ~ZLMainDelegate() = default;

    virtual bool respondsToDidSelectReport() const { return false; }
    virtual void didSelectReport(const platform::store::Ref<ZLReport> &) {}

    // The completion, when given, runs exactly once on the main thread once the catalogue
    // request has been handled, whether or not it succeeded.
    virtual bool respondsToRefershAppsList() const { return false; }
    virtual void refershAppsList(std::function<void()> completion) { (void)completion; }

    virtual bool respondsToCallSegueWithReportID() const { return false; }
    virtual void callSegueWithReportID(const QString &) {}

    // The store changed under the menus: they read it again.
    virtual bool respondsToRefreshMenues() const { return false; }
    virtual void refreshMenues() {}
};
