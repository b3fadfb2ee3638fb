#pragma once

// The drawing of the built-in artwork, for draw_images.cpp: the canvases and outlines it shares
// (Artwork.cpp), the app's icons and marks (IconArtwork.cpp), the screens' larger pictures and
// the sample publisher's (ScreenArtwork.cpp), and the list of every picture by its file name
// (Catalogue.cpp).

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

namespace artwork {

// Everything is drawn at twice its size in points.
constexpr int kScale = 2;

enum class StatusMark { Check, Cross, Clock, Plane };

// A picture and the file it is kept in, relative to its folder.
struct NamedImage
{
    QString name;
    QImage image;
};

// The app's built-in pictures (resources/images).
std::vector<NamedImage> builtInImages();
// The sample publisher's customer logos and portraits of people (samples/publisher/images).
std::vector<NamedImage> samplePublisherImages();

// A transparent square of `points` points.
QImage canvas(int points);
// A canvas of `points` points with `draw` run on an antialiased painter; `draw` is given the
// canvas's side in pixels.
QImage drawing(int points, const std::function<void(QPainter &, qreal)> &draw);
// A picture of `width` by `height` points on `background`, with `draw` run on an antialiased
// painter that is scaled to points.
QImage picture(int width, int height, const std::function<void(QPainter &)> &draw,
               const QColor &background = Qt::transparent);
// The closed outline through `corners`, in their order.
QPainterPath closedPath(std::initializer_list<QPointF> corners);
QImage avatar(const QColor &badge, const std::function<void(QPainter &, qreal)> &hair);
QImage placeholder();
QImage camera();
QImage signaturePlaceholder();
QImage rowIcon(const std::function<void(QPainter &, qreal)> &draw, int points = 24);
QImage infoIcon();
QImage pendingActionBulb();
void triangleUp(QPainter &p, qreal s);
void triangleDown(QPainter &p, qreal s);
QPen strokePen(qreal width);
void addressPin(QPainter &p, qreal s);
void folder(QPainter &p, qreal s);
void envelope(QPainter &p, qreal s);
void mobilePhone(QPainter &p, qreal s);
void handset(QPainter &p, qreal s);
void linkRings(QPainter &p, qreal s);
void chevron(QPainter &p, qreal s);
QImage swipeIcon(const std::function<void(QPainter &, qreal)> &draw);
void speechBubble(QPainter &p, qreal s);
QImage trashButton(int cardHeight);
QImage portrait(const QColor &background, const QColor &shirt, const QColor &skin, const QColor &hair, bool longHair);
QImage cloudBadge();
QImage spinnerCloud();
QImage checkMark();
QImage blankSolid();
QImage emptyCircle();
QImage actionStatusIcon(const QColor &colour, StatusMark mark);
QImage actionIconGreen();
void threeDots(QPainter &p, qreal s);
QImage blankIcon();
QImage iconAirplane();
QImage mandatoryPatch();
QImage surveyWelcome();
QImage thankYou(const QColor &accent, const QColor &disc);
QImage vornSurveyWelcome();
void pinShape(QPainter &p, qreal x, qreal y, qreal w, qreal h, const QColor &body, const QColor &eye);
QImage mapMarker(bool stacked);
QImage directionsCar(const QColor &colour);
QImage mapEmptyState(const QColor &accent);
QImage flag(const std::vector<QColor> &bands, bool vertical, const QColor &disc = QColor());
QImage categoryIcon(const QColor &badge, const std::function<void(QPainter &, qreal)> &mark);
void bagMark(QPainter &p, qreal s);
void crossMark(QPainter &p, qreal s);
void gearMark(QPainter &p, qreal s);
void codeMark(QPainter &p, qreal s);
QImage companyLogo(const QString &initials, const QColor &colour);
QImage shareIcon(const QColor &band, const QString &label);
QImage safariIcon();
QImage saveImageIcon();

} // namespace artwork
