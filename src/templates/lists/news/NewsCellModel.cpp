/*
 * Starts a card model with today's date and a default icon code, so a card without data still has
 * something to show; all models share one formatter.
 */
#include "templates/lists/news/NewsCellModel.h"

#include "Model/ZLDateFormatter.h"

#include <QDateTime>

NewsCellModel::NewsCellModel()
{
    ZLDateFormatter &formatter = cellDateFormatter();
    formatter.setDateFormat(QStringLiteral("MMM dd"));
    m_dateString = orEmpty(formatter.stringFromDate(QDateTime::currentDateTime()));
    m_iconValue = QStringLiteral("e900");
}

ZLDateFormatter &NewsCellModel::cellDateFormatter()
{
    // Never deleted, so code running at program exit can still use it.
    static ZLDateFormatter *formatter = [] {
        auto *made = new ZLDateFormatter;
        made->setLocale(QStringLiteral("en"));
        made->setDateFormat(QStringLiteral("MMM dd"));
        return made;
    }();
    return *formatter;
}
