#pragma once

#include "server/ServerPurpose.h"

#include <QString>

#include <optional>

// A method path of the publisher's interface. The one table of paths, performance names and
// groups per purpose lives here.
class ServerMethod
{
public:
    enum Case {
        None,
        Validation,
        ApplicationsList,
        RegularReport,
        ActionData,
        WriteBack,
        WriteBackStatus,
        Feedback,
        WriteBackHistory,
        ChangePassword,
        ParameterizedReportParameters,
        ParameterizedReport,
        ParameterizedParameterDataItem,
        PerformanceLog,
        ForgotPassword,
        ResetPassword,
        DashboardLayout,
        CardUIFiles,
        SubmitSurvey,
        UploadImages,
        CheckPasswordExpiration,
    };

    // A purpose's row of the table.
    struct Values;

    constexpr ServerMethod(Case value) : m_case(value) {}

    // The case of a path text, compared exactly; none when no path matches.
    static std::optional<ServerMethod> withRawValue(const QString &rawValue);
    static Values valuesForPurpose(ServerPurpose purpose);

    Case value() const { return m_case; }
    // The method path; the empty text for None.
    QString rawValue() const;

    friend bool operator==(ServerMethod a, ServerMethod b) { return a.m_case == b.m_case; }

private:
    Case m_case;
};

struct ServerMethod::Values
{
    ServerMethod method;
    QString name;
    QString group;
};

// The hash of the case position.
inline size_t qHash(ServerMethod method, size_t seed = 0)
{
    return ::qHash(int(method.value()), seed);
}
