/*
 * Declares the two view classes a card document can use to steer its own layout and binding. Their
 * Qt properties let the document loader write each setting by name, and the C++ getters then hand
 * it on: the size rules to whoever fits a card to a screen, the tag lists and flags to ZLXibView
 * when it fills and lays out the card. Tag lists arrive as text and are kept only in parsed form.
 * Apart from the border, which ZLXibContainer paints itself, the settings here are stored and have
 * no effect until another class reads them.
 */
#pragma once

#include "templates/cards/ZLXibContainerSizeModel.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QWidget>

// The root view of a card layout. The card's document sets its size rules per size class, a
// border, a shadow and the labels laid out again after binding, each under its own name.
class ZLXibContainer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QSizeF compactVerticalFixedSize READ compactVerticalFixedSize WRITE setCompactVerticalFixedSize)
    Q_PROPERTY(QSizeF compactVerticalScaledSize READ compactVerticalScaledSize WRITE setCompactVerticalScaledSize)
    Q_PROPERTY(QSizeF compactVerticalInsetSize READ compactVerticalInsetSize WRITE setCompactVerticalInsetSize)
    Q_PROPERTY(QSizeF compactHorizontalFixedSize READ compactHorizontalFixedSize WRITE setCompactHorizontalFixedSize)
    Q_PROPERTY(QSizeF compactHorizontalScaledSize READ compactHorizontalScaledSize WRITE setCompactHorizontalScaledSize)
    Q_PROPERTY(QSizeF compactHorizontalInsetSize READ compactHorizontalInsetSize WRITE setCompactHorizontalInsetSize)
    Q_PROPERTY(QSizeF regularVerticalFixedSize READ regularVerticalFixedSize WRITE setRegularVerticalFixedSize)
    Q_PROPERTY(QSizeF regularVerticalScaledSize READ regularVerticalScaledSize WRITE setRegularVerticalScaledSize)
    Q_PROPERTY(QSizeF regularVerticalInsetSize READ regularVerticalInsetSize WRITE setRegularVerticalInsetSize)
    Q_PROPERTY(QSizeF regularHorizontalFixedSize READ regularHorizontalFixedSize WRITE setRegularHorizontalFixedSize)
    Q_PROPERTY(QSizeF regularHorizontalScaledSize READ regularHorizontalScaledSize WRITE setRegularHorizontalScaledSize)
    Q_PROPERTY(QSizeF regularHorizontalInsetSize READ regularHorizontalInsetSize WRITE setRegularHorizontalInsetSize)
    Q_PROPERTY(QSizeF fixedInsetSize READ fixedInsetSize WRITE setFixedInsetSize)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(double borderCornerScaleWidth READ borderCornerScaleWidth WRITE setBorderCornerScaleWidth)
    Q_PROPERTY(QString labelsToFixIDs READ labelsToFixIDs WRITE setLabelsToFixIDs)
    Q_PROPERTY(bool hasShadow READ hasShadow WRITE setHasShadow)

public:
    // The key under which registerCardLayoutClasses registers the class, so a document has to use
    // exactly this text.
    static inline const QString ClassName = QStringLiteral("ZLXibContainer");
    // Border widths past this many device pixels are cut to it.
    static constexpr double MaximumBorderPixels = 64;

    explicit ZLXibContainer(QWidget *parent = nullptr);

    // The writable access shares the object that the size properties below write to, so fitting
    // through it would change the layout's own model.
    ZLXibContainerSizeModel &sizeModel() { return m_sizeModel; }
    const ZLXibContainerSizeModel &sizeModel() const { return m_sizeModel; }

// Makes one getter and setter pair that reads and writes the field of the same name in
// m_sizeModel. The property declarations above rely on these names, so a size renamed here must be
// renamed there and in the model too. Setting a size does not refit anything: the fitted results
// change only when fitToTraitsCollectionAndSize runs.
#define ZL_SIZE_PASS_THROUGH(name, Name)                                                                               \
    QSizeF name() const { return m_sizeModel.name; }                                                                  \
    void set##Name(const QSizeF &size) { m_sizeModel.name = size; }
    ZL_SIZE_PASS_THROUGH(compactVerticalFixedSize, CompactVerticalFixedSize)
    ZL_SIZE_PASS_THROUGH(compactVerticalScaledSize, CompactVerticalScaledSize)
    ZL_SIZE_PASS_THROUGH(compactVerticalInsetSize, CompactVerticalInsetSize)
    ZL_SIZE_PASS_THROUGH(compactHorizontalFixedSize, CompactHorizontalFixedSize)
    ZL_SIZE_PASS_THROUGH(compactHorizontalScaledSize, CompactHorizontalScaledSize)
    ZL_SIZE_PASS_THROUGH(compactHorizontalInsetSize, CompactHorizontalInsetSize)
    ZL_SIZE_PASS_THROUGH(regularVerticalFixedSize, RegularVerticalFixedSize)
    ZL_SIZE_PASS_THROUGH(regularVerticalScaledSize, RegularVerticalScaledSize)
    ZL_SIZE_PASS_THROUGH(regularVerticalInsetSize, RegularVerticalInsetSize)
    ZL_SIZE_PASS_THROUGH(regularHorizontalFixedSize, RegularHorizontalFixedSize)
    ZL_SIZE_PASS_THROUGH(regularHorizontalScaledSize, RegularHorizontalScaledSize)
    ZL_SIZE_PASS_THROUGH(regularHorizontalInsetSize, RegularHorizontalInsetSize)
