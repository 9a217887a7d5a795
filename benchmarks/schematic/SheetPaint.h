#pragma once
// Painting a generated sheet for the repaint rows: once through the sheet
// model (TSheet::Paint onto a painter canvas, as the editor's back buffer
// is painted), and once as bare QPainter calls drawing the same primitives
// and texts in the same order.
#include "platform/Canvas.h"
#include "schematic/objects/Element.h"
#include "schematic/sheet/Sheet.h"

#include <QImage>

// Draws every element of List with QPainter alone at Zoom pixels per world
// unit, the sheet's top-left corner at the image's: points mapped by hand,
// pens and brushes set directly, texts with QPainter's own text drawing
// (antialiased, at the element's font and pixel height, turned with the
// element's base line). The paper is filled first.
void PaintSheetBare(const TElementList& List, double Zoom, QImage& Target);

// A sheet painted as the editor paints its back buffer: one painter canvas
// over an image the size of the visible area, kept between repaints.
class TImageSheet : public TSheet {
public:
    explicit TImageSheet(QSize Size) : Image(Size, QImage::Format_RGB32), FCanvas(&Image) {}
    QImage Image;
    TCanvas& ActiveCanvas() override { return FCanvas; }
    TSize ClientSize() const override { return TSize{Image.width(), Image.height()}; }

private:
    TPainterCanvas FCanvas;
};
