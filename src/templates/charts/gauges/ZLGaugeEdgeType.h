#pragma once

#include <Qt>

// How the two ends of a gauge arc are drawn.
enum class ZLGaugeEdgeType { round, butt, square };

// The pen cap that draws the edge type.
constexpr Qt::PenCapStyle lineCapValue(ZLGaugeEdgeType edgeType)
{
    switch (edgeType) {
    case ZLGaugeEdgeType::round: return Qt::RoundCap;
    case ZLGaugeEdgeType::butt: return Qt::FlatCap;
    case ZLGaugeEdgeType::square: return Qt::SquareCap;
    }
    return Qt::FlatCap;
}