#undef ZL_SIZE_PASS_THROUGH

    QSizeF fixedInsetSize() const { return m_fixedInsetSize; }
    void setFixedInsetSize(const QSizeF &size) { m_fixedInsetSize = size; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    // Gives back the value as it was set, even where the drawn border was cut to the maximum.
    double borderCornerScaleWidth() const { return m_borderCornerScaleWidth; }
    // Device pixels: the border is this divided by the main screen's scale, in points.
    void setBorderCornerScaleWidth(double width);
    // In points, already clamped and divided by the screen scale; 0 means that no border is drawn.
    double borderWidth() const { return m_borderWidth; }
    // The text itself is not kept, so the property reads back empty; labelsToFix holds the parsed
    // result.
    QString labelsToFixIDs() const { return {}; }
    // Replaces the whole list: "12;15" gives the tags 12 and 15, whatever was set before.
    void setLabelsToFixIDs(const QString &ids) { m_labelsToFix = tagsFromString(ids); }
    const QList<qint64> &labelsToFix() const { return m_labelsToFix; }
    bool hasShadow() const { return m_hasShadow; }
    // Only records the wish; this class draws no shadow itself.
    void setHasShadow(bool shadow) { m_hasShadow = shadow; }

protected:
    // Paints nothing extra unless the width is above 0 and the colour is valid, so a document has
    // to set both to get a border.
    void paintEvent(QPaintEvent *event) override;

private:
    ZLXibContainerSizeModel m_sizeModel;
    QSizeF m_fixedInsetSize;
    QColor m_borderColor;
    double m_borderCornerScaleWidth = 0;
    double m_borderWidth = 0;
    QList<qint64> m_labelsToFix;
    bool m_hasShadow = false;
};

// A group of a card's views fed from one column: the listed sub-views show its value, one may
// show its title and one the address icon instead of a map.
class ZLXibElementsContainer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString mappToViewsIDs READ mappToViewsIDs WRITE setMappToViewsIDs)
    Q_PROPERTY(uint titleTag READ titleTag WRITE setTitleTag)
    Q_PROPERTY(uint disableMapTag READ disableMapTag WRITE setDisableMapTag)
    Q_PROPERTY(bool disablesPin READ disablesPin WRITE setDisablesPin)

public:
    static inline const QString ClassName = QStringLiteral("ZLXibElementsContainer");

    explicit ZLXibElementsContainer(QWidget *parent = nullptr) : QWidget(parent) {}

    QString mappToViewsIDs() const { return {}; }
    // The order of the text is the order in which ZLXibView fills the sub-views. Tags are looked
    // up below this container only, and one that matches no view is skipped.
    void setMappToViewsIDs(const QString &ids) { m_mappToViewsTags = tagsFromString(ids); }
    const QList<qint64> &mappToViewsTags() const { return m_mappToViewsTags; }
    // The sub-view with this tag shows the column's friendly name instead of the row's value. It
    // has to be listed in mappToViewsIDs as well, since only listed sub-views are filled.
    uint titleTag() const { return m_titleTag; }
    void setTitleTag(uint tag) { m_titleTag = tag; }
    // The listed sub-view with this tag shows the address icon even when the column asks for a
    // map.
    uint disableMapTag() const { return m_disableMapTag; }
    void setDisableMapTag(uint tag) { m_disableMapTag = tag; }
    // Holds for each map in the group, unlike the two tags above, which pick out one sub-view.
    bool disablesPin() const { return m_disablesPin; }
    void setDisablesPin(bool disables) { m_disablesPin = disables; }

private:
    QList<qint64> m_mappToViewsTags;
    uint m_titleTag = 0;
    uint m_disableMapTag = 0;
    bool m_disablesPin = false;
};

// Lets card documents name the two containers (and the kit's image view); once per process.
void registerCardLayoutClasses();
