#pragma once

#include "platform/foundation/Error.h"
#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"

#include <QJsonObject>

#include <functional>
#include <optional>

class ActionViewController;
class ZLAction;
class ZLDIRow;

// The action form's launcher: fetches the data items an action's lists choose from, imports
// them, and hands over a ready form or an error. It shows nothing itself; the caller keeps its
// wait screen up meanwhile.
class ZLTemplateHelper
{
public:
    static inline const QString NoParameters = QStringLiteral("No Parameters for selected Action.");
    static inline const QString OfflineMessage = QStringLiteral("The Internet connection appears to be offline.");
    static inline const QString ErrorReceivingData = QStringLiteral("Error receiving data.");
    static inline const QString NoDataMessage = QStringLiteral(
        "This report has no data.\nProbably you don't have permission to see them.\nPlease contact your administrator.");
    // The domain of the import failure; every other error carries the server client's.
    static inline const QString WebErrorDomain = QStringLiteral("zenlark.example");
    static constexpr int GeneralErrorCode = 100;
    static constexpr int OfflineErrorCode = 101;

    // Exactly one of the two is set.
    using Completion = std::function<void(const kit::Ref<ActionViewController> &form, const platform::Error &error)>;

    static ZLTemplateHelper &sharedInstance();
    static void actionsViewControllerForAction(const platform::store::Ref<ZLAction> &action,
                                               const platform::store::Ref<ZLDIRow> &AndRow, Completion completion);
    // The purpose 3 body.
    static QJsonObject actionDataBody(const platform::store::Ref<ZLAction> &action);

    // Without a completion nothing happens. The completion runs before the call returns when
    // no request is needed, else on the main queue.
    void actionsViewControllerForActionOnInstance(const platform::store::Ref<ZLAction> &action,
                                                  const platform::store::Ref<ZLDIRow> &row, Completion completion);

private:
    ZLTemplateHelper() = default;
};
