#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// What a screen that opens the parameter screen hands it: the report, where it was opened from,
// the values a navigation brought, and what to do once the screen's own report request has
// succeeded and its reply is stored. The parameter screen implements it; the scene registered as
// ("Parameters", "ParametrizedScreenViewController") is reached through it.
class ParametrizedScreenInput
{
public:
    virtual ~ParametrizedScreenInput() = default;
    virtual void setReportID(const QString &reportID) = 0;
    virtual void setIsNavBack(bool isNavBack) = 0;
    virtual void setIsOnTemplate(bool /*isOnTemplate*/) {}
    // Parameter identifier to {"value", "isID"}; may be empty.
    virtual void setPreFilledParameters(const QVariantMap &prefilled) = 0;
    // Clear the stored values on first appearance.
    virtual void setClearParametersValues(bool clear) = 0;
    // Run once after the screen's request succeeded and its reply is stored, before it closes.
    virtual void setSubmitCompletion(std::function<void()> completion) = 0;
};
