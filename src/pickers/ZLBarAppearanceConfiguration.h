#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

#include <optional>

// The look and texts of a survey picker's top bar, handed to the picker by its delegate. The
// default background is the skin's picker header colour as it stands when the object is made.
class ZLBarAppearanceConfiguration
{
public:
    ZLBarAppearanceConfiguration();

    std::optional<QColor> topBarBackgoundColor;
    QColor topBarTitleColor = Qt::white;
    QColor topBarButtonsColor = Qt::white;
    QString topBarTitleText = QStringLiteral("");
    // Absent keeps the cancel glyph; any text, the empty one too, replaces it.
    QString topBarCancelButtonText;
    QString topBarDoneButtonText = QStringLiteral("Done");
};

// The application's bundle name ("CFBundleName" of its information list), else "This
// application"; made once per process.
const QString &applicationName();
// The rule behind applicationName() for one information dictionary (none: no dictionary).
QString applicationNameFromInfo(const QVariantMap *info);

// The alert messages shown when the camera or the photo library may not be used.
const QString &ALERT_NO_ACCESS_TO_CAMERA();
const QString &ALERT_NO_ACCESS_TO_PHOTOS();
QString noAccessToCameraText(const QString &name);
QString noAccessToPhotosText(const QString &name);
