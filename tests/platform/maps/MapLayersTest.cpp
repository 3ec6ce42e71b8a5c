// The map layers' outline chunks: every point kept, rings closed, no copies.
#include "platform/maps/MapLayers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::maps;

namespace {

// A ring of `count` points around a circle, wide enough apart for every
// detail level to keep some of them.
QPolygonF circle(int count) {
    QPolygonF ring;
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * M_PI * i / count;
        ring.append(QPointF(10 + 8 * std::cos(angle), 20 + 8 * std::sin(angle)));
    }
    return ring;
}

// The layers keep points in single precision.
QPolygonF asKept(const QPolygonF& points) {
    QPolygonF kept;
    for (const QPointF& point : points)
        kept.append(QPointF(double(float(point.x())), double(float(point.y()))));
    return kept;
}

QPolygonF pointsOf(const MapLayers& layers, const OutlineChunk& chunk) {
    QPolygonF points;
    for (const OutlinePoint& point : layers.points(chunk))
        points.append(point.toPointF());
    return points;
}

// The points a level keeps of `ring`, its only ring, are the ring's own, in
// order, at least the level's tolerance apart until the ring closes on the
// first.
void expectThinnedFrom(const MapLayers& layers, int level, const QPolygonF& ring) {
    QPolygonF joined;
    for (const OutlineChunk& chunk : layers.outlineChunks(level))
        joined.append(pointsOf(layers, chunk).mid(joined.isEmpty() ? 0 : 1));
    ASSERT_GE(joined.size(), 3) << level;
    EXPECT_EQ(joined.back(), joined.front()) << level;
    const QPolygonF kept = asKept(ring);
    qsizetype from = 0;
    for (qsizetype i = 0; i + 1 < joined.size(); ++i) {
        const qsizetype at = kept.indexOf(joined[i], from);
        ASSERT_GE(at, from) << level << " " << i;
        from = at + 1;
        if (i > 0 && i + 2 < joined.size()) {
            EXPECT_GE(QLineF(joined[i - 1], joined[i]).length(), MapLayers::detailTolerance(level) - 1e-6) << i;
        }
    }
}

class OutlineChunks : public testing::TestWithParam<int> {};

} // namespace

TEST_P(OutlineChunks, JoinBackIntoTheClosedRing) {
    const QPolygonF ring = circle(GetParam());
    const MapLayers layers({}, {{MapOutline::Kind::state, ring}}, {});

    // Level 0 keeps every point: the chunks run through the ring in order,
    // each starting where the one before ended, the last closing it.
    QPolygonF joined;
    for (const OutlineChunk& chunk : layers.outlineChunks(0)) {
        const QPolygonF points = pointsOf(layers, chunk);
        ASSERT_GE(points.size(), 2);
        EXPECT_EQ(chunk.kind, MapOutline::Kind::state);
        if (!joined.isEmpty()) {
            EXPECT_EQ(points.front(), joined.back());
        }
        joined.append(points.mid(joined.isEmpty() ? 0 : 1));
    }
    QPolygonF closed = asKept(ring);
    closed.append(closed.front());
    EXPECT_EQ(joined, closed);

    // The circle's points lie farther apart than level 1 thins: that level
    // shares level 0's chunks rather than holding a copy.
    ASSERT_EQ(layers.outlineChunks(1).size(), layers.outlineChunks(0).size());
    for (std::size_t i = 0; i < layers.outlineChunks(0).size(); ++i)
        EXPECT_TRUE(layers.outlineChunks(1)[i].sharesPointsWith(layers.outlineChunks(0)[i]));

    for (int level = 0; level < MapLayers::detailLevels; ++level) {
        ASSERT_FALSE(layers.outlineChunks(level).empty()) << level;
        for (const OutlineChunk& chunk : layers.outlineChunks(level)) {
            const QRectF box = pointsOf(layers, chunk).boundingRect();
            EXPECT_TRUE(chunk.bounds().contains(box.topLeft()) && chunk.bounds().contains(box.bottomRight())) << level;
        }
    }
}

// Fewer points than a chunk, exactly one chunk, one more, several chunks.
INSTANTIATE_TEST_SUITE_P(RingSizes, OutlineChunks, testing::Values(3, 256, 257, 700));

namespace {
// A long thin ring: `count` points `step` degrees apart along the equator,
// and back half a degree north.
QPolygonF thinRing(int count, double step) {
    QPolygonF line;
    for (int i = 0; i < count; ++i)
        line.append(QPointF(i * step, 0));
    for (int i = count - 2; i > 0; --i)
        line.append(QPointF(i * step, 0.5));
    return line;
}
} // namespace

