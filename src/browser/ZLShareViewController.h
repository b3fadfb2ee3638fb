#pragma once

#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/ViewController.h"

#include <QImage>
#include <QPointer>
#include <QPushButton>

namespace kit {
class ImageView;
}

// One image with a toolbar whose share button offers the platform's share sheet for it. The
// toolbar shows while the screen is on screen.
class ZLShareViewController : public kit::ViewController, public kit::PopoverPresentationControllerDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ShareViewController");

    ZLShareViewController();
    ~ZLShareViewController() override;

    // The scene of the interface file, showing `image`; none when the scene is not there.
    static kit::Ref<ZLShareViewController> initWithImage(const QImage &image);
    static void registerInterfaceFile();
    // The platform entries the share sheet leaves out.
    static const QStringList &excludedActivityTypes();

    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    QPushButton *shareButton() const { return m_shareButton; }
    QPushButton *editButton() const { return m_editButton; }
    kit::ImageView *imageView() const { return m_imageView; }
    QWidget *toolbar() const { return m_toolbar; }

    void showActivitySheet();
    void editImage();
    void displayEditorForImage(const QImage &image);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool popoverPresentationControllerShouldDismissPopover(kit::PopoverPresentationController *) override { return true; }

protected:
    void loadView() override;

private:
    void layout();

    QImage m_image;
    QPointer<QPushButton> m_shareButton;
    QPointer<QPushButton> m_editButton;
    QPointer<kit::ImageView> m_imageView;
    QPointer<QWidget> m_toolbar;
};
