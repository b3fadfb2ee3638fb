/*
 * Test helpers for checking lifecycle order: each controller appends entries such as
 * "report:didAppear" to a list it shares with the test through a shared_ptr. Several controllers
 * given the same list leave one sequence, so order across screens can be checked as well as within
 * one.
 */
#pragma once

#include "platform/kit/ViewController.h"

#include <QStringList>

#include <memory>

namespace kit::testing {

// A screen that writes each lifecycle callback, with its name, into a shared log.
class RecordingController : public ViewController
{
public:
    RecordingController(QString name, std::shared_ptr<QStringList> log) : m_name(std::move(name)), m_log(std::move(log))
    {
        // Reads the member because the parameter was moved from in the initialiser list.
        setTitle(m_name);
    }

    // Records before calling the base, so the entry precedes whatever the base call sets off.
    void loadView() override
    {
        record(QStringLiteral("loadView"));
        ViewController::loadView();
    }
    void viewDidLoad() override { record(QStringLiteral("viewDidLoad")); }
    void viewWillAppear(bool) override { record(QStringLiteral("willAppear")); }
    void viewDidAppear(bool) override { record(QStringLiteral("didAppear")); }
    void viewWillDisappear(bool) override { record(QStringLiteral("willDisappear")); }
    void viewDidDisappear(bool) override { record(QStringLiteral("didDisappear")); }

    void record(const QString &event) { m_log->append(m_name + QLatin1Char(':') + event); }
    QString name() const { return m_name; }

private:
    QString m_name;
    std::shared_ptr<QStringList> m_log;
};

inline std::shared_ptr<QStringList> newLog()
{
    return std::make_shared<QStringList>();
}

inline Ref<RecordingController> recording(const QString &name, const std::shared_ptr<QStringList> &log)
{
    return std::make_shared<RecordingController>(name, log);
}

} // namespace kit::testing
