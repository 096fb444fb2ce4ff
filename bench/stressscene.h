// The stress scene the engine's benchmarks share: a thousand shapes on a 1280 x 720 stage,
// 60 x 40 px rounded boxes filled in turn solid, linear, radial and with a repeating bitmap,
// every one moving every frame, at 30 frames a second.
#pragma once

#include <cstdint>
#include <vector>

#include "swf/types.h"
#include "tests/swfwriter/swfwriter.h"

namespace stressscene {

constexpr int kW = 1280, kH = 720, kObjects = 1000, kFrames = 30, kShapes = 16;

// Where object i stands in a frame.
swf::Matrix placement(int i, int frame);
// Shape k of the kShapes the objects take in turn.
swftest::ShapeBuilder shapeOf(int k);
// The 64 x 64 checkerboard the bitmap fill repeats.
std::vector<uint32_t> checker();
// The movie: `objects` objects placed in the first frame and moved in each of `frames`.
swftest::Bytes stressMovie(int objects = kObjects, int frames = kFrames);

}  // namespace stressscene
