#pragma once

#include "platform/store/Ref.h"

#include <QString>

#include <functional>

class ZLReport;

// What the menus and the report screen ask of the main screen. Every operation is optional: a
// holder asks respondsTo… before calling it.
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

    virtual bool respondsToRefreshMenues() const { return false; }
    virtual void refreshMenues() {}
};
