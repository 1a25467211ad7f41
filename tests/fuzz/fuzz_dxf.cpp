// A CAD drawing's reading on bytes from anyone: it refuses them, leaving
// nothing, or gives layers, paths and texts within every bound, each path of
// at least two finite points on a layer it lists.
#include "drawingreader/dxfdrawing.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Dxf::Read read = Dxf::read(bytes);
    const Dxf::Drawing& d = read.drawing;
    if (read.fault != Dxf::Fault::None) {
        check(d.layers.empty() && d.paths.empty() && d.texts.empty());
        return 0;
    }
    std::int64_t entities = 0, points = 0;
    for (const Dxf::Layer& layer : d.layers)
        entities += layer.entities;
    check(entities <= Dxf::MaxEntities);
    const auto onLayer = [&](int l) { return l >= 0 && std::size_t(l) < d.layers.size(); };
    for (const Dxf::Path& path : d.paths) {
        check(onLayer(path.layer) && path.points.size() >= 2);
        for (const QPointF& p : path.points)
            check(std::isfinite(p.x()) && std::isfinite(p.y()));
        points += std::int64_t(path.points.size());
    }
    check(points <= Dxf::MaxPoints);
    for (const Dxf::Text& text : d.texts)
        check(onLayer(text.layer) && !text.text.isEmpty() && text.text.size() <= 1000);
    return 0;
}
