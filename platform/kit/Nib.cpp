/*
 * Builds widget trees from two sources: builders registered under a name, and documents read from
 * a file. loadNamed() finds a builder in a registry shared by the whole process, runs it and then
 * wakes the views. A Nib object keeps a document's bytes and has a new tree built from them on
 * each instantiate(), which does not go through awake().
 */
#include "platform/kit/Nib.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/kit/InterfaceDocumentLoader.h"

#include <QFile>
#include <QHash>

namespace kit {

namespace {

QHash<QString, Nib::Builder> &nibRegistry()
{
    // Created on first use, so registering works even from another file's static initialiser.
    static QHash<QString, Nib::Builder> nibs;
    return nibs;
}

void awake(QWidget *root)
{
    // Children first, as a file's objects are all connected before any of them awakes; then the
    // root.
    const auto children = root->findChildren<QWidget *>();
    // The list was taken beforehand: widgets an awakeFromNib() adds to the tree are not woken.
    for (QWidget *child : children)
        if (auto *awakable = dynamic_cast<Awakable *>(child))
            awakable->awakeFromNib();
    if (auto *awakable = dynamic_cast<Awakable *>(root))
        awakable->awakeFromNib();
}

} // namespace

std::optional<Nib> Nib::withDocumentFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ZLOG_WARNING(QStringLiteral("the interface document %1 cannot be read: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return Nib(path, file.readAll());
}

std::unique_ptr<QWidget> Nib::instantiate() const
{
    platform::Error error;
    std::unique_ptr<QWidget> root = InterfaceDocumentLoader::load(m_document, &error);
    if (!root)
        ZLOG_WARNING(QStringLiteral("the interface document %1 is refused: %2").arg(m_path, error.localizedDescription()));
    return root;
}

void Nib::registerNib(const QString &name, Builder builder)
{
    // A second registration under the same name replaces the first.
    nibRegistry().insert(name, std::move(builder));
}

bool Nib::isRegistered(const QString &name)
{
    return nibRegistry().contains(name);
}

void Nib::unregisterNib(const QString &name)
{
    nibRegistry().remove(name);
}

QList<QWidget *> Nib::loadNamed(const QString &name, const NibOwner &owner)
{
    const auto it = nibRegistry().constFind(name);
    if (it == nibRegistry().constEnd()) {
        ZLOG_WARNING(QStringLiteral("no interface file named \"%1\"").arg(name));
        return {};
    }
    QList<QWidget *> views = (*it)(owner);
    // awake() dereferences its argument, so null entries go first.
    views.removeAll(nullptr);
    for (QWidget *view : std::as_const(views))
        awake(view);
    return views;
}

} // namespace kit
