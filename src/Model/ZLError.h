#pragma once

#include "platform/foundation/Error.h"

#include <QString>

// An error that can show itself to the user.
class ZLError
{
public:
    ZLError() = default;
    ZLError(const QString &domain, int code, const QString &localizedDescription)
        : m_localizedDescription(localizedDescription), m_domain(domain), m_code(code)
    {
    }
    explicit ZLError(const platform::Error &error)
        : m_localizedDescription(error.localizedDescription()), m_domain(error.domain()), m_code(error.code())
    {
    }

    QString localizedDescription() const { return m_localizedDescription; }
    void setLocalizedDescription(const QString &description) { m_localizedDescription = description; }
    QString domain() const { return m_domain; }
    void setDomain(const QString &domain) { m_domain = domain; }
    int code() const { return m_code; }
    void setCode(int code) { m_code = code; }

    // An alert without a title over the topmost screen of the key window, the description as
    // plain text and one button "Ok". Nothing for an empty description or when no screen is
    // shown. Main thread only.
    void showErrorMessage() const;

private:
    QString m_localizedDescription;
    QString m_domain;
    int m_code = 0;
};
