// SPDX-License-Identifier: GPL-3.0-or-later
// Where the chart goes on a printed page.
#pragma once

#include <cstdint>

namespace fundscape {

// The image size scaled, aspect ratio kept, until it touches the page in one
// dimension. A page or image without area gives 0 x 0.
void GetNewImage(int32_t pageWidth, int32_t pageHeight, int32_t imageWidth, int32_t imageHeight,
                 int32_t& newWidth, int32_t& newHeight);

struct PagePlacement {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Centred across the printable area and 200 device pixels below its top.
PagePlacement PlaceChartOnPage(int32_t pageWidth, int32_t pageHeight, int32_t imageWidth,
                               int32_t imageHeight);

}  // namespace fundscape
