#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/SignatureView.h"
#include "platform/kit/ViewController.h"

#include <QImage>
#include <QPointer>
#include <QString>

class SignatureViewController;

// Who hears the signature capture screen; it dismisses the screen.
class SignatureViewControllerDelegate
{
public:
    virtual ~SignatureViewControllerDelegate() = default;
    virtual void signatureControllerDidCancel(SignatureViewController * /*controller*/) {}
    virtual void signatureControllerDidMadeSignatureImage(SignatureViewController * /*controller*/, const QImage & /*image*/,
                                                          unsigned /*index*/)
    {
    }
};

// The screen a person signs on, for a signature parameter of the parameter screen or the action
// form: the drawing area, Cancel and "Clear" on the left, Done on the right.
class SignatureViewController : public kit::ViewController
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("SignatureViewController");
    static inline const QString ClearTitle = QStringLiteral("Clear");

    // A new capture screen from its scene, or nothing when the scene is not there.
    static kit::Ref<SignatureViewController> createFromStoryboard();

    kit::SignatureView *signatureView() const { return m_signatureView; }
    void setSignatureView(kit::SignatureView *view) { m_signatureView = view; }
    // Held strongly until this screen goes: the receiver need not keep itself alive.
    kit::Ref<SignatureViewControllerDelegate> delegate() const { return m_delegate; }
    void setDelegate(const kit::Ref<SignatureViewControllerDelegate> &delegate) { m_delegate = delegate; }
    // The signature parameter's section on the parameter screen, handed back with the image.
    unsigned indexOfParam() const { return m_indexOfParam; }
    void setIndexOfParam(unsigned index) { m_indexOfParam = index; }

    void clear();
    void cancel();
    // Hands the drawing on; without a stroke there is nothing to hand on, and it counts as Cancel
    // (a blank signature would pass a mandatory check).
    void done();

    void viewDidLoad() override;

private:
    QPointer<kit::SignatureView> m_signatureView;
    kit::Ref<SignatureViewControllerDelegate> m_delegate;
    unsigned m_indexOfParam = 0;
};

// Registers the capture screen's scene. Calling it again does nothing more.
void registerSignatureScreen();
