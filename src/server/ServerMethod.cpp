/*
 * Translates between method cases, path texts and request purposes through two constant tables.
 * The path table is indexed by the numeric value of a `Case`, the purpose table by the raw value
 * of a `ServerPurpose`, and the two numberings differ. A purpose therefore reaches its path in two
 * steps: `valuesForPurpose()` picks the row with its method, and that method's `rawValue()` reads
 * the path. Both build their strings on first use and hand out copies after that.
 */
#include "server/ServerMethod.h"

#include <array>
#include <vector>

namespace {

// The position is the `Case` value, so the order must follow the enumeration: `RegularReport` is 3
// and entry 3 is "Report". A new case needs its entry at the same position, since `rawValue()`
// indexes here without a range check.
constexpr std::array<const char *, 21> kMethodPaths = {
    "",
    "ValidationRules",
    "Application",
    "Report",
    "ActionData",
    "Action/ExecuteAction",
    "WriteBackStatus",
    "Feedback/ReportBug",
    "WriteBackHistory",
    "Security/ChangeLoginPassword",
    "MainScreenParameter",
    "ParameterizedReport",
    "ParameterizedListParameter",
    "Feedback/SendPerformanceLog",
    "Security/ForgotPassword",
    "Security/ResetLoginPassword",
    "DashboardLayout",
    "CardUIFiles",
    "Action/SubmitSurvey",
    "File/Upload",
    "Security/PasswordExpirationStatus",
};

// The method is stored in each row because purpose and case numbers do not line up. Purpose 2 is
// case 3, while purposes 11 and 12 both lead to case 12, and from 13 on the numbers agree.
struct PurposeRow
{
    ServerMethod::Case method;
    const char *name;
    const char *group;
};

// Indexed by purpose.
constexpr std::array<PurposeRow, 21> kPurposeRows = {{
    {ServerMethod::Validation, "Validation", "Validation"},
    {ServerMethod::ApplicationsList, "Application List Data", "Applications"},
    {ServerMethod::RegularReport, "Report Request", "Report"},
    {ServerMethod::ActionData, "Action Data", "Action"},
    {ServerMethod::WriteBack, "Write Back", "Action"},
    {ServerMethod::WriteBackStatus, "Status", "Action"},
    {ServerMethod::Feedback, "Feedback", "General"},
    {ServerMethod::WriteBackHistory, "Action Log", "Action"},
    {ServerMethod::ChangePassword, "Change Password", "Password"},
    {ServerMethod::ParameterizedReportParameters, "Parameterized Report Parameters", "Report"},
    {ServerMethod::ParameterizedReport, "Parameterized Report", "Report"},
    {ServerMethod::ParameterizedParameterDataItem, "Parameterized Data", "Parameter"},
    {ServerMethod::ParameterizedParameterDataItem, "Parameterized Data", "Parameter"},
    {ServerMethod::PerformanceLog, "Performance Log", "General"},
    {ServerMethod::ForgotPassword, "Forgot Password", "Password"},
    {ServerMethod::ResetPassword, "Reset Password", "Password"},
    {ServerMethod::DashboardLayout, "Report Layout", "Report"},
    {ServerMethod::CardUIFiles, "Cards", "Report"},
    {ServerMethod::SubmitSurvey, "Survey", "Report"},
    {ServerMethod::UploadImages, "Upload Images", "Report"},
    {ServerMethod::CheckPasswordExpiration, "Password", "Password"},
}};

} // namespace

std::optional<ServerMethod> ServerMethod::withRawValue(const QString &rawValue)
{
    for (size_t i = 0; i < kMethodPaths.size(); ++i) {
        // The index that matches is itself the case number, which is why the cast below is enough.
        if (rawValue == QLatin1String(kMethodPaths[i]))
            return ServerMethod(Case(i));
    }
    return std::nullopt;
}

ServerMethod::Values ServerMethod::valuesForPurpose(ServerPurpose purpose)
{
    // Every request asks twice (its address, its performance record): the texts are made once
    // and shared.
    static const std::vector<Values> kValues = [] {
        std::vector<Values> values;
        values.reserve(kPurposeRows.size());
        for (const PurposeRow &row : kPurposeRows)
            values.push_back(Values{ServerMethod(row.method), QLatin1String(row.name), QLatin1String(row.group)});
        return values;
    }();
    // The leading `::` is needed: inside the class the member `rawValue()` hides the free function
    // for purposes.
    const qint64 index = ::rawValue(purpose);
    // Purposes come from the enumeration; an integer cast in from outside 0 to 20 has no row.
    if (index < 0 || index >= qint64(kValues.size()))
        return Values{ServerMethod(None), QString(), QString()};
    return kValues[size_t(index)];
}

QString ServerMethod::rawValue() const
{
    static const std::array<QString, kMethodPaths.size()> kPaths = [] {
        std::array<QString, kMethodPaths.size()> paths;
        for (size_t i = 0; i < kMethodPaths.size(); ++i)
            paths[i] = QLatin1String(kMethodPaths[i]);
        return paths;
    }();
    return kPaths[size_t(m_case)];
}
