#include "frontend/ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace zelvar {

namespace {

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(RColor c) { return 0.2126 * Linear(c.R) + 0.7152 * Linear(c.G) + 0.0722 * Linear(c.B); }

// Towards white by share (0: the colour, 1: white): the hue stays.
RColor Lightened(RColor c, double share) {
  auto mix = [share](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v + (255 - v) * share)); };
  return {mix(c.R), mix(c.G), mix(c.B)};
}

}  // namespace

double ContrastRatio(RColor a, RColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

RColor ReadableOn(RColor colour, RColor base, double contrast) {
  // A light base: the described colours as they are.
  if (Luminance(base) >= 0.18 || ContrastRatio(colour, base) >= contrast) return colour;
  for (int step = 1; step <= 20; ++step) {
    const RColor lighter = Lightened(colour, step / 20.0);
    if (ContrastRatio(lighter, base) >= contrast) return lighter;
  }
  return {255, 255, 255};
}

}  // namespace zelvar
