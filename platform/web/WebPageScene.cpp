/*
 * Builds the widgets of a one-page web screen in one pass and returns pointers to them. The root
 * is made without a parent and the scene holds it by a raw pointer, so the receiver must place or
 * delete it; the other widgets made here are its descendants. On return exactly one of webView and
 * problemLabel is set, which tells the caller whether there is a page to load.
 */
#include "platform/web/WebPageScene.h"

#include "platform/foundation/Error.h"
#include "platform/kit/View.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::web {

namespace {

constexpr int kBarHeight = 44;

} // namespace

WebPageScene makeWebPageScene(const QString &buttonTitle, const QString &identifiers, const QString &buttonName)
{
    WebPageScene scene;
    auto *root = new QWidget;
    scene.root = root;
    kit::view::setBackgroundColor(root, Qt::white);
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(root);
    bar->setFixedHeight(kBarHeight);
    kit::view::setBackgroundColor(bar, QColor(0xf7, 0xf7, 0xf7));
    // The title stands in the middle of the whole bar, the button over its left end.
    auto *row = new QGridLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    scene.titleLabel = new QLabel(bar);
    // Plain text shows any markup in a title as typed instead of rendering it.
    scene.titleLabel->setTextFormat(Qt::PlainText);
    scene.titleLabel->setAlignment(Qt::AlignCenter);
    kit::view::setAccessibilityIdentifier(scene.titleLabel, identifiers + QStringLiteral(".title"));
    row->addWidget(scene.titleLabel, 0, 0);
    scene.button = new QPushButton(buttonTitle, bar);
    scene.button->setFlat(true);
    kit::view::setAccessibilityIdentifier(scene.button, identifiers + QLatin1Char('.') + buttonName);
    // Sharing cell 0,0 keeps the title centred whatever the button's width. Made after the label,
    // the button lies above it and gets the clicks.
    row->addWidget(scene.button, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(bar);

    scene.progressView = new QProgressBar(root);
    scene.progressView->setFixedHeight(2);
    scene.progressView->setTextVisible(false);
    // Whole percents: a delegate's progress of 0.42 has to be set as 42.
    scene.progressView->setRange(0, 100);
    scene.progressView->setValue(0);
    scene.progressView->hide();
    column->addWidget(scene.progressView);

    platform::Error error;
    WebViewOptions options;
    options.privateProfile = true;
    scene.webView = makeWebView(root, options, &error);
    if (scene.webView) {
        // Stretch 1 gives the page all the height the bar and progress line leave. A hidden
        // progress line takes no room, so showing it moves the page down 2 pixels.
        column->addWidget(scene.webView->widget(), 1);
    } else {
        // Where the page would be: why there is none. The button still works.
        scene.problemLabel = new QLabel(error.localizedDescription(), root);
        scene.problemLabel->setTextFormat(Qt::PlainText);
        scene.problemLabel->setAlignment(Qt::AlignCenter);
        scene.problemLabel->setWordWrap(true);
        kit::view::setAccessibilityIdentifier(scene.problemLabel, identifiers + QStringLiteral(".problem"));
        column->addWidget(scene.problemLabel, 1);
    }
    return scene;
}

} // namespace platform::web
