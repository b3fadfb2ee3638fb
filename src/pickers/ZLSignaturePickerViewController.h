#pragma once

#include "pickers/ZLDrawView.h"
#include "pickers/ZLSurveyPickerViewController.h"

#include "platform/kit/Ref.h"

#include <QImage>
#include <QPointer>
#include <QPushButton>

class ZLSignaturePickerViewController;

// Who hears the signature picker: cancel, done with the drawing (null when nothing is drawn),
// and, optionally, the top bar's look.
class ZLSignaturePickerViewControllerDelegate
{
public:
    virtual ~ZLSignaturePickerViewControllerDelegate() = default;
    virtual void signaturePickerViewControllerDidCancel(ZLSignaturePickerViewController *picker) = 0;
    virtual void signaturePickerViewController(ZLSignaturePickerViewController *picker, const QImage &didSelectSignature) = 0;
    virtual std::optional<ZLBarAppearanceConfiguration> signaturePickerViewControllerAppearanceConfiguration(ZLSignaturePickerViewController *)
    {
        return std::nullopt;
    }
};

// A full-screen picker of a handwritten signature under the survey picker bar: a drawing area
// that opens on an earlier signature, if given, and a Clear button. Done hands the drawing back
// unchanged (the very image given, when nothing was drawn over it); it never dismisses itself.
class ZLSignaturePickerViewController : public ZLSurveyPickerViewController
{
public:
    static inline const QString Identifier = QStringLiteral("ZLSignaturePickerViewController");

    // From the scene of "ZLPickers"; unpresented, view not loaded.
    static kit::Ref<ZLSignaturePickerViewController> signaturePickerWithDelegate(ZLSignaturePickerViewControllerDelegate *delegate,
                                                                                 const QImage &signatureImage = QImage());
    static kit::Ref<ZLSignaturePickerViewController>
    signaturePickerWithDelegate(const kit::Ref<ZLSignaturePickerViewControllerDelegate> &delegate, const QImage &signatureImage = QImage());

    ZLSignaturePickerViewController();

    ZLSignaturePickerViewControllerDelegate *delegate() const { return m_delegate.lock().get(); }
    void setDelegate(ZLSignaturePickerViewControllerDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const kit::Ref<ZLSignaturePickerViewControllerDelegate> &delegate) { m_delegate.set(delegate); }
    const QImage &initialImage() const { return m_initialImage; }

    ZLDrawView *signatureDrawView() const { return m_signatureDrawView; }
    // Shows the initial image in the area.
    void setSignatureDrawView(ZLDrawView *view);
    QPushButton *clearButton() const { return m_clearButton; }
    void setClearButton(QPushButton *button) { m_clearButton = button; }

    void clearPressed();
    void cancelPressed() override;
    void donePressed() override;

    void viewDidLoad() override;

protected:
    std::optional<ZLBarAppearanceConfiguration> delegateAppearanceConfiguration() override;

private:
    static kit::Ref<ZLSignaturePickerViewController> instantiate();

    kit::DelegateRef<ZLSignaturePickerViewControllerDelegate> m_delegate;
    QImage m_initialImage;
    QPointer<ZLDrawView> m_signatureDrawView;
    QPointer<QPushButton> m_clearButton;
};