TEST(OutlineChunksThinned, ALevelThatDropsPointsHoldsItsOwnChunks) {
    // Points 0.02° apart, over several chunks: level 1 (0.01°) keeps them
    // all, level 2 (0.04°) every other one.
    const QPolygonF line = thinRing(300, 0.02);
    const MapLayers layers({}, {{MapOutline::Kind::country, line}}, {});
    const auto pointsAt = [&](int level) {
        qsizetype count = 0;
        for (const OutlineChunk& chunk : layers.outlineChunks(level))
            count += qsizetype(chunk.count) - 1; // each chunk repeats the next one's first point
        return count;
    };
    EXPECT_EQ(pointsAt(0), line.size());
    EXPECT_EQ(pointsAt(1), line.size());
    EXPECT_LT(pointsAt(2), line.size() * 6 / 10);
    EXPECT_FALSE(layers.outlineChunks(2)[0].sharesPointsWith(layers.outlineChunks(1)[0]));
    expectThinnedFrom(layers, 2, line);
}

// A ring of seventy thousand points, far more than 16-bit steps span: the
// coarse levels keep a few of them from all along it.
TEST(OutlineChunksThinned, LevelsKeepPointsFromAllAlongAVeryLongRing) {
    const QPolygonF line = thinRing(35000, 0.0002);
    const MapLayers layers({}, {{MapOutline::Kind::state, line}}, {});
    for (int level = 1; level < MapLayers::detailLevels; ++level)
        expectThinnedFrom(layers, level, line);
}

namespace {

// Labels kept in one text, as another part of the program would keep them.
class KeptLabels final : public MapLabelSource {
  public:
    explicit KeptLabels(const std::vector<MapPlaceLabel>& labels) : m_labels(labels) {
        for (const MapPlaceLabel& label : labels) {
            m_start.push_back(m_text.size());
            m_text.append(label.name);
        }
        m_start.push_back(m_text.size());
    }
    std::size_t labelCount() const override { return m_labels.size(); }
    QStringView labelName(std::size_t index) const override {
        return QStringView(m_text).sliced(m_start[index], m_start[index + 1] - m_start[index]);
    }
    double labelLatitude(std::size_t index) const override { return m_labels[index].latitude; }
    double labelLongitude(std::size_t index) const override { return m_labels[index].longitude; }

    const QString& text() const { return m_text; }

  private:
    std::vector<MapPlaceLabel> m_labels;
    QString m_text;
    std::vector<qsizetype> m_start;
};

std::vector<QString> namesIn(const MapLayers& layers, const QRectF& box, int limit) {
    std::vector<QString> names;
    for (const MapLabel& label : layers.labelsIn(box, limit))
        names.push_back(label.name.toString());
    return names;
}

} // namespace

TEST(MapLayers, SharedLabelsAnswerAsCopiedOnesAndAreReadInPlace) {
    const std::vector<MapPlaceLabel> labels{
        {"Suva", -18.1, 178.4}, {"Far", 40, 10}, {"Apia", -13.8, -171.8}, {"Lautoka", -17.6, 177.4}};
    const MapLayers copied({}, {}, labels);
    const auto kept = std::make_shared<const KeptLabels>(labels);
    MapLayers::Builder builder;
    builder.shareLabels(kept);
    const MapLayers shared = std::move(builder).finish(QImage());

    ASSERT_EQ(shared.labelCount(), labels.size());
    // Close up through the cells, and far out through the whole list.
    const struct {
        QRectF box;
        int limit;
    } boxes[] = {{QRectF(175, -20, 10, 10), 10},
                 {QRectF(175, -20, 10, 10), 1},
                 {QRectF(-200, -30, 400, 40), 10},
                 {QRectF(-180, -90, 360, 180), 2},
                 {QRectF(5, 35, 10, 10), 10}};
    for (const auto& at : boxes)
        EXPECT_EQ(namesIn(shared, at.box, at.limit), namesIn(copied, at.box, at.limit)) << at.box.x() << at.limit;

    const MapLabel suva = shared.label(0);
    EXPECT_EQ(suva.name, QStringLiteral("Suva"));
    EXPECT_EQ(suva.name.data(), kept->text().constData());
    EXPECT_DOUBLE_EQ(suva.latitude, -18.1);
}
