#pragma once
// Painting a whole board for the repaint row: once through the board
// library's painters on a canvas, in the board painter's order (background,
// layers 3, 1, 4, 2 with pads last on each layer, then the drill holes),
// and once as bare QPainter calls drawing the same primitives in the same
// order.
#include "layout/board/LayoutDocument.h"

#include <QImage>

// Through the canvas and the object painters, each object culled by its
// bounds against the clip box first.
void PaintBoardThroughCanvas(TLayoutDocument& Doc, TCanvas& C);

// The same primitives with QPainter alone: points mapped by hand, pens and
// brushes set directly.
void PaintBoardBare(const TLayoutDocument& Doc, QImage& Target);

// The zoom at which a board of W x H fits into Size with a small margin.
double FitZoom(int W, int H, QSize Size);
