#pragma once
// Painting a generated sheet for the repaint rows: once through the sheet
// model (TSheet::Paint onto a painter canvas, as the editor's back buffer
// is painted), and once as bare QPainter calls drawing the same primitives
// and texts in the same order.
#include "schematic/objects/Element.h"

#include <QImage>

// Draws every element of List with QPainter alone at Zoom pixels per world
// unit, the sheet's top-left corner at the image's: points mapped by hand,
// pens and brushes set directly, texts with QPainter's own text drawing
// (antialiased, at the element's font and pixel height, turned with the
// element's base line). The paper is filled first.
void PaintSheetBare(const TElementList& List, double Zoom, QImage& Target);
