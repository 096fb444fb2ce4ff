#pragma once

#include <cstdint>

namespace swf {

// A box blur of `width` x `height` pixels (fractional sizes weight the two end pixels by
// the fraction), repeated `passes` times, on an image of `channels` interleaved bytes a
// pixel whose rows are `stride` bytes apart. Pixels beyond the image count as zero. Each pass
// costs the same whatever the size of the box: two sweeps with running sums.
void boxBlur(uint8_t* data, int w, int h, int channels, int stride, double width, double height,
             int passes);

// How many pixels a box of `size` reaches on either side of its centre.
int boxReach(double size);

}  // namespace swf
