#pragma once

#include <QtGlobal>

#include <cstddef>
#include <functional>

// How the user enters a parameter's value: which cell the form shows and which picker it opens.
// Used as an enumeration (`ParameterPickerType::date`, `switch`), with the class operation that
// derives it from a stored disclosure type.
class ParameterPickerType
{
public:
    enum Case : int {
        none,
        date,
        time,
        parametersCompose,
        tableViewList,
        collectionViewList,
        qr,
        text,
        signature,
        photos,
        parameterizedSearch,
    };

    constexpr ParameterPickerType(Case value = none) : m_case(value) {}
    constexpr operator Case() const { return m_case; }

    using Completion = std::function<void(ParameterPickerType)>;

    // The kind of a disclosure type (0 date … 8 search; any other value `none`). `completion`
    // runs once: before the call returns on the calling thread, except for a QR scanner (4) on
    // a device with a camera whose use the user has not decided yet, where the answer comes
    // later on the main queue (`qr` when allowed, `text` otherwise).
    static void typeForParameterDisclosure(qint32 disclosureType, Completion completion);
    // The same with the camera's presence already known: what a caller off the main thread
    // passes, since the camera is looked for on the main thread only.
    static void typeForParameterDisclosure(qint32 disclosureType, bool cameraAvailable, Completion completion);

    // Whether a video capture device is present; main thread (elsewhere it asks the main queue
    // and waits for its answer).
    static bool isCameraAvailable();
    // Replaces the camera's presence check (tests); an empty function restores the device's.
    static void setCameraAvailability(std::function<bool()> check);

private:
    Case m_case;
};

inline std::size_t qHash(ParameterPickerType type, std::size_t seed = 0) noexcept
{
    return std::size_t(int(ParameterPickerType::Case(type))) ^ seed;
}

template <>
struct std::hash<ParameterPickerType>
{
    std::size_t operator()(ParameterPickerType type) const noexcept { return std::size_t(int(ParameterPickerType::Case(type))); }
};
