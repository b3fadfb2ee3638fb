#pragma once

#include <QString>

// Links to folders of the Box web application, as "BoxFolder" columns hold them: whether a text
// is one, and the folder's identifier and display name taken from its last path segments
// (".../f/<identifier>/<name>", or ".../f/0" for the root). Any text gives a result.
namespace BoxFolderLinks {

// The host of the Box web application.
inline const QString kBoxWebAppHost = QStringLiteral("app.box.com");

// True when the text contains the Box web application's host, letter case included, anywhere in
// it: nothing else about the text is examined.
bool isValidBoxUrl(const QString &text);
// The folder's name, "Root folder" for the root, or "".
QString boxFolderName(const QString &text);
// The folder's identifier, "0" for the root, or "".
QString boxFolderID(const QString &text);

} // namespace BoxFolderLinks
