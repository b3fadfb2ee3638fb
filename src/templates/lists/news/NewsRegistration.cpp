/*
 * Builds the news screen and its cards in code and makes them known to the storyboard and the
 * template dispatch. A "News" tab's model reaches the page factory, which hands it to the
 * controller's initializer; that looks the scene up in the storyboard, so the scene has to be
 * registered by then. The scene's builder only places the collection view; cards are made later,
 * through the maker the controller registers with it.
 */
#include "templates/lists/news/NewsRegistration.h"

#include "platform/kit/Font.h"
#include "templates/lists/news/NewCollectionViewCell.h"
#include "templates/lists/news/NewsViewController.h"

#include "templates/base/ZLTemplateDispatch.h"

#include "Model/CoreData/ZLNews.h"

#include "platform/kit/Label.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QPushButton>

namespace {

constexpr int kCardWidth = 375;
constexpr int kCardHeight = NewsViewController::ItemHeight;

kit::Label *newsLine(QWidget *parent, const QRect &frame, double pointSize, bool bold, int lines)
{
    auto *label = new kit::Label({}, parent);
    QFont font = label->font();
    kit::setFontSize(font, pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setNumberOfLines(lines);
    label->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(frame);
    kit::view::setAutoresizingMask(label, kit::view::FlexibleWidth);
    return label;
}

void buildNewsScreen(kit::ViewController &controller)
{
    // The cast holds because this builder is registered only with a scene whose create makes a
    // NewsViewController.
    auto &screen = static_cast<NewsViewController &>(controller);
    auto *root = new QWidget;
    root->resize(768, 1024);
    auto layout = std::make_shared<kit::FlowLayout>();
    auto *collection = new kit::CollectionView(layout, root);
    layout->setDelegate(static_cast<kit::FlowLayoutDelegate *>(&screen));
    collection->setGeometry(root->rect());
    kit::view::setAutoresizingMask(collection, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(collection, QStringLiteral("news.collection"));
    screen.setNewsCollectionView(collection);
    controller.setView(root);
}

} // namespace

NewCollectionViewCell *makeNewsCard()
{
    auto *card = new NewCollectionViewCell;
    card->resize(kCardWidth, kCardHeight);
    QWidget *content = card->contentView();
    content->setGeometry(card->rect());
    const int textLeft = 72;
    // 375 - 72 - 16 leaves 287 for the text column, with a margin of 16 at the right.
    const int textWidth = kCardWidth - textLeft - 16;
    auto *icon = new kit::Label({}, content);
    QFont iconFont = icon->font();
    kit::setFontSize(iconFont, NewCollectionViewCell::DefaultIconPointSize);
    icon->setFont(iconFont);
    icon->setTextAlignment(Qt::AlignCenter);
    icon->setGeometry(12, 16, 48, 44);
    card->setIconLabel(icon);
    auto *date = newsLine(content, QRect(8, 64, 56, 18), 13, false, 1);
    date->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Clears the flexible width newsLine gave it, so the date keeps its width of 56 under the icon
    // when the card widens.
    kit::view::setAutoresizingMask(date, 0);
    card->setDateLabel(date);
    card->setTitleLabel(newsLine(content, QRect(textLeft, 12, textWidth, 22), 19, true, 1));
    card->setDescriptionLabel(newsLine(content, QRect(textLeft, 36, textWidth, 54), 16, false, 3));
    kit::Label *link = newsLine(content, QRect(textLeft, 96, textWidth, 20), 16, false, 1);
    card->setLinkLabel(link);
    // Made after the link label, so it lies above it and takes the tap, while its clear style lets
    // the text show through.
    auto *button = new QPushButton(content);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The link's frame (72, 96, 287 by 20) grows to (68, 90, 295 by 32), a larger target that
    // begins just where the description ends, at 90.
    button->setGeometry(link->geometry().adjusted(-4, -6, 4, 6));
    kit::view::setAutoresizingMask(button, kit::view::FlexibleWidth);
    kit::view::setAccessibilityIdentifier(button, QStringLiteral("news.link"));
    card->setLinkButton(button);
    auto *separator = new QWidget(content);
    separator->setGeometry(0, kCardHeight - 1, kCardWidth, 1);
    kit::view::setAutoresizingMask(separator, kit::view::FlexibleWidth | kit::view::FlexibleTopMargin);
    card->setSeperatorView(separator);
    // Comes last, once the labels, the button and the separator are all connected.
    card->awakeFromNib();
    return card;
}

void registerNewsInterfaceFiles()
{
    static bool registered = false;
    if (registered)
        return;
    // Later calls return early, so both the page set-up and each page creation can call this.
    registered = true;
    kit::SceneSpec scene;
    scene.identifier = NewsViewController::Identifier;
    scene.create = [] { return std::make_shared<NewsViewController>(); };
    scene.buildView = buildNewsScreen;
    kit::Storyboard::registerScene(NewsViewController::StoryboardName, std::move(scene));
}

void registerNewsPages()
{
    registerNewsInterfaceFiles();
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("News"), [](const platform::store::Ref<ZLTemplate> &model) {
        return kit::Ref<TabContainerViewController>(NewsViewController::initWithModelObject(platform::store::ref_cast<ZLNews>(model)));
    });
}
