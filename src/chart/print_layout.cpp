// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/print_layout.h"

#include <algorithm>
#include <cmath>

#include "model/number_text.h"

namespace fundscape {

// Fits a chart to a page: GetNewImage finds the scaled size and PlaceChartOnPage positions it. A
// size of 0 x 0 tells PaintChartOnPage that there is nothing to draw.
void GetNewImage(int32_t pageWidth, int32_t pageHeight, int32_t imageWidth, int32_t imageHeight,
                 int32_t& newWidth, int32_t& newHeight) {
  newWidth = 0;
  newHeight = 0;
  if (pageWidth <= 0 || pageHeight <= 0 || imageWidth <= 0 || imageHeight <= 0) return;
  const double rx = static_cast<double>(imageWidth) / pageWidth;
  const double ry = static_cast<double>(imageHeight) / pageHeight;
  // The larger ratio belongs to the tighter dimension. An image of 1000 x 600 on a page of 5000 x
  // 6600 has 0.2 and about 0.09, giving 5000 x 3000.
  const double r = std::max(rx, ry);
  newWidth = RoundToInt(imageWidth / r);
  newHeight = RoundToInt(imageHeight / r);
}

PagePlacement PlaceChartOnPage(int32_t pageWidth, int32_t pageHeight, int32_t imageWidth,
                               int32_t imageHeight) {
  PagePlacement p;
  GetNewImage(pageWidth, pageHeight, imageWidth, imageHeight, p.width, p.height);
  p.left = RoundToInt((static_cast<double>(pageWidth) - p.width) / 2);
  p.top = 200;
  return p;
}

}  // namespace fundscape
