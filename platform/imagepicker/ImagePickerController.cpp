/*
 * Takes a picker from its source to one answer. loadView() builds the title bar, the library grid
 * or a camera notice, and a hidden crop step; a picture from the grid or the capture window
 * reaches pickImage(), which answers at once or goes by way of showEditing() and useEditedImage().
 * Result and cancel both pass through m_answered, so the first of them is the one the delegate
 * hears. Callbacks that come later hold weak references and look at that flag again, as the picker
 * may be gone or answered by then.
 */
#include "platform/imagepicker/ImagePickerController.h"

#include "platform/camera/Camera.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/imagepicker/ImageCropView.h"
#include "platform/imagepicker/PhotoLibrary.h"
#include "platform/imagepicker/PhotoLibraryGridView.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::imagepicker {

namespace {

ImagePickerController::AvailabilityCheck &availabilityCheck()
{
    static ImagePickerController::AvailabilityCheck check;
    return check;
}

ImagePickerController::CameraWindowFactory &cameraWindowFactory()
{
    static ImagePickerController::CameraWindowFactory factory;
    return factory;
}

QPushButton *barButton(const QString &title, const QString &identifier, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFlat(true);
    kit::view::setAccessibilityIdentifier(button, identifier);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 122, 255));
    button->setPalette(palette);
    return button;
}

} // namespace

bool ImagePickerController::isSourceTypeAvailable(SourceType source)
{
    // A check that has been set decides alone; the real devices are then not asked.
    if (availabilityCheck())
        return availabilityCheck()(source);
    switch (source) {
    case SourceType::Camera:
        return platform::camera::isCameraAvailable();
    case SourceType::PhotoLibrary:
    case SourceType::SavedPhotosAlbum:
        // A folder of the desktop's, made or not: the grid shows it empty when there is none.
        return true;
    }
    return false;
}

void ImagePickerController::setAvailabilityCheck(AvailabilityCheck check)
{
    availabilityCheck() = std::move(check);
}

void ImagePickerController::setCameraWindowFactory(CameraWindowFactory factory)
{
    cameraWindowFactory() = std::move(factory);
}

ImagePickerController::ImagePickerController() = default;

ImagePickerController::~ImagePickerController()
{
    // The window was opened over the picker's window and not put into its view, so it is disposed
    // of here. deleteLater() lets a handler of that window that is still running finish first, and
    // the QPointer is null if the window has already gone.
    if (m_cameraWindow)
        m_cameraWindow->deleteLater();
}

