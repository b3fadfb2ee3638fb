/*
 * Runs the signature picker between its scene, its drawing area and its delegate. A factory method
 * builds the picker from the storyboard and then stores the delegate and the earlier signature;
 * the drawing area takes that image when it is connected. The buttons forward to the delegate, or
 * to the drawing area for Clear, and do nothing when their receiver is gone.
 */
#include "pickers/ZLSignaturePickerViewController.h"

#include "platform/kit/Storyboard.h"

ZLSignaturePickerViewController::ZLSignaturePickerViewController() = default;

kit::Ref<ZLSignaturePickerViewController> ZLSignaturePickerViewController::instantiate()
{
    const kit::Ref<kit::Storyboard> storyboard = kit::Storyboard::storyboardWithName(StoryboardName);
    return storyboard ? storyboard->instantiate<ZLSignaturePickerViewController>(Identifier) : nullptr;
}

kit::Ref<ZLSignaturePickerViewController>
ZLSignaturePickerViewController::signaturePickerWithDelegate(ZLSignaturePickerViewControllerDelegate *delegate, const QImage &signatureImage)
{
    kit::Ref<ZLSignaturePickerViewController> picker = instantiate();
    if (!picker)
        return nullptr;
    picker->setDelegate(delegate);
    // Must be stored before the drawing area is connected, since setSignatureDrawView() copies the
    // image over at that moment and nothing here repeats it.
    picker->m_initialImage = signatureImage;
    return picker;
}

kit::Ref<ZLSignaturePickerViewController>
ZLSignaturePickerViewController::signaturePickerWithDelegate(const kit::Ref<ZLSignaturePickerViewControllerDelegate> &delegate,
                                                             const QImage &signatureImage)
{
    kit::Ref<ZLSignaturePickerViewController> picker = instantiate();
    if (!picker)
        return nullptr;
    picker->setDelegate(delegate);
    picker->m_initialImage = signatureImage;
    return picker;
}

// Connecting null just drops the old area; a new area starts from the initial image, not from what
// the old one held.
void ZLSignaturePickerViewController::setSignatureDrawView(ZLDrawView *view)
{
    m_signatureDrawView = view;
    if (view)
        view->setDrawImage(m_initialImage);
}

// Leaves m_initialImage as it was, so initialImage() still returns the earlier signature after a
// clear.
void ZLSignaturePickerViewController::clearPressed()
{
    if (m_signatureDrawView)
        m_signatureDrawView->clearDraw();
}

void ZLSignaturePickerViewController::cancelPressed()
{
    if (ZLSignaturePickerViewControllerDelegate *receiver = delegate())
        receiver->signaturePickerViewControllerDidCancel(this);
}

void ZLSignaturePickerViewController::donePressed()
{
    // Without a drawing area the delegate still hears of Done, with a null image.
    if (ZLSignaturePickerViewControllerDelegate *receiver = delegate())
        receiver->signaturePickerViewController(this, m_signatureDrawView ? m_signatureDrawView->drawImage() : QImage());
}

void ZLSignaturePickerViewController::viewDidLoad()
{
    ZLSurveyPickerViewController::viewDidLoad();
    // Colours and labels the outlets connected by now; one connected later would miss this pass.
    applyTopBarConfigurations();
}

std::optional<ZLBarAppearanceConfiguration> ZLSignaturePickerViewController::delegateAppearanceConfiguration()
{
    ZLSignaturePickerViewControllerDelegate *receiver = delegate();
    return receiver ? receiver->signaturePickerViewControllerAppearanceConfiguration(this) : std::nullopt;
}
