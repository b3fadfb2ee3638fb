#include "platform/kit/ActivityViewController.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

namespace kit {

namespace {

std::function<void(const QString &, const QString &)> &sheetMailHandler()
{
    static std::function<void(const QString &, const QString &)> handler;
    return handler;
}

// The default keeps the items as files of the desktop's downloads folder, never replacing one.
void saveItemsToDownloads(const QVariantList &items)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    auto uniquePath = [&folder](const QString &stem, const QString &extension) {
        QString path = QDir(folder).filePath(stem + QLatin1Char('.') + extension);
        for (int n = 2; QFile::exists(path) && n < 10000; ++n)
            path = QDir(folder).filePath(QStringLiteral("%1 %2.%3").arg(stem).arg(n).arg(extension));
        return path;
    };
    for (const QVariant &item : items) {
        if (item.typeId() == QMetaType::QImage) {
            item.value<QImage>().save(uniquePath(QStringLiteral("Image"), QStringLiteral("png")), "PNG");
        } else {
            const QString text = item.typeId() == QMetaType::QUrl ? item.toUrl().toString() : item.toString();
            QFile file(uniquePath(QStringLiteral("Shared"), QStringLiteral("txt")));
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                file.write(text.toUtf8());
        }
    }
}

std::function<void(const QVariantList &)> &sheetSaveHandler()
{
    static std::function<void(const QVariantList &)> handler = saveItemsToDownloads;
    return handler;
}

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
    sheetSaveHandler() = handler ? std::move(handler) : saveItemsToDownloads;
}

std::vector<ActivityViewController::Entry> ActivityViewController::platformEntries() const
{
    bool anyUrl = false, anyText = false;
    for (const QVariant &item : m_items) {
        anyUrl = anyUrl || sheetItemIsUrl(item);
        anyText = anyText || sheetItemIsText(item);
    }
    std::vector<Entry> entries;
    if (m_items.isEmpty())
        return entries;
    if ((anyUrl || anyText) && sheetMailHandler() && (!sheetMailAvailable() || sheetMailAvailable()()))
        entries.push_back({ActivityType::Mail, QStringLiteral("Mail"), {}});
    entries.push_back({ActivityType::CopyToPasteboard, QStringLiteral("Copy"), {}});
    entries.push_back({ActivityType::SaveToFile, QStringLiteral("Save to File"), {}});
    return entries;
}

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
    AlertController::loadView();
    // Each entry shows its image beside its title.
    for (const auto &action : actions()) {
        auto *button = qobject_cast<QPushButton *>(buttonForAction(action.get()));
        if (!button)
            continue;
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
    view();
    return triggerAction(title);
}

void ActivityViewController::run(const QString &type, const QVariantList &items,
                                 const std::vector<std::shared_ptr<Activity>> &activities)
{
    for (const auto &activity : activities)
        if (activity && activity->activityType() == type) {
            std::shared_ptr<Activity> chosen = activity;
            chosen->prepare(items);
            chosen->perform();
            return;
        }
    QStringList texts;
    for (const QVariant &item : items)
        if (sheetItemIsUrl(item))
            texts << item.toUrl().toString();
        else if (sheetItemIsText(item))
            texts << item.toString();
    if (type == ActivityType::CopyToPasteboard) {
        if (QClipboard *clipboard = QGuiApplication::clipboard()) {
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
            clipboard->setMimeData(data);
        }
    } else if (type == ActivityType::Mail) {
        if (sheetMailHandler())
            sheetMailHandler()(QString(), texts.join(QLatin1Char('\n')));
    } else if (type == ActivityType::SaveToFile) {
        sheetSaveHandler()(items);
    }
}

} // namespace kit
