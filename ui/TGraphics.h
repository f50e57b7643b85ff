#pragma once
// CTGraphics: anti-aliased one-pixel lines in the manner of Xiaolin Wu, blended into what a device
// context already shows. The charts draw their indicator lines with it while the configuration's
// smooth-lines switch is on. Each line reads and writes single pixels of the DC's picture (through
// its window origin and clip region), so it suits short polyline segments, not large areas. UI
// thread.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <span>

class CDC;

class CTGraphics
{
public:
    CTGraphics() = default;
    virtual ~CTGraphics() = default;
    CTGraphics(const CTGraphics&) = delete;
    CTGraphics& operator=(const CTGraphics&) = delete;

    // Both end points take the colour; between them, along the longer axis, the two pixels beside
    // the exact line share the colour by their distance from it. Pixels outside the picture or its
    // clip region are left alone.
    void DrawLine(CDC& target, int x0, int y0, int x1, int y1, COLORREF colour);
    // The segments between consecutive points.
    void DrawPolyline(CDC& target, std::span<const POINT> points, COLORREF colour);

private:
    // The pixel takes `oldWeight` of what it shows and `1 - oldWeight` of the colour.
    static void Blend(CDC& target, int x, int y, double oldWeight, COLORREF colour);
};
