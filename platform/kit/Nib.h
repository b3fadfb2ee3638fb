#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kit {

class ViewController;

// A view (or other object) built from an interface file gets awakeFromNib() once the whole file
// is built and its outlets are connected.
class Awakable
{
public:
    virtual ~Awakable() = default;
    virtual void awakeFromNib() = 0;
};

// Who loads an interface file: its outlets are connected by the file's builder.
struct NibOwner
{
    ViewController *controller = nullptr;
    QObject *object = nullptr;

    NibOwner() = default;
    NibOwner(ViewController *c) : controller(c) {}
    NibOwner(QObject *o) : object(o) {}

    template <class T>
    T *as() const
    {
        if (controller)
            return dynamic_cast<T *>(controller);
        return dynamic_cast<T *>(object);
    }
};

// Interface files ("nibs"): named builders that create top-level views for an owner and connect
// its outlets. Each area registers its files at start-up.
// A nib can also be held as an object, on an interface document read from a file.
class Nib
{
public:
    using Builder = std::function<QList<QWidget *>(const NibOwner &owner)>;

    // A nib on the Qt Designer document in the file at `path`, read now. The document comes from
    // outside the application, so it is built through InterfaceDocumentLoader. Nothing, with a
    // warning, when the file cannot be read.
    static std::optional<Nib> withDocumentFile(const QString &path);

    // The document's top-level view, built anew on each call (without parent; the caller owns it);
    // nullptr, with a warning, when the document is refused.
    std::unique_ptr<QWidget> instantiate() const;

    static void registerNib(const QString &name, Builder builder);
    static bool isRegistered(const QString &name);
    static void unregisterNib(const QString &name);

    // Builds the file's top-level views (without parent; the caller owns them), then sends
    // awakeFromNib to every object in them that takes it. Empty, with a warning, when unknown.
    static QList<QWidget *> loadNamed(const QString &name, const NibOwner &owner = {});
    // The first top-level view of the file, typed; nullptr when there is none of that class
    // (the views built are then deleted).
    template <class T>
    static T *loadFirst(const QString &name, const NibOwner &owner = {})
    {
        const QList<QWidget *> views = loadNamed(name, owner);
        T *first = views.isEmpty() ? nullptr : dynamic_cast<T *>(views.first());
        for (QWidget *view : views)
            if (view != first)
                delete view;
        return first;
    }

private:
    Nib(QString path, QByteArray document) : m_path(std::move(path)), m_document(std::move(document)) {}

    QString m_path;
    QByteArray m_document;
};

} // namespace kit
