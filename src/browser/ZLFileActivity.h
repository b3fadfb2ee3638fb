/*
 * Declares a general preview entry and, through one macro, a family of entries for particular
 * document types. They inherit the download and the savedFile hand-over and replace just the three
 * methods that describe the entry.
 */
#pragma once

#include "browser/ZLBaseActivity.h"

// The share entries that download the linked file and have the delegate preview the stored
// copy. The members differ only in type, title and image; each type is its title.
class ZLFileActivity : public ZLBaseActivity
{
public:
    ZLFileActivity();
    QString activityType() const override;
    QString activityTitle() const override;
    QImage activityImage() const override;
    kit::ActivityCategory activityCategory() const override { return staticActivityCategory(); }
    // Static so that the category can be read without an instance; the virtual method returns this
    // same value.
    static kit::ActivityCategory staticActivityCategory() { return kit::ActivityCategory::Action; }
    void savedFile(const QUrl &url) override;
};

// Title and ImageName are only declared here. A new entry needs a line in the list below and both
// definitions in the source file, or the program does not link. The macro is undefined after the
// list, so it cannot be used by files that include this one.
#define ZL_FILE_ACTIVITY(ClassName)                                                                                    \
    class ClassName : public ZLFileActivity                                                                            \
    {                                                                                                                  \
    public:                                                                                                            \
        static const QString Title;                                                                                    \
        static const QString ImageName;                                                                                \
        QString activityType() const override { return Title; }                                                        \
        QString activityTitle() const override { return Title; }                                                       \
        QImage activityImage() const override { return packageImage(ImageName); }                                      \
    };

ZL_FILE_ACTIVITY(ZLImageActivity)
ZL_FILE_ACTIVITY(ZLPdfActivity)
ZL_FILE_ACTIVITY(ZLWordActivity)
ZL_FILE_ACTIVITY(ZLPowerPointActivity)
ZL_FILE_ACTIVITY(ZLExcelActivity)
ZL_FILE_ACTIVITY(ZLVideoActivity)
ZL_FILE_ACTIVITY(ZLKeyNoteActivity)
ZL_FILE_ACTIVITY(ZLNumbersActivity)
ZL_FILE_ACTIVITY(ZLPagesActivity)

#undef ZL_FILE_ACTIVITY
