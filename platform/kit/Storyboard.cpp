/*
 * Keeps a process-wide table of storyboards, each with its scenes and their segues, and makes
 * screens and runs transitions from it. A Storyboard object holds just a name and looks its scenes
 * up at each use, so it sees scenes registered after it was made. A segue asked for by identifier
 * is copied from the table, its destination is instantiated, and the static performSegue() then
 * prepares the source, tells the observers and calls perform().
 */
#include "platform/kit/Storyboard.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"

#include "platform/foundation/Log.h"

#include <QHash>
#include <QMap>

namespace kit {

namespace {

struct StoryboardData
{
    QHash<QString, SceneSpec> scenes;
    QString initial;
};

// The function-local static is built on first use, so registration works whatever order start-up
// code runs in.
QHash<QString, StoryboardData> &storyboardRegistry()
{
    static QHash<QString, StoryboardData> storyboards;
    return storyboards;
}

// The map is sorted by token and tokens rise, so observers are told in the order they were added.
QMap<int, Storyboard::SegueObserver> &observers()
{
    static QMap<int, Storyboard::SegueObserver> list;
    return list;
}

// Left items are searched before right ones and the first match wins; nullptr when none matches.
Ref<BarButtonItem> findBarButtonItem(ViewController &controller, const QString &identifier)
{
    NavigationItem &item = controller.navigationItem();
    for (const auto *items : {&item.leftBarButtonItems(), &item.rightBarButtonItems()})
        for (const auto &barItem : *items)
            if (barItem->accessibilityIdentifier() == identifier)
                return barItem;
    return nullptr;
}

} // namespace

StoryboardSegue::StoryboardSegue(QString identifier, Ref<ViewController> source, Ref<ViewController> destination)
    : m_identifier(std::move(identifier)), m_source(std::move(source)), m_destination(std::move(destination))
{
}

StoryboardSegue::~StoryboardSegue() = default;

void StoryboardSegue::perform()
{
    ViewController *source = m_source.get();
    const Ref<ViewController> &destination = m_destination;
    if (!source || !destination)
        return;
    switch (m_spec.kind) {
    case SegueKind::Show:
    case SegueKind::ShowWithoutAnimation: {
        const bool animated = m_spec.kind == SegueKind::Show && m_spec.animated;
        // A source that is itself a navigation controller takes the push; otherwise the one that
        // contains it does. With neither, the destination is presented.
        if (NavigationController *navigation = dynamic_cast<NavigationController *>(source) ? dynamic_cast<NavigationController *>(source)
                                                                                               : source->navigationController())
            navigation->pushViewController(destination, animated);
        else
            source->present(destination, animated);
        break;
    }
    case SegueKind::Modal:
        destination->setModalPresentationStyle(m_spec.presentationStyle);
        destination->setModalTransitionStyle(m_spec.transitionStyle);
        source->present(destination, m_spec.animated);
        break;
    case SegueKind::Popover: {
        destination->setModalPresentationStyle(ModalPresentationStyle::Popover);
        PopoverPresentationController *popover = destination->popoverPresentationController();
        // A bar button item named in the spec takes precedence over an anchor view, and the anchor
        // rectangle is then not used.
        if (!m_spec.anchorBarButtonItem.isEmpty()) {
            popover->setBarButtonItem(findBarButtonItem(*source, m_spec.anchorBarButtonItem));
        } else {
            QWidget *anchor = m_spec.anchorView.isEmpty()
                                  ? source->view()
                                  : view::viewWithAccessibilityIdentifier(source->view(), m_spec.anchorView);
            // An anchor view that isn't found falls back to the source's root view, and the
            // rectangle then applies to that view.
            popover->setSourceView(anchor ? anchor : source->view());
            popover->setSourceRect(m_spec.anchorRect);
        }
        popover->setPermittedArrowDirections(m_spec.permittedArrowDirections);
        source->present(destination, m_spec.animated);
        break;
    }
    case SegueKind::Embed: {
        QWidget *container = m_spec.containerView.isEmpty()
                                 ? source->view()
                                 : view::viewWithAccessibilityIdentifier(source->view(), m_spec.containerView);
        if (!container) {
            ZLOG_WARNING(QStringLiteral("no container view \"%1\" for the embed segue \"%2\"").arg(m_spec.containerView, m_identifier));
            // Falls back to the root view, so the child is still shown when the container's name
            // doesn't match.
            container = source->view();
        }
        // The child gets its parent before its view is asked for, and
        // didMoveToParentViewController comes last, once the view is in place and sized.
        source->addChildViewController(destination);
        QWidget *child = destination->view();
        view::addSubview(container, child);
        view::setFrame(child, container->rect());
        destination->didMoveToParentViewController(source);
        break;
    }
    case SegueKind::Custom:
        // This base version can only warn: a Custom segue needs a segueClass whose type overrides
        // perform().
        ZLOG_WARNING(QStringLiteral("the custom segue \"%1\" has no class that performs it").arg(m_identifier));
        break;
    }
}

Ref<Storyboard> Storyboard::storyboardWithName(const QString &name)
{
    if (!storyboardRegistry().contains(name)) {
        ZLOG_WARNING(QStringLiteral("no storyboard named \"%1\"").arg(name));
        return nullptr;
    }
    // The constructor is private, so std::make_shared can't reach it. The object must still be
    // owned by a Ref, since instantiating a screen calls shared_from_this().
    return Ref<Storyboard>(new Storyboard(name));
}

// The pointer leads into the registry and holds only until the registry changes. Callers that go
// on to run screen code copy the segues they need first.
const SceneSpec *Storyboard::scene(const QString &identifier) const
{
    const auto board = storyboardRegistry().constFind(m_name);
    if (board == storyboardRegistry().constEnd())
        return nullptr;
    const auto it = board->scenes.constFind(identifier);
    return it == board->scenes.constEnd() ? nullptr : &*it;
}

Ref<ViewController> Storyboard::instantiateViewControllerWithIdentifier(const QString &identifier)
{
    const SceneSpec *spec = scene(identifier);
    // A scene can exist without a create function when only its segues have been registered, so
    // both are checked.
    if (!spec || !spec->create) {
        ZLOG_WARNING(QStringLiteral("storyboard \"%1\" has no screen with identifier \"%2\"").arg(m_name, identifier));
        return nullptr;
    }
    Ref<ViewController> controller = spec->create();
    if (!controller)
        return nullptr;
    // Both fields are set before awakeFromNib(), so an override can already use them. The
    // identifier is also the key by which loadSceneView() and the segue methods find this scene
    // again.
    controller->m_storyboard = shared_from_this();
    controller->m_storyboardIdentifier = identifier;
    controller->awakeFromNib();
    return controller;
}

Ref<ViewController> Storyboard::instantiateInitialViewController()
{
    const auto board = storyboardRegistry().constFind(m_name);
    if (board == storyboardRegistry().constEnd() || board->initial.isEmpty()) {
        ZLOG_WARNING(QStringLiteral("storyboard \"%1\" has no initial screen").arg(m_name));
        return nullptr;
    }
    return instantiateViewControllerWithIdentifier(board->initial);
}

void Storyboard::registerScene(const QString &storyboard, SceneSpec scene)
{
    StoryboardData &data = storyboardRegistry()[storyboard];
    SceneSpec &slot = data.scenes[scene.identifier];
    // Segues registered before the scene stay.
    std::vector<SegueSpec> segues = std::move(slot.segues);
    // The assignment overwrites the whole slot, which is why its segues were moved out first. They
    // go after the new scene's own: a slot with A and a scene bringing B end as B, A.
    slot = std::move(scene);
    for (auto &segue : segues)
        slot.segues.push_back(std::move(segue));
}

void Storyboard::registerNavigationScene(const QString &storyboard, const QString &identifier,
                                         const QString &rootIdentifier, std::function<Ref<NavigationController>()> create)
{
    SceneSpec spec;
    spec.identifier = identifier;
    // Captures names, not screens: the root is looked up each time this entry is instantiated, so
    // its scene may be registered later. If the root can't be made, the navigation controller is
    // returned without it.
    spec.create = [storyboard, rootIdentifier, create = std::move(create)]() -> Ref<ViewController> {
        Ref<Storyboard> board = storyboardWithName(storyboard);
        Ref<ViewController> root = board ? board->instantiateViewControllerWithIdentifier(rootIdentifier) : nullptr;
        Ref<NavigationController> navigation = create ? create() : std::make_shared<NavigationController>();
        if (navigation && root)
            navigation->setViewControllers({root}, false);
        return navigation;
    };
    registerScene(storyboard, std::move(spec));
}

void Storyboard::registerSegue(const QString &storyboard, const QString &sourceScene, SegueSpec segue)
{
    SceneSpec &scene = storyboardRegistry()[storyboard].scenes[sourceScene];
    // A segue may be registered before its source scene. The slot made here has no create
    // function, so hasScene() stays false until registerScene() fills it.
    if (scene.identifier.isEmpty())
        scene.identifier = sourceScene;
    // Registering an identifier again replaces the earlier segue. Empty identifiers match each
    // other too, so embed segues of one scene need distinct identifiers to exist side by side.
    std::erase_if(scene.segues, [&](const SegueSpec &s) { return s.identifier == segue.identifier; });
    scene.segues.push_back(std::move(segue));
}

void Storyboard::setInitialScene(const QString &storyboard, const QString &identifier)
{
    storyboardRegistry()[storyboard].initial = identifier;
}

bool Storyboard::hasScene(const QString &storyboard, const QString &identifier)
{
    const auto board = storyboardRegistry().constFind(storyboard);
    return board != storyboardRegistry().constEnd() && board->scenes.contains(identifier) && board->scenes.value(identifier).create;
}

void Storyboard::unregisterStoryboard(const QString &storyboard)
{
    // Storyboard objects still held by callers stay valid but find no scenes from here on.
    storyboardRegistry().remove(storyboard);
}

int Storyboard::addSegueObserver(SegueObserver observer)
{
    static int next = 0;
    // Tokens start at 1, and removing an observer does not free its number for reuse.
    observers().insert(++next, std::move(observer));
    return next;
}

void Storyboard::removeSegueObserver(int token)
{
    observers().remove(token);
}

bool Storyboard::loadSceneView(ViewController &controller)
{
    const SceneSpec *spec = scene(controller.storyboardIdentifier());
    if (!spec || !spec->buildView)
        return false;
    spec->buildView(controller);
    // A builder that ran but set no view also answers false.
    return controller.viewIfLoaded() != nullptr;
}

void Storyboard::performEmbedSegues(ViewController &controller)
{
    const SceneSpec *spec = scene(controller.storyboardIdentifier());
    if (!spec)
        return;
    // Works on a copy, because making and preparing a destination runs screen code that may
    // register segues and so move or change the stored list.
    const std::vector<SegueSpec> segues = spec->segues;
    for (const SegueSpec &segue : segues)
        if (segue.kind == SegueKind::Embed)
            run(controller, segue, {});
}

void Storyboard::performSegue(ViewController &source, const QString &identifier, const QVariant &sender)
{
    const SceneSpec *spec = scene(source.storyboardIdentifier());
    const SegueSpec *segue = nullptr;
    if (spec)
        for (const SegueSpec &s : spec->segues)
            if (s.identifier == identifier)
                segue = &s;
    // Reached both for an unknown segue and for a source whose scene isn't in this storyboard.
    if (!segue) {
        ZLOG_WARNING(QStringLiteral("screen \"%1\" has no segue with identifier \"%2\"").arg(source.storyboardIdentifier(), identifier));
        return;
    }
    // Copied before running, as the pointer leads into the registry, which screen code may change.
    const SegueSpec copy = *segue;
    run(source, copy, sender);
}

void Storyboard::run(ViewController &source, const SegueSpec &spec, const QVariant &sender)
{
    Ref<ViewController> destination = instantiateViewControllerWithIdentifier(spec.destination);
    if (!destination)
        return;
    performSegue(source, spec, destination, sender);
}

void Storyboard::performSegue(ViewController &source, const SegueSpec &spec, const Ref<ViewController> &destination,
                              const QVariant &sender)
{
    if (!destination)
        return;
    // The source must be owned by a Ref, or shared_from_this() throws. The segue then keeps both
    // screens alive until it is released, even if an observer drops its own references.
    Ref<ViewController> sourceRef = source.shared_from_this();
    Ref<StoryboardSegue> segue = spec.segueClass ? spec.segueClass(spec.identifier, sourceRef, destination)
                                                 : std::make_shared<StoryboardSegue>(spec.identifier, sourceRef, destination);
    if (!segue)
        return;
    // Set after construction, so the constructor of an own segue class sees a default spec;
    // perform() sees the real one.
    segue->m_spec = spec;
    // A segueClass function may leave out the identifier; prepareForSegue and the observers need
    // it to tell segues apart.
    if (segue->m_identifier.isEmpty())
        segue->m_identifier = spec.identifier;
    // The destination's view is not loaded yet: prepareForSegue may still set what viewDidLoad reads.
    source.prepareForSegue(*segue, sender);
    // Observers may add or remove observers while being told. The loop runs over a copy, so such
    // changes count from the next segue.
    const auto list = observers();
    for (const auto &observer : list)
        observer(*segue);
    segue->perform();
}

} // namespace kit
