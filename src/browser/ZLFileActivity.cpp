/*
 * Gives the preview entries their texts and icons and passes a stored file on to the delegate.
 * Each Title serves as both the type and the title of its entry, so changing one changes how the
 * entry is identified as well as what the user reads. The base class answers with its own texts
 * and icon, which the entries generated in the header override.
 */
#include "browser/ZLFileActivity.h"

const QString ZLImageActivity::Title = QStringLiteral("Preview Image");
const QString ZLImageActivity::ImageName = QStringLiteral("preview_image_icon");
const QString ZLPdfActivity::Title = QStringLiteral("Preview PDF");
const QString ZLPdfActivity::ImageName = QStringLiteral("preview_pdf_icon");
const QString ZLWordActivity::Title = QStringLiteral("Preview Word");
const QString ZLWordActivity::ImageName = QStringLiteral("preview_word");
const QString ZLPowerPointActivity::Title = QStringLiteral("Preview Presentation");
const QString ZLPowerPointActivity::ImageName = QStringLiteral("preview_power_point");
const QString ZLExcelActivity::Title = QStringLiteral("Preview Excel");
const QString ZLExcelActivity::ImageName = QStringLiteral("preview_excel");
const QString ZLVideoActivity::Title = QStringLiteral("Preview Video");
const QString ZLVideoActivity::ImageName = QStringLiteral("preview_video");
const QString ZLKeyNoteActivity::Title = QStringLiteral("Preview Keynote");
const QString ZLKeyNoteActivity::ImageName = QStringLiteral("preview_keynote");
const QString ZLNumbersActivity::Title = QStringLiteral("Preview Numbers");
const QString ZLNumbersActivity::ImageName = QStringLiteral("preview_numbers");
const QString ZLPagesActivity::Title = QStringLiteral("Preview Pages");
const QString ZLPagesActivity::ImageName = QStringLiteral("preview_pages");

ZLFileActivity::ZLFileActivity() = default;

QString ZLFileActivity::activityType() const
{
    return QStringLiteral("Preview Document");
}

QString ZLFileActivity::activityTitle() const
{
    return QStringLiteral("Preview Document");
}

QImage ZLFileActivity::activityImage() const
{
    return packageImage(QStringLiteral("preview_file"));
}

// Shared by the entries derived from this class: none overrides it, so the delegate gets the same
// call for a picture as for a PDF. Without a delegate nothing happens.
void ZLFileActivity::savedFile(const QUrl &url)
{
    if (ZLActivityDelegate *delegate = activityDelegate())
        delegate->activityWantsToPreviewUrl(this, url);
}
