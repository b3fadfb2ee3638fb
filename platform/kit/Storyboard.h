#pragma once

#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Ref.h"
#include "platform/kit/Transition.h"

#include <QRect>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace kit {

class NavigationController;
class StoryboardSegue;
class ViewController;

// How a segue moves to its destination.
enum class SegueKind {
    Show,                 // push onto the source's navigation controller; else present
    ShowWithoutAnimation, // the same, unanimated
    Modal,                // present with the segue's presentation and transition styles
    Popover,              // present as a popover at the segue's anchor
    Embed,                // make the destination a child shown in a container view of the source
    Custom,               // the segue's own class performs it
};

struct SegueSpec
{
    QString identifier;
    QString destination; // scene identifier in the same storyboard
    SegueKind kind = SegueKind::Show;
    ModalPresentationStyle presentationStyle = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle transitionStyle = ModalTransitionStyle::CoverVertical;
    bool animated = true;
    // Popover anchor: a bar button item of the source's navigation item (by accessibility
    // identifier), else a view of the source (by accessibility identifier; empty for the root
    // view), with an optional rectangle in that view.
    QString anchorBarButtonItem;
    QString anchorView;
    QRect anchorRect;
    unsigned permittedArrowDirections = PopoverArrowDirectionAny;
    // Embed: the accessibility identifier of the container view in the source's view.
    QString containerView;
    // Custom (or any kind, to use an own segue class).
    std::function<Ref<StoryboardSegue>(const QString &identifier, const Ref<ViewController> &source,
                                       const Ref<ViewController> &destination)>
        segueClass;
};

// One scene: how its controller is made and, optionally, how its view is built (outlets
// connected); without a view builder the controller's own loadView() decides.
struct SceneSpec
{
    QString identifier;
    std::function<Ref<ViewController>()> create;
    std::function<void(ViewController &)> buildView;
    std::vector<SegueSpec> segues;
};

// A transition between two screens of a storyboard, performed by identifier.
class StoryboardSegue : public std::enable_shared_from_this<StoryboardSegue>
{
public:
    StoryboardSegue(QString identifier, Ref<ViewController> source, Ref<ViewController> destination);
    virtual ~StoryboardSegue();

    QString identifier() const { return m_identifier; }
    ViewController *source() const { return m_source.get(); }
    ViewController *destination() const { return m_destination.get(); }
    Ref<ViewController> sourceRef() const { return m_source; }
    Ref<ViewController> destinationRef() const { return m_destination; }
    const SegueSpec &spec() const { return m_spec; }

    // Performs the segue's kind; custom segue classes override it.
    virtual void perform();

private:
    friend class Storyboard;
    QString m_identifier;
    Ref<ViewController> m_source;
    Ref<ViewController> m_destination;
    SegueSpec m_spec;
};

// Screens by (storyboard, identifier), and the segues between them. Each area registers its
// storyboards' scenes at start-up through a registration function.
class Storyboard : public std::enable_shared_from_this<Storyboard>
{
public:
    // nullptr, with a warning, for a storyboard nothing registered.
    static Ref<Storyboard> storyboardWithName(const QString &name);

    QString name() const { return m_name; }
    // nullptr, with a warning, for an unknown identifier.
    Ref<ViewController> instantiateViewControllerWithIdentifier(const QString &identifier);
    Ref<ViewController> instantiateInitialViewController();
    template <class T>
    Ref<T> instantiate(const QString &identifier)
    {
        return std::dynamic_pointer_cast<T>(instantiateViewControllerWithIdentifier(identifier));
    }

    // Registration.
    static void registerScene(const QString &storyboard, SceneSpec scene);
    // An entry that answers a navigation controller whose root is the scene `rootIdentifier`
    // (the "...NAV" entries); `create` makes a navigation controller of an own class.
    static void registerNavigationScene(const QString &storyboard, const QString &identifier,
                                        const QString &rootIdentifier,
                                        std::function<Ref<NavigationController>()> create = {});
    static void registerSegue(const QString &storyboard, const QString &sourceScene, SegueSpec segue);
    static void setInitialScene(const QString &storyboard, const QString &identifier);
    static bool hasScene(const QString &storyboard, const QString &identifier);
    static void unregisterStoryboard(const QString &storyboard);

    // Told of every segue just before it is performed (after prepareForSegue).
    using SegueObserver = std::function<void(StoryboardSegue &)>;
    static int addSegueObserver(SegueObserver observer);
    static void removeSegueObserver(int token);

    // The kit's.
    bool loadSceneView(ViewController &controller);
    void performEmbedSegues(ViewController &controller);
    void performSegue(ViewController &source, const QString &identifier, const QVariant &sender);
    // A segue of a screen made in code, to a destination made in code: prepared by the source's
    // prepareForSegue, told to the observers and performed as `spec` says, as a storyboard's own.
    static void performSegue(ViewController &source, const SegueSpec &spec, const Ref<ViewController> &destination,
                             const QVariant &sender);

private:
    explicit Storyboard(QString name) : m_name(std::move(name)) {}
    const SceneSpec *scene(const QString &identifier) const;
    void run(ViewController &source, const SegueSpec &spec, const QVariant &sender);

    QString m_name;
};

} // namespace kit
