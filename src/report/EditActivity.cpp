#include "report/EditActivity.h"

#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/View.h"

#include <QWidget>

QImage EditActivity::activityImage() const
{
    return ZLFormats::imageNamed(ImageName);
}

kit::Ref<kit::ViewController> EditActivity::activityViewController()
{
    auto screen = std::make_shared<kit::ViewController>();
    kit::view::setBackgroundColor(screen->view(), Qt::red);
    std::weak_ptr<kit::Activity> weak = weak_from_this();
    platform::dispatch::Queue::main()->after(FinishDelayMilliseconds, [weak] {
        if (const auto activity = std::static_pointer_cast<EditActivity>(weak.lock()))
            activity->activityDidFinish(true);
    });
    return screen;
}

void EditActivity::activityDidFinish(bool completed)
{
    if (m_didFinish)
        m_didFinish(completed);
}
