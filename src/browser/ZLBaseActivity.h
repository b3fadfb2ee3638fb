#pragma once

#include "platform/foundation/Error.h"
#include "platform/kit/ActivityViewController.h"
#include "platform/kit/Ref.h"
#include "platform/net/Response.h"
#include "platform/net/Session.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

class ZLBaseActivity;

// What a download stores its file as: the server's file name, else a name from the MIME type.
struct ZLSaveNames
{
    std::optional<QString> mimeType;
    std::optional<QString> fileName;
};

// How every share activity reports to the screen that offered it. All calls arrive on the main
// thread.
class ZLActivityDelegate
{
public:
    virtual ~ZLActivityDelegate() = default;
    // The stored copy of the file (a local file URL) is ready to preview.
    virtual void activityWantsToPreviewUrl(ZLBaseActivity *activity, const QUrl &url) = 0;
    virtual void activityDidFailWithError(ZLBaseActivity *activity, const platform::Error &error) = 0;
    // The fraction done; negative while the server has announced no length.
    virtual void activityDidProgress(ZLBaseActivity *activity, float progress) = 0;
    virtual void activityDidFinishSaving(ZLBaseActivity *activity) = 0;
    virtual void activityWillStart(ZLBaseActivity *activity) = 0;
    // Asked once as the download starts; the answer names the stored file.
    virtual ZLSaveNames activityWillStartSave(ZLBaseActivity *activity) = 0;
};

// A share activity that fetches the shared file before it acts on it. The file is stored in the
// application's private downloads folder under a cleaned, unique name, never over one of the
// application's own files; the hook savedFile() gets it on the main thread.
class ZLBaseActivity : public kit::Activity
{
public:
    static inline const QString HTTPErrorDomain = QStringLiteral("ZLHTTPErrorDomain");
    static inline const QString StorageErrorDomain = QStringLiteral("NSCocoaErrorDomain");
    static constexpr int StorageErrorCode = 512;

    ZLBaseActivity();
    ~ZLBaseActivity() override;

    // Held weakly.
    ZLActivityDelegate *activityDelegate() const { return m_delegate.lock().get(); }
    void setActivityDelegate(ZLActivityDelegate *delegate) { m_delegate.set(delegate); }
    void setActivityDelegate(const kit::Ref<ZLActivityDelegate> &delegate) { m_delegate.set(delegate); }

    // The session of the download under way, none once it has ended.
    platform::net::SessionRef downloadSession() const { return m_downloadSession; }

    // True for any items: prepare() looks only at the first.
    bool canPerform(const QVariantList &items) const override;
    // Starts downloading the first item when it is a link; anything else is left.
    void prepare(const QVariantList &items) override;

    // Starts downloading `url` and returns at once.
    virtual void downloadFile(const QUrl &url);
    // The file is stored (a local file URL). Does nothing here.
    virtual void savedFile(const QUrl &url);

    // The preferred file-name extension recorded for a MIME type (parameters and letter case
    // aside), without the dot; none when there is none.
    static std::optional<QString> fileExtentionForMime(const QString &mime);
    // The folder share downloads and the page links' previewed documents are kept in; only the
    // user may enter it (0700).
    static QString downloadsFolder();
    // The name a file name stands for inside a folder (platform::cleanedFileName): a plain last
    // component of at most 200 bytes; none for "", ".", ".." and hidden names.
    static std::optional<QString> cleanedFileName(const QString &name);
    // The name a download is stored as: the file name, else "temp." and the MIME type's
    // extension, else "tempfile.txt".
    static QString storedFileName(const ZLSaveNames &names);
    // `name` in `folder`, or with " 2", " 3"... before its extension when that is taken.
    static QString uniquePath(const QString &folder, const QString &name);
    // The server's file name for a reply: its Content-Disposition name, else the address's last
    // path segment.
    static std::optional<QString> suggestedFilename(const platform::net::Response &response);
    // The media type of a reply's Content-Type, lower-cased, without parameters.
    static std::optional<QString> mimeTypeOf(const platform::net::Response &response);

    // The first item when it is a link.
    static std::optional<QUrl> firstUrl(const QVariantList &items);

protected:
    // The application package's image of that name, or a null image.
    static QImage packageImage(const QString &name);

private:
    void downloadEnded(const platform::net::SessionRef &session);

    kit::DelegateRef<ZLActivityDelegate> m_delegate;
    platform::net::SessionRef m_downloadSession;
    // Every download under way keeps its session, the latest one included.
    std::vector<platform::net::SessionRef> m_runningSessions;
};
