// Text colours that stay readable on the view's own background: the tree's category
// colours were chosen for a light base and can hardly be read on a dark one.
#pragma once

#include "scanner/ScanTree.h"

namespace zelvar {

// The contrast ratio of two colours as the web's accessibility guidelines define it
// (1 to 21; 4.5 is the least for normal text).
double ContrastRatio(RColor a, RColor b);

// The colour itself on a light base; on a dark base the same hue lightened until it has
// at least the contrast asked for.
RColor ReadableOn(RColor colour, RColor base, double contrast = 4.5);

}  // namespace zelvar
