/*
 * Turns a stored disclosure number into a picker kind, settling for a QR scanner whether a camera
 * is present and may be used. The overload without a camera flag finds that out and passes it to
 * the other, which answers through the completion. The presence check is a replaceable function
 * shared by all threads, so it is read and written under a mutex.
 */
#include "parameters/form/ParameterPickerType.h"

#include "Model/ZLService.h"
#include "pickers/PickerBaseViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/privacy/Privacy.h"

#include <QMutex>

namespace {

struct CameraCheck
{
    QMutex mutex;
    std::function<bool()> check;
};

CameraCheck &cameraCheck()
{
    static CameraCheck state;
    return state;
}

} // namespace

bool ParameterPickerType::isCameraAvailable()
{
    // The check is copied under the lock and run outside it. Run inside, a check that waits for
    // the main queue would hold up setCameraAvailability, and one that calls it would deadlock.
    std::function<bool()> check;
    {
        QMutexLocker lock(&cameraCheck().mutex);
        check = cameraCheck().check;
    }
    if (!check)
        check = [] { return PickerBaseViewController::isCameraAvailable(); };
    const platform::dispatch::QueueRef main = platform::dispatch::Queue::main();
    if (main->isCurrent())
        return check();
    // The capture devices (a module loaded at first use) are reached from the main thread only.
    bool available = false;
    // Capturing `available` by reference works because sync does not return before the block has
    // run.
    main->sync([&] { available = check(); });
    return available;
}

void ParameterPickerType::setCameraAvailability(std::function<bool()> check)
{
    QMutexLocker lock(&cameraCheck().mutex);
    cameraCheck().check = std::move(check);
}

void ParameterPickerType::typeForParameterDisclosure(qint32 disclosureType, Completion completion)
{
    // Only the QR scanner needs the camera; the other kinds must not wait for the main queue.
    const bool camera = disclosureType == 4 && isCameraAvailable();
    typeForParameterDisclosure(disclosureType, camera, std::move(completion));
}

void ParameterPickerType::typeForParameterDisclosure(qint32 disclosureType, bool cameraAvailable, Completion completion)
{
    // Leaves before the switch, so that no camera authorization is requested when there is nobody
    // to take the answer.
    if (!completion)
        return;
    switch (disclosureType) {
    case 0:
        completion(date);
        return;
    case 1:
        completion(time);
        return;
    case 2:
        completion(tableViewList);
        return;
    case 3:
        completion(text);
        return;
    case 4:
        if (!cameraAvailable) {
            completion(text);
            return;
        }
        // The lambda holds its own copy of the completion, since the answer may come after this
        // call has returned.
        ZLService::authorizeMediaType(platform::privacy::MediaTypeVideo,
                                      [completion](bool granted) { completion(granted ? qr : text); });
        return;
    case 5:
        completion(parametersCompose);
        return;
    case 6:
        completion(signature);
        return;
    case 7:
        completion(photos);
        return;
    case 8:
        completion(parameterizedSearch);
        return;
    default:
        completion(none);
        return;
    }
}
