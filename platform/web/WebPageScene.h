#pragma once

#include "platform/web/WebView.h"

#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace platform::web {

// The views of a screen that shows one web page in a private profile under a bar of its own: a
// white root; a 44-point light bar with the title in the middle of the whole bar and one flat
// button over its left end; a thin progress bar, hidden; then the page, or, where no web view can
// be made, a label that says why. The owner connects the button and gives the page its delegate.
struct WebPageScene
{
    QWidget *root = nullptr;
    QPointer<QLabel> titleLabel;
    QPointer<QPushButton> button;
    QPointer<QProgressBar> progressView;
    std::unique_ptr<WebView> webView;
    QPointer<QLabel> problemLabel;
};

// `identifiers` names the views for the tests: "<identifiers>.title", ".<buttonName>" and
// ".problem".
WebPageScene makeWebPageScene(const QString &buttonTitle, const QString &identifiers, const QString &buttonName);

} // namespace platform::web
