#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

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
class Nib
{
public:
    using Builder = std::function<QList<QWidget *>(const NibOwner &owner)>;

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
};

} // namespace kit
