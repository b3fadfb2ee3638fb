#pragma once

#include "platform/kit/Ref.h"

#include <QString>

#include <functional>

namespace kit {
class AlertController;
}

// One received push: what it says and which report (of which application) it offers to open.
class PushObject
{
public:
    PushObject() = default;
    // initWithPushObject:
    explicit PushObject(const PushObject &other) = default;
    PushObject &operator=(const PushObject &other) = default;

    QString bodyText() const { return m_bodyMsg; }
    QString openReportID() const { return m_reportID; }
    QString openTabID() const { return m_tabID; }
    QString titleText() const { return m_title; }
    QString applicationID() const { return m_appID; }
    bool showsAlert() const { return m_showAlert; }

    void setBodyMsg(const QString &text) { m_bodyMsg = text; }
    void setReportID(const QString &id) { m_reportID = id; }
    void setTabID(const QString &id) { m_tabID = id; }
    void setTitle(const QString &title) { m_title = title; }
    void setAppID(const QString &id) { m_appID = id; }
    void setShowAlert(bool showAlert) { m_showAlert = showAlert; }

    // The alert that offers the push's report: "Cancel" and "Open report" (which runs `handler`
    // after closing) when the push names a report, else only "OK". The caller presents it.
    kit::Ref<kit::AlertController> alertControllerWithOpenReportHandler(std::function<void()> handler) const;

private:
    QString m_bodyMsg;
    QString m_reportID;
    QString m_tabID;
    QString m_title;
    QString m_appID;
    bool m_showAlert = false;
};
