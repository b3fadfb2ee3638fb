#pragma once

#include "platform/modules/Modules.h"

#include <QString>

class QWidget;

namespace preview {

// The video view, which needs Qt Multimedia: it lives in the module "video-preview" (video/),
// loaded when a video is first previewed.
class VideoPlayer : public platform::modules::Interface
{
public:
    static inline const QString ModuleName = QStringLiteral("video-preview");
    static inline const QString Facility = QStringLiteral("video player");

    // A view that plays the file at `path` with a play and pause button, child of `parent`;
    // nullptr with `error` set when the file cannot be read. A file the player cannot decode
    // says so inside the view.
    virtual QWidget *newVideoView(const QString &path, QWidget *parent, QString *error) = 0;
};

} // namespace preview
