#pragma once

// The pickers in the kit harness: recording delegates, sample photos and a parameter in a fresh
// store.

#include "tests/Model/SharedStoreTest.h"

#include "pickers/GalleryImagePickerViewController.h"
#include "pickers/PickersRegistration.h"
#include "pickers/ZLPhotoPickerViewController.h"
#include "pickers/ZLPickerTextView.h"
#include "pickers/ZLTextPickerViewController.h"

#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLReportParameter.h"

#include "platform/foundation/Dispatch.h"
#include "platform/imagepicker/ImagePickerController.h"
#include "platform/kit/Label.h"
#include "platform/kit/test/Harness.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace pickerstest {

using platform::store::Ref;

// A device profile the grab tests run at, with the name their grabs carry.
struct GrabProfile
{
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
inline void PrintTo(const GrabProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// A photo of its own colour and a mark, so two photos never compare equal.
inline QImage samplePhoto(int seed, QSize size = QSize(160, 120))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv((seed * 53) % 360, 150, 220));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((seed * 53 + 180) % 360, 200, 120));
    painter.drawEllipse(QPoint(20 + seed * 9 % (size.width() - 40), size.height() / 2), 18, 18);
    painter.drawRect(0, 0, seed + 1, 4);
    return image;
}

inline QList<QImage> samplePhotos(int count)
{
    QList<QImage> photos;
    for (int i = 0; i < count; ++i)
        photos.append(samplePhoto(i));
    return photos;
}

class RecordingTextDelegate : public ZLTextPickerViewControllerDelegate
{
public:
    std::optional<ZLBarAppearanceConfiguration> configuration;
    bool answersAppearance = false;
    int cancels = 0;
    std::vector<QString> texts;

    void textPickerViewControllerDidCancel(ZLTextPickerViewController *) override { ++cancels; }
    void textPickerViewController(ZLTextPickerViewController *, const QString &text) override { texts.push_back(text); }
    std::optional<ZLBarAppearanceConfiguration> textPickerViewControllerAppearanceConfiguration(ZLTextPickerViewController *) override
    {
        return answersAppearance ? configuration : std::nullopt;
    }
};

// What the survey screen would hear from the photo picker; it does not dismiss, so a test can
// press Done twice.
class RecordingPhotoDelegate : public ZLPhotoPickerViewControllerDelegate
{
public:
    std::optional<ZLBarAppearanceConfiguration> configuration;
    int cancels = 0;
    std::vector<QList<QImage>> results;

    void photoPickerViewControllerDidCancel(ZLPhotoPickerViewController *) override { ++cancels; }
    void photoPickerViewController(ZLPhotoPickerViewController *, const QList<QImage> &images) override { results.push_back(images); }
    std::optional<ZLBarAppearanceConfiguration> photoPickerViewControllerAppearanceConfiguration(ZLPhotoPickerViewController *) override
    {
        return configuration;
    }
};

// Answers only as much of the protocol as it is told to; dismisses like the opening screens.
class RecordingGalleryDelegate : public GalleryImagePickerViewControllerDelegate
{
public:
    bool dismisses = true;
    int cancels = 0;
    std::vector<QList<QImage>> results;
    std::vector<Ref<ZLParameter>> parameters;

    void galleryPickerDidCancel(GalleryImagePickerViewController *picker) override
    {
        ++cancels;
        if (dismisses && picker)
            picker->dismiss(true);
    }
    void galleryPicker(GalleryImagePickerViewController *picker, const QList<QImage> &images, const Ref<ZLParameter> &parameter) override
    {
        results.push_back(images);
        parameters.push_back(parameter);
        if (dismisses && picker)
            picker->dismiss(true);
    }
};

// What the report parameter screen does with the result: dismiss, replace every photo of the
// parameter by one new photo per image, commented "No Comment".
class ParameterScreenReceiver : public GalleryImagePickerViewControllerDelegate
{
public:
    int reloads = 0;

    void galleryPickerDidCancel(GalleryImagePickerViewController *picker) override
    {
        if (picker)
            picker->dismiss(true);
    }
    void galleryPicker(GalleryImagePickerViewController *picker, const QList<QImage> &images, const Ref<ZLParameter> &parameter) override
    {
        if (picker)
            picker->dismiss(true);
        if (!parameter)
            return;
        for (const Ref<ZLPhoto> &photo : parameter->photosArray())
            parameter->removePhotosObject(photo.get());
        for (const QImage &image : images) {
            Ref<ZLPhoto> photo = parameter->newPhoto();
            photo->setImage(image);
            photo->setComment(QStringLiteral("No Comment"));
            parameter->addPhotosObject(photo.get());
        }
        ++reloads;
    }
};

// Every source on or off for one test.
class Sources
{
public:
    Sources(bool camera, bool library)
    {
        platform::imagepicker::ImagePickerController::setAvailabilityCheck([camera, library](platform::imagepicker::SourceType source) {
            return source == platform::imagepicker::SourceType::Camera ? camera : library;
        });
    }
    ~Sources() { platform::imagepicker::ImagePickerController::setAvailabilityCheck({}); }
};

class PickerStoreTest : public SharedStoreTest
{
protected:
    void SetUp() override
    {
        SharedStoreTest::SetUp();
        registerPickersInterfaceFiles();
    }

    static Ref<ZLReportParameter> photoParameter(bool multiSelect, const QString &name = QStringLiteral("Site photos"))
    {
        Ref<ZLReportParameter> parameter = main()->insert<ZLReportParameter>();
        parameter->setParameterID(QStringLiteral("P_PHOTOS"));
        parameter->setName(name);
        parameter->setDisclosureType(7);
        parameter->setIsMultiSelect(multiSelect);
        return parameter;
    }
};

} // namespace pickerstest
