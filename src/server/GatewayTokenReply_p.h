#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The gateway's answer to a token grant, for the sign-in and the renewal alike: a JSON object
// holding "access_token" (with "refresh_token" and "expires_in" when given), or "error" with
// an optional "error_description".
struct GatewayTokenReply
{
    bool readable = false; // a JSON object at all
    QString error;         // not empty: the gateway refused
    std::optional<QString> errorDescription;
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
    std::optional<double> expiresIn;

    static GatewayTokenReply fromData(const QByteArray &data);
    // Stores the tokens and the expiry in the credential store.
    void saveTokens() const;
};
