#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>

// Runs a screen's layout pass when its view is resized or shown: the kit has no layout pass of
// its own to call viewDidLayoutSubviews from.
class LayoutPassFilter : public QObject
{
public:
    LayoutPassFilter(QWidget *view, std::function<void()> pass) : QObject(view), m_pass(std::move(pass))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && m_pass)
            m_pass();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_pass;
};
