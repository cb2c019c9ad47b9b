#pragma once

// The program icon's pictures, compiled in as premultiplied ARGB32 pixels
// (0xAARRGGBB, rows top to bottom) by tools/icon_pixels.py from
// resources/icons/quorvane-<size>.png at build time.
struct TIconPicture {
    int Width;
    int Height;
    const unsigned int* Pixels; // Width * Height values
};

extern const TIconPicture kIconPictures[];
extern const int kIconPictureCount;
