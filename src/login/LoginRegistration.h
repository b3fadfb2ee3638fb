#pragma once

#include <QString>

// Registers the login storyboard (the login screen, the main screen in its navigation
// controller, and the segue between them), the password screens, and makes the login screen the
// window's first screen. Calling it again does nothing more.
void registerLoginScreens();
// The reset and change password screens and the credential prompt, which it makes the server
// client's answer to a gateway session that can no longer be renewed.
void registerPasswordScreens();

// The publisher and gateway addresses the app was started with (either may be empty: the skin's
// then stand). They stand in front of the skin's addresses, and the organization's stored
// address follows the publisher's, as a managed configuration imposes its servers. Call after
// the store has opened, before the first screen.
void applyLaunchAddresses(const QString &publisherUrl, const QString &gatewayUrl);
// The client the app identifies itself as at the gateway given at start, kept in the credential
// store for that address as the server list would keep it; nothing without an id and a secret.
// It replaces the entry the last start's client made for another address (its address is kept
// under kLaunchGatewayClientUrlKey).
void applyLaunchGatewayClient(const QString &clientID, const QString &clientSecret);
inline const QString kLaunchGatewayClientUrlKey = QStringLiteral("ZLLaunchGatewayClientUrl");

// Smoke runs: the login screen signs in with the sample account once it has appeared.
void signInWithSampleAccountAtStart();
