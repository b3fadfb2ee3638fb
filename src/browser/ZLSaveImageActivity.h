#pragma once

#include "browser/ZLBaseActivity.h"

// "Save image": downloads the linked image and writes it into the photo album.
class ZLSaveImageActivity : public ZLBaseActivity
{
public:
    static inline const QString Title = QStringLiteral("Save image");
    static inline const QString ErrorDomain = QStringLiteral("ZLSaveImageErrorDomain");
    enum ErrorCode { NotAnImage = 1 };

    ZLSaveImageActivity();
    QString activityType() const override { return Title; }
    QString activityTitle() const override { return Title; }
    QImage activityImage() const override;
    kit::ActivityCategory activityCategory() const override { return staticActivityCategory(); }
    static kit::ActivityCategory staticActivityCategory() { return kit::ActivityCategory::Action; }
    void savedFile(const QUrl &url) override;
    // The album write has ended; a null error is success.
    virtual void imageDidFinishSavingWithError(const QImage &image, const platform::Error &error);
};
