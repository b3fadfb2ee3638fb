// The search picker's scene of the storyboard "Pickers": the search bar, the message bar that
// slides out from under it, and the result table below them; Done on the navigation bar.

#include "pickers/SearchPickerViewController.h"

#include "pickers/PickerDoneButton_p.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Layout.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TableView.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSearchBarMessageHeight = 44;
constexpr int kSearchBarCloseWidth = 44;

// Places the search bar, the message bar and the table by hand from one number, the constant of
// the "barTop" constraint. Animating the message bar therefore means changing that constant and
// running a layout pass; the table moves along with the bar.
class SearchPickerRootView : public kit::LayoutView
{
public:
    kit::SearchBar *searchBar = nullptr;
    QWidget *bar = nullptr;
    QLabel *label = nullptr;
    QLabel *closeMark = nullptr;
    QPushButton *closeButton = nullptr;
    kit::TableView *table = nullptr;

protected:
    void layoutSubviews() override
    {
        const int width = this->width();
        const int top = SearchPickerViewController::SearchBarHeight;
        searchBar->setGeometry(0, 0, width, top);
        // At -44 the bar lies 44 above the search bar's lower edge and the table starts right at
        // that edge; at 0 the bar lies just below the edge and the table starts 44 lower.
        const int offset = int(std::lround(constant(QStringLiteral("barTop"), -kSearchBarMessageHeight)));
        // Through the kit's frames, so that a layout pass inside an animation slides the bar.
        kit::view::setFrame(bar, QRect(0, top + offset, width, kSearchBarMessageHeight));
        label->setGeometry(16, 0, std::max(0, width - 16 - kSearchBarCloseWidth), kSearchBarMessageHeight);
        closeMark->setGeometry(width - kSearchBarCloseWidth, 0, kSearchBarCloseWidth, kSearchBarMessageHeight);
        closeButton->setGeometry(closeMark->geometry());
        const int tableTop = top + kSearchBarMessageHeight + offset;
        kit::view::setFrame(table, QRect(0, tableTop, width, std::max(0, height() - tableTop)));
        // The search bar must stay on top of its siblings, so that the message bar passes behind
        // it while sliding.
        searchBar->raise();
    }
};

kit::Ref<kit::ViewController> makeSearchPicker()
{
    // The picker has to be owned by a shared pointer from the start: the closures made later rely
    // on weak_from_this.
    auto picker = std::make_shared<SearchPickerViewController>();
    addPickerDoneButton(picker);
    return picker;
}

void buildSearchPicker(kit::ViewController &controller)
{
    using namespace kit::view;
    // Casting to a reference throws std::bad_cast for another kind of controller, so this builder
    // only fits what makeSearchPicker creates.
    auto &picker = dynamic_cast<SearchPickerViewController &>(controller);
    auto &colors = SkinManager::defaultManager().colors();
    auto *root = new SearchPickerRootView;
    root->resize(540, 620);
    setBackgroundColor(root, colors.cellBackgroundColor());

    // Qt stacks later children above earlier ones, so the table, made first, lies under the
    // message bar.
    root->table = new kit::TableView(kit::TableView::Style::Plain, root);
    setAccessibilityIdentifier(root->table, QStringLiteral("searchPicker.table"));

    root->bar = new QWidget(root);
    setBackgroundColor(root->bar, colors.zenlarkLightGrey());
    setAccessibilityIdentifier(root->bar, QStringLiteral("searchPicker.messageBar"));
    root->label = new QLabel(root->bar);
    root->label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    root->label->setWordWrap(true);
    setAccessibilityIdentifier(root->label, QStringLiteral("searchPicker.message"));
    root->closeMark = new QLabel(root->bar);
    root->closeMark->setAlignment(Qt::AlignCenter);
    root->closeButton = new QPushButton(root->bar);
    root->closeButton->setFlat(true);
    // Only a touch area over the mark: it draws nothing of its own.
    root->closeButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; outline: none; }"));
    root->closeButton->setFocusPolicy(Qt::NoFocus);
    setAccessibilityIdentifier(root->closeButton, QStringLiteral("searchPicker.closeBar"));

    root->searchBar = new kit::SearchBar(root);
    setBackgroundColor(root->searchBar, colors.cellBackgroundColor());
    setAccessibilityIdentifier(root->searchBar, QStringLiteral("searchPicker.searchBar"));
    root->searchBar->setPlaceholder(SearchPickerViewController::SearchPlaceholder);

    // The root view and the picker share this one constraint object: the picker changes its
    // constant, and layoutSubviews looks it up by the same name. It starts at minus the bar's
    // height, which is the hidden position.
    auto barTop = std::make_shared<kit::LayoutConstraint>(QStringLiteral("barTop"), -kSearchBarMessageHeight);
    root->addConstraint(barTop);
    controller.setView(root);

    picker.setBarTop(barTop);
    picker.setBarView(root->bar);
    picker.setBarLabel(root->label);
    picker.setBarCloseLabel(root->closeMark);
    picker.setSearchBar(root->searchBar);
    // This also makes the picker the table's data source and delegate and registers its cells.
    picker.setResultTableView(root->table);

    // The button belongs to the view that the picker is given, so a strong pointer in its closure
    // would let the picker keep itself alive. With the button as the context object, the
    // connection ends when the button is deleted.
    std::weak_ptr<kit::ViewController> weak = picker.weak_from_this();
    QObject::connect(root->closeButton, &QPushButton::clicked, root->closeButton, [weak] {
        if (auto self = std::dynamic_pointer_cast<SearchPickerViewController>(weak.lock()))
            self->closeBarView();
    });
    root->setNeedsLayout();
}

} // namespace

void SearchPickerViewController::registerScene()
{
    // Registration only hands over the two functions: one makes the controller, the other fills
    // its view. The second call ties the search type's scene identifier to this scene, so that it
    // can be asked for within a navigation controller.
    kit::SceneSpec scene;
    scene.identifier = Identifier;
    scene.create = makeSearchPicker;
    scene.buildView = buildSearchPicker;
    kit::Storyboard::registerScene(PickerBaseViewController::StoryboardName, std::move(scene));
    kit::Storyboard::registerNavigationScene(PickerBaseViewController::StoryboardName,
                                             PickerViewType(PickerViewType::search).sceneIdentifier(), Identifier);
}
