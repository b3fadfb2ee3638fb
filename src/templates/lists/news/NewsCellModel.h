#pragma once

#include <QString>

#include <memory>

class ZLDateFormatter;

// One news card's texts, made by the news page from one data row and shown by its card. A null
// text assigned to any member is kept as the empty text.
class NewsCellModel
{
public:
    NewsCellModel();

    const QString &title() const { return m_title; }
    void setTitle(const QString &title) { m_title = orEmpty(title); }
    const QString &url() const { return m_url; }
    void setUrl(const QString &url) { m_url = orEmpty(url); }
    const QString &linkTitle() const { return m_linkTitle; }
    void setLinkTitle(const QString &linkTitle) { m_linkTitle = orEmpty(linkTitle); }
    const QString &newsDescription() const { return m_newsDescription; }
    void setNewsDescription(const QString &description) { m_newsDescription = orEmpty(description); }
    // Expected as "MMM-dd-yyyy HH:mm:ss"; today as "MMM dd" until set.
    const QString &dateString() const { return m_dateString; }
    void setDateString(const QString &dateString) { m_dateString = orEmpty(dateString); }
    // The hex code of the icon glyph; "e900" until set.
    const QString &iconValue() const { return m_iconValue; }
    void setIconValue(const QString &iconValue) { m_iconValue = orEmpty(iconValue); }

    // The one formatter of every model and card (locale "en", the device's zone), made on
    // first use. Each user sets the pattern it needs right before it reads or writes. Main
    // thread only.
    static ZLDateFormatter &cellDateFormatter();

private:
    static QString orEmpty(const QString &text) { return text.isNull() ? QString(QLatin1String("")) : text; }

    QString m_title = QLatin1String("");
    QString m_url = QLatin1String("");
    QString m_linkTitle = QLatin1String("");
    QString m_newsDescription = QLatin1String("");
    QString m_dateString;
    QString m_iconValue;
};

using NewsCellModelRef = std::shared_ptr<NewsCellModel>;
