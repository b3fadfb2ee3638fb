#pragma once

#include <QtGlobal>

#include <optional>

// What a request to the publisher is for; the raw value travels as a bare integer.
enum class ServerPurpose : qint64 {
    Validation = 0,
    ApplicationsList = 1,
    RegularReport = 2,
    ActionData = 3,
    WriteBack = 4,
    WriteBackStatus = 5,
    Feedback = 6,
    WriteBackHistory = 7,
    ChangePassword = 8,
    ParameterizedReportParameters = 9,
    ParameterizedReport = 10,
    ParameterizedParameterDataItem = 11,
    ParameterizedParameterSearch = 12,
    PerformanceLog = 13,
    ForgotPassword = 14,
    ResetPassword = 15,
    DashboardLayout = 16,
    CardUIFiles = 17,
    SubmitSurvey = 18,
    UploadImages = 19,
    CheckPasswordExpiration = 20,
};

// The purpose of a raw value; none outside 0 to 20.
inline std::optional<ServerPurpose> serverPurposeWithRawValue(qint64 rawValue)
{
    if (rawValue < 0 || rawValue > 20)
        return std::nullopt;
    return ServerPurpose(rawValue);
}

inline qint64 rawValue(ServerPurpose purpose)
{
    return qint64(purpose);
}
