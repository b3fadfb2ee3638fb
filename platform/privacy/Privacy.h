#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace platform::privacy {

// The protected resources the app asks for.
enum class Resource { Camera, PhotoLibrary, Contacts, Location };

// As the platform numbers them for each resource.
// Location also knows 4, authorized while the app is in use (3 is then "always").
enum class AuthorizationStatus : int { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3, AuthorizedWhenInUse = 4 };

// The media type of the capture device that the camera stands for; other media types have no
// device here.
inline const QString MediaTypeVideo = QStringLiteral("vide");

// The address of the app's own page of the system settings.
inline const QString OpenSettingsURLString = QStringLiteral("app-settings:");

// What the user answers when nobody can be asked (no prompt installed).
enum class Policy { Allow, Deny };

// The answers the user gave, one status per resource, kept in the app's data folder so that a
// question is asked once. A status that was never written is "not determined".
class Privacy
{
public:
    // The user's answer; none when the question went away unanswered (it could not be shown,
    // or its screen was taken away without a tap): nothing is kept then, so the next request
    // asks again, as the platform's question stays until it is answered.
    using Answer = std::function<void(std::optional<bool> granted)>;
    // Asks the user about `resource`; calls `answer` once, on the main queue, later or at once.
    using Prompt = std::function<void(Resource resource, Answer answer)>;

    static AuthorizationStatus authorizationStatus(Resource resource);
    // Also what the app's settings page flips. False when it could not be stored.
    [[nodiscard]] static bool setAuthorizationStatus(Resource resource, AuthorizationStatus status);

    // Asks the user (the prompt, else the policy) and stores the answer as authorized or denied.
    // `completion` runs once on the main queue, on a later turn, after the answer came (false
    // for a question left unanswered, whose status stays not determined). Used only while the
    // status is not determined; a known status is not asked again.
    static void requestAccess(Resource resource, std::function<void(bool granted)> completion);

    static void setPrompt(Prompt prompt);
    static void setPolicy(Policy policy);
    static Policy policy();

    // Sets a status from the text of a start option, for smoke runs: "granted" (authorized),
    // "denied" or "ask" (not determined: the next request asks). False for any other text, or
    // when it could not be stored.
    [[nodiscard]] static bool setAuthorizationFromText(Resource resource, const QString &text);

    // The stored status text key of a resource ("camera", "photos", "contacts", "location").
    static QString key(Resource resource);
};

} // namespace platform::privacy