void ImagePickerController::loadView()
{
    auto *root = new QWidget;
    root->resize(kit::Screen::main().size());
    kit::view::setBackgroundColor(root, Qt::white);
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(root);
    bar->setFixedHeight(44);
    kit::view::setBackgroundColor(bar, QColor(248, 248, 248));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 8, 0);
    QPushButton *cancelButton = barButton(QStringLiteral("Cancel"), QStringLiteral("ImagePicker.Cancel"), bar);
    barLayout->addWidget(cancelButton);
    m_titleLabel = new QLabel(bar);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_titleLabel->font();
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    // The source type is read while the view is built, here and for the content and button titles
    // below, so it has to be set before the view loads.
    m_titleLabel->setText(m_sourceType == SourceType::Camera ? QStringLiteral("Camera") : QStringLiteral("Photos"));
    barLayout->addWidget(m_titleLabel, 1);
    // An empty space as wide as the Cancel button balances it on the right, which keeps the title
    // in the middle of the bar.
    barLayout->addSpacing(cancelButton->sizeHint().width());
    layout->addWidget(bar);

    m_content = new QWidget(root);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content, 1);
    if (m_sourceType == SourceType::Camera) {
        auto *waiting = new QLabel(QStringLiteral("Opening the camera…"), m_content);
        waiting->setTextFormat(Qt::PlainText);
        waiting->setAlignment(Qt::AlignCenter);
        contentLayout->addWidget(waiting);
    } else {
        m_grid = new PhotoLibraryGridView(m_content);
        contentLayout->addWidget(m_grid);
        // The grid keeps this callback, so a strong pointer in it would keep the picker alive for
        // as long as its own grid. The base class hands out the weak pointer, hence the cast back
        // on each use. It locks only while a shared pointer owns the picker; otherwise the
        // callbacks do nothing.
        std::weak_ptr<kit::ViewController> weak = weak_from_this();
        m_grid->onPick = [weak](const PhotoLibraryItem &item) {
            auto self = std::dynamic_pointer_cast<ImagePickerController>(weak.lock());
            if (!self || self->m_answered || self->m_editing)
                return;
            // The picture itself is read on a work queue; the grid held only its thumbnail.
            const QString path = item.path;
            platform::dispatch::Queue::global()->async([weak, path] {
                const QImage image = PhotoLibrary::readImage(path);
                platform::dispatch::Queue::main()->async([weak, path, image] {
                    // Checked a second time because the user may have cancelled while the file was
                    // being read. A picture that could not be read is dropped without an answer,
                    // and the grid stays open for another choice.
                    auto shown = std::dynamic_pointer_cast<ImagePickerController>(weak.lock());
                    if (!shown || shown->m_answered || image.isNull())
                        return;
                    shown->pickImage(image, QUrl::fromLocalFile(path));
                });
            });
        };
        m_grid->load(PhotoLibrary::folder());
    }

    // The crop view has the same stretch as the content. One of the two is hidden at a time, so
    // the other fills the space under the bar.
    m_cropView = new ImageCropView(root);
    m_cropView->hide();
    layout->addWidget(m_cropView, 1);
    m_editingBar = new QWidget(root);
    m_editingBar->setFixedHeight(52);
    kit::view::setBackgroundColor(m_editingBar, Qt::black);
    auto *editingLayout = new QHBoxLayout(m_editingBar);
    editingLayout->setContentsMargins(12, 0, 12, 0);
    QPushButton *back = barButton(m_sourceType == SourceType::Camera ? QStringLiteral("Retake") : QStringLiteral("Cancel"),
                                  QStringLiteral("ImagePicker.EditCancel"), m_editingBar);
    QPushButton *use = barButton(m_sourceType == SourceType::Camera ? QStringLiteral("Use Photo") : QStringLiteral("Choose"),
                                 QStringLiteral("ImagePicker.Choose"), m_editingBar);
    // barButton() colours its titles blue for the light bar; on this black one they are made
    // white.
    for (QPushButton *button : {back, use}) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, Qt::white);
        button->setPalette(palette);
    }
    editingLayout->addWidget(back);
    editingLayout->addStretch(1);
    editingLayout->addWidget(use);
    m_editingBar->hide();
    layout->addWidget(m_editingBar);

    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Shared by the three buttons below. Their connections have the root widget as context, so
    // they end with the view.
    auto self = [weak] { return std::dynamic_pointer_cast<ImagePickerController>(weak.lock()); };
    QObject::connect(cancelButton, &QPushButton::clicked, root, [self] {
        if (auto picker = self())
            picker->cancel();
    });
    QObject::connect(back, &QPushButton::clicked, root, [self] {
        if (auto picker = self())
            picker->cancelEditing();
    });
    QObject::connect(use, &QPushButton::clicked, root, [self] {
        if (auto picker = self())
            picker->useEditedImage();
    });
    setView(root);
}

void ImagePickerController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    // The camera is opened on appearing, not in loadView(), since the capture window needs the
    // window that the view is in. The flag makes later appearances leave the camera alone.
    if (m_sourceType == SourceType::Camera && !std::exchange(m_cameraOpened, true))
        openCamera();
}

void ImagePickerController::openCamera()
{
    CameraWindowFactory factory = cameraWindowFactory();
    // A factory that has been set is used without asking the camera module whether there is a
    // camera.
    if (!factory) {
        platform::camera::CameraCapture *capture = platform::camera::cameraCapture();
        if (!capture || !capture->hasCamera()) {
            ZLOG_WARNING(QStringLiteral("The camera cannot be opened"));
            // Without a camera nothing could ever come back, so the delegate gets its answer as a
            // cancel and is not left waiting behind the notice.
            cancel();
            return;
        }
        factory = [capture](QWidget *parent, std::function<void(const QImage &)> done) {
            return capture->newCaptureWindow(parent, std::move(done));
        };
    }
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    m_cameraWindow = factory(view()->window(), [weak](const QImage &photo) {
        // The photo is handled on the main queue and not within the capture window's own call, as
        // the delegate may tear down the picker, and that window with it, when it hears the
        // answer.
        platform::dispatch::Queue::main()->async([weak, photo] {
            auto picker = std::dynamic_pointer_cast<ImagePickerController>(weak.lock());
            if (!picker || picker->m_answered)
                return;
            if (photo.isNull())
                picker->cancel();
            else
                picker->pickImage(photo);
        });
    });
    if (m_cameraWindow)
        m_cameraWindow->show();
}

