/*
 * Builds the signing screen in two steps, one function making the controller with its Cancel and
 * Done buttons and another giving it a white root with the drawing area; both are handed to the
 * storyboard as one scene. createFromStoryboard() registers that scene and then instantiates it by
 * identifier. The buttons end in cancel() or done(), which report to the delegate and do not close
 * the screen themselves.
 */
#include "pickers/SignatureViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/SignatureView.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

namespace {

kit::Ref<kit::ViewController> makeSignatureScreen()
{
    auto screen = std::make_shared<SignatureViewController>();
    // The screen holds its navigation item and so these buttons; a strong capture in their actions
    // would keep the screen alive through its own buttons.
    std::weak_ptr<SignatureViewController> weak = screen;
    auto cancel = kit::BarButtonItem::withSystemItem(kit::BarButtonItem::SystemItem::Cancel, [weak](kit::BarButtonItem &) {
        if (auto self = weak.lock())
            self->cancel();
    });
    cancel->setAccessibilityIdentifier(QStringLiteral("signature.cancel"));
    auto done = kit::BarButtonItem::withSystemItem(kit::BarButtonItem::SystemItem::Done, [weak](kit::BarButtonItem &) {
        if (auto self = weak.lock())
            self->done();
    });
    done->setAccessibilityIdentifier(QStringLiteral("signature.done"));
    screen->navigationItem().setLeftBarButtonItem(cancel);
    screen->navigationItem().setRightBarButtonItem(done);
    return screen;
}

void buildSignatureScreen(kit::ViewController &controller)
{
    // The cast to a reference throws when the controller is of another type, so this builder
    // belongs only with a scene whose create function makes a SignatureViewController.
    auto &screen = dynamic_cast<SignatureViewController &>(controller);
    auto *root = new QWidget;
    root->resize(540, 620);
    kit::view::setBackgroundColor(root, Qt::white);
    auto *area = new kit::SignatureView(root);
    // A margin of 16 on each side: the 540 by 620 root gives an area of 508 by 588, which the mask
    // then stretches with the root.
    area->setGeometry(root->rect().adjusted(16, 16, -16, -16));
    kit::view::setAutoresizingMask(area, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(area, QStringLiteral("signature.area"));
    screen.setSignatureView(area);
    controller.setView(root);
}

} // namespace

kit::Ref<SignatureViewController> SignatureViewController::createFromStoryboard()
{
    // Has to come before the lookup below, which finds the scene by name; a repeated call returns
    // early.
    registerSignatureScreen();
    kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(StoryboardName);
    return board ? board->instantiate<SignatureViewController>(Identifier) : nullptr;
}

void SignatureViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (m_signatureView)
        kit::view::setBackgroundColor(m_signatureView, Qt::transparent);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto clearItem = kit::BarButtonItem::withTitle(ClearTitle, kit::BarButtonItem::Style::Plain, [weak](kit::BarButtonItem &) {
        if (auto self = std::dynamic_pointer_cast<SignatureViewController>(weak.lock()))
            self->clear();
    });
    clearItem->setAccessibilityIdentifier(QStringLiteral("signature.clear"));
    // The present items are read, extended and set back as a whole, so Cancel, placed when the
    // screen was made, stays ahead of Clear.
    std::vector<kit::Ref<kit::BarButtonItem>> left = navigationItem().leftBarButtonItems();
    left.push_back(clearItem);
    navigationItem().setLeftBarButtonItems(std::move(left));
}

void SignatureViewController::clear()
{
    if (m_signatureView)
        m_signatureView->clear();
}

void SignatureViewController::cancel()
{
    // The local reference keeps the receiver alive through the call, even if the delegate is
    // replaced meanwhile.
    if (kit::Ref<SignatureViewControllerDelegate> receiver = m_delegate)
        receiver->signatureControllerDidCancel(this);
}

void SignatureViewController::done()
{
    // A missing view, an area without a stroke and an image that comes back null all end as a null
    // image here, and so all take the cancel path.
    const QImage image = m_signatureView && m_signatureView->hasSignature() ? m_signatureView->signatureImage() : QImage();
    if (image.isNull()) {
        cancel();
        return;
    }
    if (kit::Ref<SignatureViewControllerDelegate> receiver = m_delegate)
        receiver->signatureControllerDidMadeSignatureImage(this, image, m_indexOfParam);
}

void registerSignatureScreen()
{
    if (kit::Storyboard::hasScene(SignatureViewController::StoryboardName, SignatureViewController::Identifier))
        return;
    kit::SceneSpec scene;
    scene.identifier = SignatureViewController::Identifier;
    scene.create = makeSignatureScreen;
    scene.buildView = buildSignatureScreen;
    kit::Storyboard::registerScene(SignatureViewController::StoryboardName, std::move(scene));
}
