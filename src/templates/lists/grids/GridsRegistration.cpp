/*
 * Connects template names to the screens that show them: a page factory for each of the two grid
 * names, and a storyboard scene for each of the two boards of DIGridViewController. Each factory
 * casts the generic template to ZLGrid and passes it to the screen's initWithModelObject, which
 * answers an empty reference when it gets no grid.
 */
#include "templates/lists/grids/GridsRegistration.h"

#include "templates/lists/grids/DIGridViewController.h"
#include "templates/lists/grids/ZLOLGridViewController.h"
#include "templates/lists/grids/ZLTLGridViewController.h"

#include "templates/base/ZLTemplateDispatch.h"
#include "templates/lists/ListsRegistration.h"

#include "Model/CoreData/ZLGrid.h"

#include "platform/kit/Storyboard.h"

void registerGridsPages()
{
    // The long-text viewers the cells open.
    registerListsInterfaceFiles();
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("SimpleGrid"), [](const platform::store::Ref<ZLTemplate> &model) {
        return kit::Ref<TabContainerViewController>(ZLOLGridViewController::initWithModelObject(platform::store::ref_cast<ZLGrid>(model)));
    });
    // The activity log and the raw data view: one screen in two scenes.
    for (const auto &[board, identifier] : {std::pair{DIGridViewController::SettingsStoryboard, DIGridViewController::Identifier},
                                            std::pair{DIGridViewController::RawDataStoryboard, DIGridViewController::RawDataIdentifier}}) {
        // Each pass fills its own spec, because the spec is moved away when it is registered. The
        // create function captures nothing and makes a new controller at every call, so the two
        // scenes share no instance.
        kit::SceneSpec scene;
        scene.identifier = identifier;
        scene.create = [] { return std::make_shared<DIGridViewController>(); };
        kit::Storyboard::registerScene(board, std::move(scene));
    }
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("Grid"), [](const platform::store::Ref<ZLTemplate> &model) {
        return kit::Ref<TabContainerViewController>(ZLTLGridViewController::initWithModelObject(platform::store::ref_cast<ZLGrid>(model)));
    });
}