void ImagePickerController::pickImage(const QImage &image, const QUrl &address)
{
    if (m_answered || image.isNull())
        return;
    if (m_allowsEditing) {
        showEditing(image, address);
        return;
    }
    QVariantMap info;
    info.insert(OriginalImageKey, image);
    // A camera photo comes without an address, and its result then has no ImageURLKey entry at
    // all.
    if (address.isValid())
        info.insert(ImageURLKey, address);
    finishPickingMediaWithInfo(info);
}

void ImagePickerController::showEditing(const QImage &image, const QUrl &address)
{
    // Called for its effect: the crop view and its bar are made in loadView(), and pickImage() may
    // be called before the view has been shown.
    view();
    m_editing = true;
    m_pickedAddress = address;
    m_cropView->setImage(image);
    if (m_content)
        m_content->hide();
    m_cropView->show();
    m_editingBar->show();
    // A library picture is titled with its file name; a photo without a local file gets the fixed
    // text.
    if (m_titleLabel)
        m_titleLabel->setText(address.isLocalFile() ? QFileInfo(address.toLocalFile()).fileName() : QStringLiteral("Move and Scale"));
}

void ImagePickerController::useEditedImage()
{
    if (m_answered || !m_editing || !m_cropView)
        return;
    const QImage original = m_cropView->image();
    const QRect crop = m_cropView->cropRect();
    QVariantMap info;
    info.insert(OriginalImageKey, original);
    // The edited image may be scaled down, but the crop rectangle reported beside it stays in the
    // pixels of the original.
    info.insert(EditedImageKey, editedImage(original, crop, screenPixelSize()));
    info.insert(CropRectKey, crop);
    if (m_pickedAddress.isValid())
        info.insert(ImageURLKey, m_pickedAddress);
    finishPickingMediaWithInfo(info);
}

void ImagePickerController::cancelEditing()
{
    if (m_answered || !m_editing)
        return;
    // The camera source has no grid to go back to, so leaving its crop step ends the picker.
    if (m_sourceType == SourceType::Camera) {
        cancel();
        return;
    }
    // Clearing the flag lets the grid's onPick take a picture again; m_answered is still false, so
    // the next choice can be answered.
    m_editing = false;
    m_cropView->hide();
    m_editingBar->hide();
    if (m_content)
        m_content->show();
    if (m_titleLabel)
        m_titleLabel->setText(QStringLiteral("Photos"));
}

void ImagePickerController::finishPickingMediaWithInfo(const QVariantMap &info)
{
    // The flag is set before the delegate is called, so a delegate that calls cancel() or finishes
    // again from inside its handler gets no second answer. Without a delegate the picker counts as
    // answered all the same.
    if (std::exchange(m_answered, true))
        return;
    if (auto delegate = m_delegate.lock())
        delegate->imagePickerController(this, info);
}

void ImagePickerController::cancel()
{
    if (std::exchange(m_answered, true))
        return;
    // Closed only after m_answered is set: if the window reports a null photo as it closes, the
    // callback from openCamera() finds the picker answered and drops it.
    if (m_cameraWindow)
        m_cameraWindow->close();
    if (auto delegate = m_delegate.lock())
        delegate->imagePickerControllerDidCancel(this);
}

QImage ImagePickerController::editedImage(const QImage &image, const QRect &crop, const QSize &screenPixels)
{
    // QImage::copy() would fill the parts of a rectangle outside the picture with blank pixels, so
    // the crop is cut to the picture first. A crop wholly outside gives a null image.
    const QRect area = crop.intersected(image.rect());
    if (area.isEmpty())
        return {};
    QImage cut = image.copy(area);
    // Scaled down only, never up: a crop of 3000 by 3000 on a screen of 1170 by 2532 pixels
    // becomes 1170 by 1170, while one of 500 by 500 stays as it is.
    if (screenPixels.isValid() && (cut.width() > screenPixels.width() || cut.height() > screenPixels.height()))
        cut = cut.scaled(screenPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return cut;
}

QSize ImagePickerController::screenPixelSize()
{
    const kit::Screen &screen = kit::Screen::main();
    // The screen's size times its scale gives pixels: 390 by 844 at scale 3 makes 1170 by 2532. A
    // scale below 1 counts as 1.
    const double scale = std::max(1.0, screen.scale());
    return QSize(int(screen.size().width() * scale), int(screen.size().height() * scale));
}

} // namespace platform::imagepicker
