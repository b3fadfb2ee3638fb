/*
 * Offers a list of shared items to the application's own activities and to the built-in entries
 * for mail, copy, saving and opening. entries() works out what applies to the items, loadView()
 * turns that into actions of the alert sheet, and a chosen action ends in run(), which looks among
 * the application activities before the built-in ones. The handlers for mail, saving, choosing a
 * folder and opening live in function statics, so setting one changes every sheet of the process.
 */
#include "platform/kit/ActivityViewController.h"

#include "platform/foundation/Log.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

namespace kit {

namespace {

// Returns a reference, so the setter and the readers share one object. It starts empty, and Mail
// is not offered while it is.
std::function<void(const QString &, const QString &)> &sheetMailHandler()
{
    static std::function<void(const QString &, const QString &)> handler;
    return handler;
}

bool sheetItemIsFile(const QVariant &item)
{
    return item.typeId() == QMetaType::QUrl && item.toUrl().isLocalFile();
}

// A path in `folder` for `name` that names no file yet: "name.ext", then "name 2.ext" and on.
QString freePathIn(const QString &folder, const QString &stem, const QString &extension)
{
    const QDir dir(folder);
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    QString path = dir.filePath(stem + suffix);
    // With "Image.png" and "Image 2.png" in the folder, n goes to 3 and the result is "Image
    // 3.png".
    for (int n = 2; QFileInfo::exists(path) && n < 10000; ++n)
        path = dir.filePath(QStringLiteral("%1 %2%3").arg(stem).arg(n).arg(suffix));
    return path;
}

// Writes each item into `folder`, never over a file that is there.
void saveItemsInto(const QString &folder, const QVariantList &items)
{
    for (const QVariant &item : items) {
        if (sheetItemIsFile(item)) {
            const QFileInfo source(item.toUrl().toLocalFile());
            // A folder or a file that has since gone is passed over, and the remaining items are
            // still saved.
            if (!source.isFile())
                continue;
            // Just the last extension is split off: a second "a.tar.gz" becomes "a.tar 2.gz".
            const QString target = freePathIn(folder, source.completeBaseName(), source.suffix());
            // QFile::copy refuses an existing target, so a file that appears after the name was
            // found is not overwritten.
            if (!QFile::copy(source.filePath(), target))
                ZLOG_WARNING(QStringLiteral("The file could not be saved in the folder chosen"));
        } else if (item.typeId() == QMetaType::QImage) {
            if (!item.value<QImage>().save(freePathIn(folder, QStringLiteral("Image"), QStringLiteral("png")), "PNG"))
                ZLOG_WARNING(QStringLiteral("The picture could not be saved in the folder chosen"));
        } else {
            // Web links and anything else that is neither a file nor a picture end up here, as
            // text.
            const QString text = item.typeId() == QMetaType::QUrl ? item.toUrl().toString() : item.toString();
            QFile file(freePathIn(folder, QStringLiteral("Shared"), QStringLiteral("txt")));
            // NewOnly makes the open fail if the name has been taken since it was found.
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                file.write(text.toUtf8());
        }
    }
}

// The desktop's folder dialog, opened without a loop of its own: the main queue goes on.
void chooseFolderWithDialog(const QString &startFolder, std::function<void(const QString &)> chosen)
{
    auto *dialog = new QFileDialog(nullptr, QStringLiteral("Save to a folder"), startFolder);
    // Nothing here keeps the dialog, so it has to delete itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Save"));
    // Choosing a folder raises fileSelected and then finished, while cancelling raises finished
    // alone. The flag, shared by both slots, makes `chosen` run once: with the folder, or with an
    // empty string after a cancel.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen, answered](const QString &folder) {
        *answered = true;
        chosen(folder);
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [chosen, answered](int) {
        if (!std::exchange(*answered, true))
            chosen(QString());
    });
    dialog->open();
}

ActivityViewController::FolderChooser &sheetFolderChooser()
{
    static ActivityViewController::FolderChooser chooser;
    return chooser;
}

// Where the folder dialog opens: the first of the user's usual folders that is there. A home
// without a Downloads folder would leave the dialog on a path that does not exist, with Save grey.
QString existingStartFolder()
{
    for (const auto location : {QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation,
                                QStandardPaths::HomeLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::rootPath();
}

// The default save: the user picks the folder, the items go there.
void saveItemsToChosenFolder(const QVariantList &items)
{
    const QString start = existingStartFolder();
    // Holds its own copy of the items, because the dialog answers after this function has
    // returned.
    auto save = [items](const QString &folder) {
        // An empty folder means the user cancelled.
        if (folder.isEmpty())
            return;
        if (!QFileInfo(folder).isDir()) {
            ZLOG_WARNING(QStringLiteral("The folder chosen to save in is not there"));
            return;
        }
        saveItemsInto(folder, items);
    };
    if (const ActivityViewController::FolderChooser &chooser = sheetFolderChooser())
        chooser(start, save);
    else
        chooseFolderWithDialog(start, save);
}

// Starts with the default save and goes back to it when the setter gets an empty function, so
// run() can call it without a test.
std::function<void(const QVariantList &)> &sheetSaveHandler()
{
    static std::function<void(const QVariantList &)> handler = saveItemsToChosenFolder;
    return handler;
}

std::function<bool(const QString &)> &sheetOpenWithHandler()
{
    static std::function<bool(const QString &)> handler;
    return handler;
}

// A handler that is set replaces the desktop entirely; its false counts as a failure and is not
// followed by a second try.
bool openWithDesktop(const QString &path)
{
    if (const auto &handler = sheetOpenWithHandler())
        return handler(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Also true for local files. Where a file and a web link must differ, sheetItemIsFile() has to be
// asked too.
bool sheetItemIsUrl(const QVariant &item) { return item.typeId() == QMetaType::QUrl; }
bool sheetItemIsImage(const QVariant &item) { return item.typeId() == QMetaType::QImage; }
bool sheetItemIsText(const QVariant &item) { return item.typeId() == QMetaType::QString; }

} // namespace

Activity::~Activity() = default;

ActivityViewController::ActivityViewController(const QVariantList &activityItems,
                                               std::vector<std::shared_ptr<Activity>> applicationActivities)
    : AlertController(QString(), QString(), Style::ActionSheet), m_items(activityItems),
      m_activities(std::move(applicationActivities))
{
}

ActivityViewController::~ActivityViewController() = default;

// Optional: while it is empty, having a mail handler is enough for Mail to be offered.
static std::function<bool()> &sheetMailAvailable()
{
    static std::function<bool()> available;
    return available;
}

void ActivityViewController::setMailHandler(std::function<void(const QString &, const QString &)> handler,
                                            std::function<bool()> available)
{
    sheetMailHandler() = std::move(handler);
    sheetMailAvailable() = std::move(available);
}

void ActivityViewController::setSaveToFileHandler(std::function<void(const QVariantList &)> handler)
{
    sheetSaveHandler() = handler ? std::move(handler) : saveItemsToChosenFolder;
}

void ActivityViewController::setFolderChooser(FolderChooser chooser)
{
    sheetFolderChooser() = std::move(chooser);
}

void ActivityViewController::setOpenWithHandler(std::function<bool(const QString &)> handler)
{
    sheetOpenWithHandler() = std::move(handler);
}

std::vector<ActivityViewController::Entry> ActivityViewController::platformEntries() const
{
    bool anyUrl = false, anyText = false, anyFile = false;
    for (const QVariant &item : m_items) {
        // A file of this machine is no link to mail.
        anyUrl = anyUrl || (sheetItemIsUrl(item) && !sheetItemIsFile(item));
        anyText = anyText || sheetItemIsText(item);
        anyFile = anyFile || sheetItemIsFile(item);
    }
    std::vector<Entry> entries;
    if (m_items.isEmpty())
        return entries;
    // The availability function is asked each time the entries are worked out, so the answer may
    // differ between two calls.
    if ((anyUrl || anyText) && sheetMailHandler() && (!sheetMailAvailable() || sheetMailAvailable()()))
        entries.push_back({ActivityType::Mail, QStringLiteral("Mail"), {}});
    entries.push_back({ActivityType::CopyToPasteboard, QStringLiteral("Copy"), {}});
    entries.push_back({ActivityType::SaveToFile, QStringLiteral("Save to File"), {}});
    if (anyFile)
        entries.push_back({ActivityType::OpenWithApplication, QStringLiteral("Open with…"), {}});
    return entries;
}

// Application activities come first, then the platform's entries; the excluded types apply to
// both. Null activities are skipped, and canPerform() is asked anew on each call.
std::vector<ActivityViewController::Entry> ActivityViewController::entries() const
{
    std::vector<Entry> result;
    for (const auto &activity : m_activities)
        if (activity && !m_excluded.contains(activity->activityType()) && activity->canPerform(m_items))
            result.push_back({activity->activityType(), activity->activityTitle(), activity->activityImage()});
    for (Entry &entry : platformEntries())
        if (!m_excluded.contains(entry.type))
            result.push_back(std::move(entry));
    return result;
}

QStringList ActivityViewController::entryTitles() const
{
    QStringList titles;
    for (const Entry &entry : entries())
        titles << entry.title;
    return titles;
}

void ActivityViewController::loadView()
{
    const std::vector<Entry> shown = entries();
    // The actions are added once; a second run of loadView() would otherwise double them. The
    // entries are still worked out each time, since the images below need them.
    if (!m_built) {
        m_built = true;
        for (const Entry &entry : shown) {
            // The handler runs once the sheet has gone, so it holds what it works on itself.
            addAction(AlertAction::create(entry.title, AlertAction::Style::Default,
                                          [type = entry.type, items = m_items, activities = m_activities](AlertAction &) {
                                              run(type, items, activities);
                                          }));
        }
        addAction(AlertAction::create(QStringLiteral("Cancel"), AlertAction::Style::Cancel));
    }
    // The actions must be in place before the base class builds its view, and the buttons are
    // looked up after that.
    AlertController::loadView();
    // Each entry shows its image beside its title.
    for (const auto &action : actions()) {
        auto *button = qobject_cast<QPushButton *>(buttonForAction(action.get()));
        if (!button)
            continue;
        // Actions carry no type, so the title links them to entries; the first entry with that
        // title and an image gives the icon.
        for (const Entry &entry : shown)
            if (entry.title == action->title() && !entry.image.isNull()) {
                button->setIcon(QIcon(QPixmap::fromImage(entry.image)));
                button->setIconSize(QSize(30, 30));
                break;
            }
    }
}

bool ActivityViewController::chooseEntry(const QString &title)
{
    if (!entryTitles().contains(title))
        return false;
    // The actions are added in loadView(), so the view is asked for before one of them is
    // triggered.
    view();
    return triggerAction(title);
}

void ActivityViewController::run(const QString &type, const QVariantList &items,
                                 const std::vector<std::shared_ptr<Activity>> &activities)
{
    // An application activity with the type of a built-in entry takes precedence over it, as the
    // search returns at the first match.
    for (const auto &activity : activities)
        if (activity && activity->activityType() == type) {
            // A reference of its own keeps the activity alive through perform(), even if the list
            // that held it goes away meanwhile.
            std::shared_ptr<Activity> chosen = activity;
            chosen->prepare(items);
            chosen->perform();
            return;
        }
    // Links and strings in the order of the items; pictures add nothing. A local file adds its
    // file URL.
    QStringList texts;
    for (const QVariant &item : items)
        if (sheetItemIsUrl(item))
            texts << item.toUrl().toString();
        else if (sheetItemIsText(item))
            texts << item.toString();
    if (type == ActivityType::CopyToPasteboard) {
        if (QClipboard *clipboard = QGuiApplication::clipboard()) {
            // Text and URLs go into one data object, so the program pasting can take the form it
            // understands. A picture is added just when there is no text or link: a picture shared
            // with a link is copied as the link alone.
            auto *data = new QMimeData;
            if (!texts.isEmpty())
                data->setText(texts.join(QLatin1Char('\n')));
            QList<QUrl> urls;
            for (const QVariant &item : items)
                if (sheetItemIsUrl(item))
                    urls << item.toUrl();
                else if (sheetItemIsImage(item) && texts.isEmpty())
                    data->setImageData(item.value<QImage>());
            if (!urls.isEmpty())
                data->setUrls(urls);
            // The clipboard takes ownership of `data`.
            clipboard->setMimeData(data);
        }
    } else if (type == ActivityType::Mail) {
        // Tested again, because the handler may have been cleared since the sheet was built.
        if (sheetMailHandler())
            sheetMailHandler()(QString(), texts.join(QLatin1Char('\n')));
    } else if (type == ActivityType::SaveToFile) {
        sheetSaveHandler()(items);
    } else if (type == ActivityType::OpenWithApplication) {
        // Each file is opened separately; one that fails is logged and the others still get their
        // turn.
        for (const QVariant &item : items)
            if (sheetItemIsFile(item) && !openWithDesktop(item.toUrl().toLocalFile()))
                ZLOG_WARNING(QStringLiteral("No desktop application opened the file"));
    }
}

} // namespace kit
