#pragma once

#include "platform/kit/Traits.h"

#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>

// The size rules of one card layout, one set of three sizes per size class, and the card size
// and spacings they give for the space a screen has. Screens fit a copy; the layout's own model
// keeps its zero results.
class ZLXibContainerSizeModel
{
public:
    QSizeF compactVerticalFixedSize, compactVerticalScaledSize, compactVerticalInsetSize;
    QSizeF compactHorizontalFixedSize, compactHorizontalScaledSize, compactHorizontalInsetSize;
    QSizeF regularVerticalFixedSize, regularVerticalScaledSize, regularVerticalInsetSize;
    QSizeF regularHorizontalFixedSize, regularHorizontalScaledSize, regularHorizontalInsetSize;

    QSizeF prefferedSize;
    double verticalSpacing = 0;
    double horizontalSpacing = 0;

    // Picks the set for the size classes and the shape of `size`, then sets prefferedSize and
    // both spacings. A width the inset would make negative is 0; a size component that is not
    // a finite number above 0 is not given.
    void fitToTraitsCollectionAndSize(const kit::TraitCollection &traits, const QSizeF &size);

    // The fitted size in whole points for a layout: never negative, at most MaximumSide.
    static constexpr int MaximumSide = 100000;
    QSize itemSize() const;
    static int points(double value);
};

// A ";"-separated list of view tags as a leading-number scan reads each piece: blanks skipped,
// an optional sign, the digits up to the first other character; a piece without digits is 0.
QList<qint64> tagsFromString(const QString &text);
