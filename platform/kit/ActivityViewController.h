#pragma once

#include "platform/kit/AlertController.h"

#include <QImage>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace kit {

// The types of the platform's own share entries. A sheet offers each that applies to its items
// unless it is excluded; the ones this desktop cannot do are still named so that a screen may
// exclude them.
namespace ActivityType {
inline const QString PostToFacebook = QStringLiteral("com.apple.UIKit.activity.PostToFacebook");
inline const QString PostToTwitter = QStringLiteral("com.apple.UIKit.activity.PostToTwitter");
inline const QString PostToWeibo = QStringLiteral("com.apple.UIKit.activity.PostToWeibo");
inline const QString Message = QStringLiteral("com.apple.UIKit.activity.Message");
inline const QString Mail = QStringLiteral("com.apple.UIKit.activity.Mail");
inline const QString Print = QStringLiteral("com.apple.UIKit.activity.Print");
inline const QString CopyToPasteboard = QStringLiteral("com.apple.UIKit.activity.CopyToPasteboard");
inline const QString AssignToContact = QStringLiteral("com.apple.UIKit.activity.AssignToContact");
inline const QString SaveToCameraRoll = QStringLiteral("com.apple.UIKit.activity.SaveToCameraRoll");
inline const QString AddToReadingList = QStringLiteral("com.apple.UIKit.activity.AddToReadingList");
inline const QString PostToFlickr = QStringLiteral("com.apple.UIKit.activity.PostToFlickr");
inline const QString PostToVimeo = QStringLiteral("com.apple.UIKit.activity.PostToVimeo");
inline const QString PostToTencentWeibo = QStringLiteral("com.apple.UIKit.activity.TencentWeibo");
inline const QString AirDrop = QStringLiteral("com.apple.UIKit.activity.AirDrop");
inline const QString SaveToFile = QStringLiteral("com.apple.UIKit.activity.SaveToFile");
// A shared file opened in the desktop's application for its kind.
inline const QString OpenWithApplication = QStringLiteral("kit.activity.OpenWithApplication");
} // namespace ActivityType

enum class ActivityCategory { Action = 0, Share = 1 };

// One entry of a share sheet. Items are QUrl (a link, or a file when it is a local one), QString
// (a text) and QImage (an image).
// Once chosen the sheet closes and calls prepare() with its items, then perform(); an activity
// that works on its own says so through its own channel.
class Activity : public std::enable_shared_from_this<Activity>
{
public:
    virtual ~Activity();
    virtual QString activityType() const = 0;
    virtual QString activityTitle() const = 0;
    virtual QImage activityImage() const { return {}; }
    virtual ActivityCategory activityCategory() const { return ActivityCategory::Action; }
    virtual bool canPerform(const QVariantList &items) const = 0;
    virtual void prepare(const QVariantList &items) = 0;
    virtual void perform() {}
};

// The share sheet: the application's activities first, then the platform's entries that suit
// the items (mail for links and texts; copy; save to a folder the user picks; for a file, open it
// with the desktop's application), less the excluded types, and Cancel. A sheet from the bottom on a phone, a popover on a tablet (anchor it through
// popoverPresentationController()).
class ActivityViewController : public AlertController
{
public:
    ActivityViewController(const QVariantList &activityItems, std::vector<std::shared_ptr<Activity>> applicationActivities);
    ~ActivityViewController() override;

    const QVariantList &activityItems() const { return m_items; }
    const std::vector<std::shared_ptr<Activity>> &applicationActivities() const { return m_activities; }
    QStringList excludedActivityTypes() const { return m_excluded; }
    // Read when the view loads.
    void setExcludedActivityTypes(const QStringList &types) { m_excluded = types; }

    struct Entry
    {
        QString type;
        QString title;
        QImage image;
    };
    // The entries shown, in order (Cancel not among them).
    std::vector<Entry> entries() const;
    QStringList entryTitles() const;
    // What a tap on the entry titled so does; false when there is none.
    bool chooseEntry(const QString &title);

    // Where the platform's entries send their work; tests replace them. Mail gets the subject
    // and body text, save-to-file the items, open-with the path of each shared file.
    // The mail entry shows while `available` answers true (always, when it is empty).
    static void setMailHandler(std::function<void(const QString &subject, const QString &body)> handler,
                               std::function<bool()> available = {});
    // An empty handler puts back the default: the items are written into a folder the user
    // picks (a file is copied, an image written as PNG, a link or text as a text file), never
    // over a file that is there.
    static void setSaveToFileHandler(std::function<void(const QVariantList &items)> handler);
    // How the default save asks for its folder: `chosen` gets the folder, or an empty text when
    // the user cancelled. An empty chooser puts back the desktop's folder dialog, which opens at
    // the downloads folder and leaves the main queue running.
    using FolderChooser = std::function<void(const QString &startFolder, std::function<void(const QString &folder)> chosen)>;
    static void setFolderChooser(FolderChooser chooser);
    // An empty handler puts back the desktop's own opener.
    static void setOpenWithHandler(std::function<bool(const QString &path)> handler);

    void loadView() override;

private:
    std::vector<Entry> platformEntries() const;
    static void run(const QString &type, const QVariantList &items, const std::vector<std::shared_ptr<Activity>> &activities);

    QVariantList m_items;
    std::vector<std::shared_ptr<Activity>> m_activities;
    QStringList m_excluded;
    bool m_built = false;
};

} // namespace kit
