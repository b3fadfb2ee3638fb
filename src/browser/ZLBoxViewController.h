#pragma once

#include "browser/BoxFolderViewController.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "platform/kit/NavigationController.h"

#include <QString>

#include <optional>

// The Box folder browser: a navigation controller over folder views of the default Box client.
// A tapped file downloads into a folder of its own in the temporary folder, under the wait
// screen with its progress and cancel, and then opens in the document preview; a failed
// download says so and leaves nothing behind, a cancelled one just ends.
class ZLBoxViewController : public kit::NavigationController, public BoxFolderViewControllerDelegate
{
public:
    // The Box root folder.
    static inline const QString RootFolderID = QStringLiteral("0");
    static inline const QString DownloadFailedTitle = QStringLiteral("Download failed");

    ZLBoxViewController(const QString &clientID, const QString &clientSecret, const std::optional<QString> &folderID);

    // Made on the first read and kept for every download of this browser.
    kit::Ref<ZLActivityIndicatorViewController> indicationViewController();
    void setIndicationViewController(const kit::Ref<ZLActivityIndicatorViewController> &wait) { m_indicationViewController = wait; }

    // The folder view at the root of the browser.
    BoxFolderViewController *rootFolderView() const;
    // The local file of the last download asked for.
    QString lastDownloadPath() const { return m_lastDownloadPath; }

    // The last component of a Box name, safe as a file name: no folder separators or control
    // characters, no leading dots, never empty.
    static QString localFileName(const QString &boxName);

    bool folderViewShouldShowCloseButton(BoxFolderViewController *) override { return true; }
    bool folderViewShouldShowItem(BoxFolderViewController *, const platform::box::BoxItem &) override { return true; }
    bool folderViewShouldEnableItem(BoxFolderViewController *, const platform::box::BoxItem &) override { return true; }
    bool folderViewWillNavigateToFolder(BoxFolderViewController *, const platform::box::BoxItem &) override { return true; }
    void folderViewDidTapFolder(BoxFolderViewController *, const platform::box::BoxItem &folder) override;
    void folderViewDidTapFile(BoxFolderViewController *itemsView, const platform::box::BoxItem &file,
                              const QList<platform::box::BoxItem> &items) override;
    void folderViewDidTapCloseButton(BoxFolderViewController *) override;
    bool folderViewShouldShowChooseFolderButton(BoxFolderViewController *) override { return false; }
    bool folderViewShouldShowCreateFolderButton(BoxFolderViewController *) override { return false; }
    bool folderViewShouldShowDeleteButtonForItem(BoxFolderViewController *, const platform::box::BoxItem &item) override
    {
        return !item.isFolder();
    }
    bool folderViewShouldShowSearchBar(BoxFolderViewController *) override { return true; }

private:
    static kit::Ref<BoxFolderViewController> makeRoot(const QString &clientID, const QString &clientSecret,
                                                      const std::optional<QString> &folderID);
    void showDownloadFailure(const QString &message);
    void previewFile(const QString &path);

    kit::Ref<ZLActivityIndicatorViewController> m_indicationViewController;
    QString m_lastDownloadPath;
    // Each download's number: what an older one reports is not shown over a newer one.
    quint64 m_downloadGeneration = 0;
};
