/*
 * Estimates a question's height from its type name and from which attachment values are present,
 * without building or measuring a cell.
 */
#include "forms/base/FormViewModel.h"

#include <QStringList>

double FormViewModel::calculateEstimatedHeightForType(const QString &type, const std::optional<QVariant> &isAllowAttachment,
                                                      const std::optional<QVariant> &hasAttachment) const
{
    static const QStringList shortKinds{QStringLiteral("ShortText"), QStringLiteral("Date"), QStringLiteral("Rating"),
                                        QStringLiteral("List"), QStringLiteral("Switch")};
    double height = 0;
    if (shortKinds.contains(type))
        height = 142;
    else if (type == QLatin1String("LongText"))
        height = 262;
    else if (type == QLatin1String("LongDate"))
        height = 368;
    else
        return 0;
    // Presence is what counts here, not the value held. An attachment without the first value adds
    // nothing; with both, a LongText comes to 262 + 45 + 100 = 407. Unknown types have already
    // returned 0.
    if (isAllowAttachment) {
        height += 45;
        if (hasAttachment)
            height += 100;
    }
    return height;
}
