/*
 * Translates between request purposes and method paths over one constant table. Purpose to path
 * indexes the table directly, path to purpose scans it from the top, so the order of the rows
 * matters to both. Nothing writes to the table, so callers on several threads need no lock.
 */
#include "MethodTable.h"

#include <iterator>

namespace samplepublisher {

namespace {
// Each row's purpose must equal its index: pathForPurpose() uses the number as the subscript, so a
// row inserted in the middle would shift every later path.
const Method kMethods[] = {
    {0, "ValidationRules", "Validation"},
    {1, "Application", "Application List Data"},
    {2, "Report", "Report Request"},
    {3, "ActionData", "Action Data"},
    {4, "Action/ExecuteAction", "Write Back"},
    {5, "WriteBackStatus", "Status"},
    {6, "Feedback/ReportBug", "Feedback"},
    {7, "WriteBackHistory", "Action Log"},
    {8, "Security/ChangeLoginPassword", "Change Password"},
    {9, "MainScreenParameter", "Parameterized Report Parameters"},
    {10, "ParameterizedReport", "Parameterized Report"},
    {11, "ParameterizedListParameter", "Parameterized Data"},
    {12, "ParameterizedListParameter", "Parameterized Data"},
    {13, "Feedback/SendPerformanceLog", "Performance Log"},
    {14, "Security/ForgotPassword", "Forgot Password"},
    {15, "Security/ResetLoginPassword", "Reset Password"},
    {16, "DashboardLayout", "Report Layout"},
    {17, "CardUIFiles", "Cards"},
    {18, "Action/SubmitSurvey", "Survey"},
    {19, "File/Upload", "Upload Images"},
    {20, "Security/PasswordExpirationStatus", "Password"},
};
} // namespace

const Method *methods(int *count)
{
    *count = int(std::size(kMethods));
    return kMethods;
}

std::optional<QString> pathForPurpose(int purpose)
{
    if (purpose < 0 || purpose >= int(std::size(kMethods)))
        return std::nullopt;
    return QString::fromLatin1(kMethods[purpose].path);
}

std::optional<int> purposeForPath(const QString &path)
{
    for (const Method &method : kMethods) {
        // Exact, case-sensitive match: "Report" gives 2, while "report" or "/Report" gives none.
        if (path == QLatin1String(method.path))
            return method.purpose;
    }
    return std::nullopt;
}

} // namespace samplepublisher
